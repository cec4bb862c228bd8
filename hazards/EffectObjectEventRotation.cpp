/*
 * Compares a rotating obstacle's current angle with a fixed limit.
 */
#include "hazards/EffectObjectEventRotation.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(EffectObjectEventRotation);

void EffectObjectEventRotation::Fields(Archive& a) {
    BaseEffectObjectEvent::Fields(a);
    a("obstacle", obstacle)("isRelative", isRelative)("comparation", comparation)("angle", angle);
}

void EffectObjectEventRotation::Start() {
    Vector3 p = transform().position();
    effectPosition = {p.x, p.y};
}

bool EffectObjectEventRotation::IsSatisfied() {
    // An obstacle at rest never satisfies the condition, even if its angle is already past the
    // limit.
    if (!obstacle || !obstacle->isRotating) return false;
    const float current = obstacle->obstacleRotation;
    // Both ways include the limit: with angle 90, a rotation of exactly 90 holds in either.
    return comparation == Comparation::LessThan ? current <= angle : current >= angle;
}
