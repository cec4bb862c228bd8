#pragma once
#include "hazards/AnimationOnce.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/Animator.hpp"

class VovivFloatingDash;

// The floating puppet of the lane stage: its animator follows the horizontal speed the stage
// script writes, and it dashes.
class VovivFloating : public Component {
    VOVIV_COMPONENT(VovivFloating, Component)
public:
    float maxSpeedX = 6;  // maps to 1 in the animator
    float speedX = 0;
    Ref<Animator> animator;
    Ref<VovivFloatingDash> dash;
    Ref<AnimationOnce> checkPointEffect;
    Ref<AnimationOnce> checkPointEffectGoldfish;

    void Fields(Archive& a) override {
        a("maxSpeedX", maxSpeedX)("speedX", speedX)("checkPointEffect", checkPointEffect)(
            "checkPointEffectGoldfish", checkPointEffectGoldfish);
    }

    void Awake() override;
    void Update() override;
    void Dash(int numShilouettes, float delay);
};
