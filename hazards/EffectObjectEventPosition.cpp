/*
 * Tests whether a watched object lies in an axis-aligned box, by default measured from the
 * position recorded in Start.
 */
#include "hazards/EffectObjectEventPosition.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(EffectObjectEventPosition);

void EffectObjectEventPosition::Fields(Archive& a) {
    BaseEffectObjectEvent::Fields(a);
    a("watchedObject", watchedObject)("isRelative", isRelative)("xMin", xMin)("xMax", xMax)("yMin", yMin)("yMax", yMax);
}

void EffectObjectEventPosition::Start() {
    Vector3 p = transform().position();
    effectPosition = {p.x, p.y};
}

bool EffectObjectEventPosition::IsSatisfied() {
    if (!watchedObject || !watchedObject->activeInHierarchy()) return false;
    Vector3 p = watchedObject->transform().position();
    float x = p.x, y = p.y;
    // With effectPosition (10, 5), an object at (10.5, 4.5) becomes (0.5, -0.5), which is inside
    // the default bounds.
    if (isRelative) x -= effectPosition.x, y -= effectPosition.y;
    return x >= xMin && x <= xMax && y >= yMin && y <= yMax;
}
