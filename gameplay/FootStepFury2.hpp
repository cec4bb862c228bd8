#pragma once
#include "gameplay/FootStepEffect.hpp"

// A rage-mode print that only plays its own animation.
class FootStepFury2 : public FootStepEffect {
    VOVIV_COMPONENT(FootStepFury2, FootStepEffect)
public:
    void OnEnable() override;

private:
    Routine ShowCo();
};
