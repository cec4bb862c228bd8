/*
 * Ties the active state of shownObject to the base effect's cycle. Without a shownObject the base
 * behaviour, such as sound and shake, still runs.
 */
#include "hazards/EffectObject.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(EffectObject);

void EffectObject::Fields(Archive& a) {
    BaseEffectObject::Fields(a);
    a("shownObject", shownObject);
}

void EffectObject::Reset() {
    BaseEffectObject::Reset();
    if (shownObject) shownObject->SetActive(false);
}

void EffectObject::Show() {
    BaseEffectObject::Show();
    if (shownObject) shownObject->SetActive(true);
}

void EffectObject::Hide() {
    if (shownObject) shownObject->SetActive(false);
    BaseEffectObject::Hide();
}
