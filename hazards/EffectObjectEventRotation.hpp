#pragma once
#include "hazards/BaseEffectObjectEvent.hpp"
#include "hazards/RotatingObstacle.hpp"
#include "platform/core/Math.hpp"

// Holds while its rotating obstacle turns and its angle has passed `angle` in the chosen way.
class EffectObjectEventRotation : public BaseEffectObjectEvent {
    VOVIV_COMPONENT(EffectObjectEventRotation, BaseEffectObjectEvent)
public:
    enum class Comparation { LessThan = 0, GreaterThan = 1 };

    Ref<RotatingObstacle> obstacle;
    bool isRelative = true;  // authored; the angle is always the obstacle's own
    Comparation comparation = Comparation::LessThan;
    float angle = 0;
    Vector2 effectPosition;  // taken on first start; unused

    void Fields(Archive& a) override;
    void Start() override;
    bool IsSatisfied() override;
};
