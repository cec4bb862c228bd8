#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

// A figure that turns to face the player: mirrored while he is to its right.
class FlipOnPlayerBehaviour : public Component {
    VOVIV_COMPONENT(FlipOnPlayerBehaviour, Component)
public:
    Vector3 initialScale;  // own local scale on creation
    Vector3 scale;         // the scale last applied

    void Awake() override;
    void Update() override;
};
