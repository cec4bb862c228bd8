/*
 * Lets an effect follow an obstacle by reading its isTriggered flag at each poll, so the condition
 * ends when that flag is cleared.
 */
#pragma once
#include "hazards/BaseEffectObjectEvent.hpp"
#include "hazards/Obstacle.hpp"

// Holds once its obstacle has been triggered.
class EffectObjectEventObstacleTriggered : public BaseEffectObjectEvent {
    VOVIV_COMPONENT(EffectObjectEventObstacleTriggered, BaseEffectObjectEvent)
public:
    Ref<Obstacle> obstacle;

    void Fields(Archive& a) override {
        BaseEffectObjectEvent::Fields(a);
        a("obstacle", obstacle);
    }
    // Without an obstacle the condition never holds.
    bool IsSatisfied() override { return obstacle && obstacle->isTriggered; }
};
