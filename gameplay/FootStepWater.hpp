#pragma once
#include "gameplay/FootStepEffect.hpp"

// A splash: a burst on the first particle system among its children.
class FootStepWater : public FootStepEffect {
    VOVIV_COMPONENT(FootStepWater, FootStepEffect)
public:
    void OnEnable() override;
};
