#pragma once
#include <string>

#include "hazards/MovingObstacle.hpp"

// A sound meant for a moving obstacle while it moves. Scenes carry it; nothing plays it.
class MovingObstacleSFXExtension : public Component {
    VOVIV_COMPONENT(MovingObstacleSFXExtension, Component)
public:
    Ref<MovingObstacle> obstacle;
    std::string SFXWhenMoving;

    void Fields(Archive& a) override { a("obstacle", obstacle)("SFXWhenMoving", SFXWhenMoving); }
};
