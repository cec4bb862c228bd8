/*
 * Copies one of two sprites into the renderer on the same object, according to the input type of
 * the controller manager. The type last shown is kept in inputType, so Update swaps the sprite
 * just when the manager's type differs from it.
 */
#include "screens/ControllerSpriteSwitcher.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/SpriteRenderer.hpp"

REGISTER_COMPONENT(ControllerSpriteSwitcher);

void ControllerSpriteSwitcher::Awake() {
    renderer = GetComponent<SpriteRenderer>();
    if (!controllerManager) controllerManager = QAVControllerManager::Instance();
    Refresh();
}

// Looks for the manager again in case Awake found none. Update does not search, so without one the
// sprite stays as inputType has it, Keyboard by default.
void ControllerSpriteSwitcher::Start() {
    if (!controllerManager) controllerManager = QAVControllerManager::Instance();
    Refresh();
}

void ControllerSpriteSwitcher::Update() {
    if (controllerManager && controllerManager->inputType != inputType) Refresh();
}

void ControllerSpriteSwitcher::Refresh() {
    if (controllerManager) inputType = controllerManager->inputType;
    if (renderer)
        renderer->sprite = inputType == QAVControllerManager::InputType::Gamepad ? spriteGamePad : spriteKeyboard;
}

void ControllerSpriteSwitcher::Fields(Archive& a) {
    a("spriteGamePad", spriteGamePad)("spriteKeyboard", spriteKeyboard)("controllerManager", controllerManager);
}
