/*
 * Polls both tongues each frame and raises the animator's "isAttacking" flag when either is
 * triggered.
 */
#include "hazards/FrogEmo.hpp"

#include "hazards/Obstacle.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(FrogEmo);

void FrogEmo::Fields(Archive& a) { a("leftTongue", leftTongue)("rightTongue", rightTongue); }

void FrogEmo::Start() { animator = GetComponent<Animator>(); }

void FrogEmo::Update() {
    const bool struck = (leftTongue && leftTongue->isTriggered) || (rightTongue && rightTongue->isTriggered);
    // Update never lowers the flag, so the face stays aggressive until the respawn callback clears
    // it.
    if (struck && animator) animator->SetBool("isAttacking", true);
}

void FrogEmo::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) {
    if (animator) animator->SetBool("isAttacking", false);
}
