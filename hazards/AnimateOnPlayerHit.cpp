/*
 * Sets isHit on the animator when the player enters the trigger and clears it on leaving; other
 * colliders are ignored.
 */
#include "hazards/AnimateOnPlayerHit.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(AnimateOnPlayerHit);

namespace {
bool IsPlayer(Collider2D* other) {
    // The tag and the component must both be on the collider's own object; its parents are not
    // searched.
    return other && other->gameObject()->CompareTag("Player") && other->gameObject()->GetComponent<CharacterBehaviour>();
}
}  // namespace

void AnimateOnPlayerHit::Fields(Archive& a) { a("animator", animator); }

void AnimateOnPlayerHit::Start() {
    // An animator that is already set wins; if none is found, the triggers do nothing.
    if (!animator) animator = GetComponentInChildren<Animator>();
}

void AnimateOnPlayerHit::OnTriggerEnter2D(Collider2D* other) {
    if (IsPlayer(other) && animator) animator->SetBool("isHit", true);
}

void AnimateOnPlayerHit::OnTriggerExit2D(Collider2D* other) {
    if (IsPlayer(other) && animator) animator->SetBool("isHit", false);
}
