/*
 * Polls the joystick names each frame and takes one non-empty name as proof of a gamepad.
 */
#include "gameplay/QAVControllerManager.hpp"

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"

REGISTER_COMPONENT(QAVControllerManager);

void QAVControllerManager::Update() {
    joystickNames = Input::GetJoystickNames();
    isJoystickNames = false;
    for (const std::string& name : joystickNames) {
        // An empty name proves nothing: {"", "Pad"} gives Gamepad, {""} gives Keyboard.
        if (name.empty()) continue;
        isJoystickNames = true;
        inputType = InputType::Gamepad;
        return;
    }
    inputType = InputType::Keyboard;
}
