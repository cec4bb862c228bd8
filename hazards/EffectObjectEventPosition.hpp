#pragma once
#include "hazards/BaseEffectObjectEvent.hpp"
#include "platform/core/Math.hpp"

// Holds while the watched object is active and inside a box, bounds included; the box is
// relative to where the condition starts unless isRelative is off.
class EffectObjectEventPosition : public BaseEffectObjectEvent {
    VOVIV_COMPONENT(EffectObjectEventPosition, BaseEffectObjectEvent)
public:
    Ref<GameObject> watchedObject;
    bool isRelative = true;
    float xMin = -1, xMax = 1, yMin = -1, yMax = 1;
    Vector2 effectPosition;  // taken on first start

    void Fields(Archive& a) override;
    void Start() override;
    bool IsSatisfied() override;
};
