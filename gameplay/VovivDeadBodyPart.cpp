/*
 * Switches a piece's object first and then its physics body, so that no speed is carried from one
 * showing into the next.
 */
#include "gameplay/VovivDeadBodyPart.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(VovivDeadBodyPart);

void VovivDeadBodyPart::SetActive(bool isActive) {
    gameObject()->SetActive(isActive);
    if (!body) return;
    if (isActive) {
        body->gravityScale = gravityScale;
    } else {
        body->gravityScale = 0.f;
        body->SetVelocity({0.f, 0.f});
    }
}
