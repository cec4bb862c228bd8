#pragma once
#include "platform/core/Component.hpp"
#include "platform/physics/Bounds.hpp"

class BoxCollider2D;

// The box a level's camera and player stay in: the BoxCollider2D on the same object, so the
// four limits move with the object.
class LevelLimitsBox : public Component {
    VOVIV_COMPONENT(LevelLimitsBox, Component)
public:
    BoxCollider2D* Collider() const;
    Bounds Box() const;  // a point at the object without a collider
    float LeftLimit() const { return Box().min().x; }
    float RightLimit() const { return Box().max().x; }
    float BottomLimit() const { return Box().min().y; }
    float TopLimit() const { return Box().max().y; }
};
