#pragma once
#include "platform/core/Component.hpp"

// An object that exists only outside goldfish runs.
class HideOnEzModeBehaviour : public Component {
    VOVIV_COMPONENT(HideOnEzModeBehaviour, Component)
public:
    void Start() override;
};
