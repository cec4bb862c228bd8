#pragma once
#include "platform/core/Component.hpp"

// Starts a looping animation at a random point, so copies side by side do not move in step.
class RandomAnimation : public Component {
    VOVIV_COMPONENT(RandomAnimation, Component)
public:
    void OnEnable() override;
};
