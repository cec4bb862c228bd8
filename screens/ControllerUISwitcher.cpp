/*
 * Switches two objects on or off so that the active one matches the controller manager's input
 * type, which is read again on each update. Both stay off from Awake until Start has looked for a
 * manager.
 */
#include "screens/ControllerUISwitcher.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(ControllerUISwitcher);

void ControllerUISwitcher::Awake() {
    if (GamePadUI) GamePadUI->SetActive(false);
    if (KeyboardUI) KeyboardUI->SetActive(false);
}

void ControllerUISwitcher::Start() {
    if (!controllerManager) controllerManager = QAVControllerManager::Instance();
    Apply();
}

void ControllerUISwitcher::Update() { Apply(); }

// Without a manager the keyboard version is shown. As this runs on each update, a change made
// elsewhere to either object's active state is soon overridden.
void ControllerUISwitcher::Apply() {
    const auto type = controllerManager ? controllerManager->inputType : QAVControllerManager::InputType::Keyboard;
    if (GamePadUI) GamePadUI->SetActive(type == QAVControllerManager::InputType::Gamepad);
    if (KeyboardUI) KeyboardUI->SetActive(type == QAVControllerManager::InputType::Keyboard);
}

void ControllerUISwitcher::Fields(Archive& a) {
    a("GamePadUI", GamePadUI)("KeyboardUI", KeyboardUI)("controllerManager", controllerManager);
}
