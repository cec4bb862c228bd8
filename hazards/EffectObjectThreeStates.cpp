/*
 * Drives an animator's "isShown" flag along with the base effect's cycle. Hide clears the flag but
 * leaves the object active so that the way out can be seen; Reset skips that and switches the
 * object off at once.
 */
#include "hazards/EffectObjectThreeStates.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(EffectObjectThreeStates);

void EffectObjectThreeStates::Fields(Archive& a) {
    BaseEffectObject::Fields(a);
    a("shownObject", shownObject);
}

void EffectObjectThreeStates::Start() {
    BaseEffectObject::Start();
    // The shown object is usually off in the scene.
    if (shownObject) animator = shownObject->GetComponentInChildren<Animator>(true);
}

void EffectObjectThreeStates::Reset() {
    BaseEffectObject::Reset();
    if (animator) animator->SetBool("isShown", false);
    if (shownObject) shownObject->SetActive(false);
}

void EffectObjectThreeStates::Show() {
    BaseEffectObject::Show();
    if (shownObject) shownObject->SetActive(true);
    // Set after the object is switched on, so the animator is already active when the flag
    // changes.
    if (animator) animator->SetBool("isShown", true);
}

void EffectObjectThreeStates::Hide() {
    if (animator) animator->SetBool("isShown", false);
    BaseEffectObject::Hide();
}
