#pragma once
#include <string>
#include <vector>

#include "platform/core/Singleton.hpp"

// Whether a gamepad is connected, so that screens show keyboard or gamepad hints.
class QAVControllerManager : public PersistentSingleton<QAVControllerManager> {
    VOVIV_COMPONENT(QAVControllerManager, Component)
public:
    enum class InputType { Keyboard = 0, Gamepad = 1 };

    InputType inputType = InputType::Keyboard;
    std::vector<std::string> joystickNames;
    bool isJoystickNames = false;

    void Update() override;
};
