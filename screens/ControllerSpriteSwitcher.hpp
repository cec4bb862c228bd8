#pragma once
#include "gameplay/QAVControllerManager.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/Sprite.hpp"

class SpriteRenderer;

// Shows the keyboard or the gamepad sprite, following the player's input device.
class ControllerSpriteSwitcher : public Component {
    VOVIV_COMPONENT(ControllerSpriteSwitcher, Component)
public:
    Sprite spriteGamePad;
    Sprite spriteKeyboard;
    Ref<QAVControllerManager> controllerManager;  // the persistent one when not set
    QAVControllerManager::InputType inputType = QAVControllerManager::InputType::Keyboard;
    Ref<SpriteRenderer> renderer;

    void Refresh();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
};
