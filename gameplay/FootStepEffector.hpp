#pragma once
#include "gameplay/FootStep.hpp"
#include "platform/core/Component.hpp"

// A footstep zone: while the player stands inside its trigger, the character steps with the
// zone's set.
class FootStepEffector : public Component {
    VOVIV_COMPONENT(FootStepEffector, Component)
public:
    FootStep footStep;

    void Fields(Archive& a) override { a("footStep", footStep); }
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};
