/*
 * Show and Hide both pass through SetShown, which drives the animator flag and the collider from
 * one boolean so that picture and solidity agree. Awake must run first, since it finds both
 * components.
 */
#include "stages/stage1-3/RythmicPlatform.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(RythmicPlatform);

void RythmicPlatform::Awake() {
    animator = GetComponentInChildren<Animator>(true);
    collider = GetComponentInChildren<BoxCollider2D>(true);
    if (collider) collider->SetEnabled(false);
}

void RythmicPlatform::Show() { SetShown(true); }

void RythmicPlatform::Hide() { SetShown(false); }

void RythmicPlatform::SetShown(bool shown) {
    if (animator) {
        animator->SetBool(kShownParameter, shown);
    } else if (!missingAnimatorLogged_) {
        // a scene error: the collider still follows, the picture cannot
        missingAnimatorLogged_ = true;
        // The flag set above limits this error to once per component, however often the platform
        // is switched.
        Debug::LogError(Describe() + ": a rhythmic platform needs an animator");
    }
    if (collider) collider->SetEnabled(shown);
}
