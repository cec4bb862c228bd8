#include "gameplay/FootStepEffector.hpp"

#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"

REGISTER_COMPONENT(FootStepEffector);

namespace {
VovivCharacter* PlayerOf(Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return nullptr;
    return other->GetComponent<VovivCharacter>();
}
}  // namespace

void FootStepEffector::OnTriggerEnter2D(Collider2D* other) {
    if (auto* character = PlayerOf(other)) character->footStep = footStep;
}

// Back to the level's set, also when the player passed through another zone on the way.
void FootStepEffector::OnTriggerExit2D(Collider2D* other) {
    if (auto* character = PlayerOf(other)) character->footStep = character->footStepDefault;
}
