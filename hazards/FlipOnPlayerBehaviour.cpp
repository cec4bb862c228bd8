/*
 * Mirrors a figure's local x scale by comparing its world x with the player's every frame. Both
 * turns take their x from the scale recorded in Awake, so the width stays the same.
 */
#include "hazards/FlipOnPlayerBehaviour.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/GameManagerBase.hpp"

REGISTER_COMPONENT(FlipOnPlayerBehaviour);

void FlipOnPlayerBehaviour::Awake() {
    initialScale = transform().localScale;
    scale = initialScale;
}

// Both rules test the sign of the current scale, so a figure authored mirrored never turns.
void FlipOnPlayerBehaviour::Update() {
    CharacterBehaviour* player = GameManagerBase::Instance()->Player.get();
    if (!player) return;
    const float px = player->transform().position().x, x = transform().position().x;
    Vector3 s = transform().localScale;
    if (px > x && s.x > 0) {
        // With an authored x of 2, a player to the right gives -2.
        s.x = -initialScale.x;
        transform().localScale = scale = s;
    } else if (px <= x && s.x < 0) {
        s.x = initialScale.x;
        transform().localScale = scale = s;
    }
}
