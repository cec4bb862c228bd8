#pragma once
#include "gameplay/QAVControllerManager.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

// Shows the keyboard or the gamepad version of a sub-tree, following the player's input device.
class ControllerUISwitcher : public Component {
    VOVIV_COMPONENT(ControllerUISwitcher, Component)
public:
    Ref<GameObject> GamePadUI;
    Ref<GameObject> KeyboardUI;
    Ref<QAVControllerManager> controllerManager;  // the persistent one when not set

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;

private:
    void Apply();
};
