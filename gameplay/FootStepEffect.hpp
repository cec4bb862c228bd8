#pragma once
#include "platform/core/Component.hpp"

// A footprint: shown each time the pool hands its object out, then back to the pool after a
// short wait. The kinds derive from it.
class FootStepEffect : public Component {
    VOVIV_COMPONENT(FootStepEffect, Component)
public:
    static void DeclareMessages(MessageBinder<FootStepEffect>& m) { m("Destroy", &FootStepEffect::Destroy); }

    // Returns the footprint's object to the object pool.
    virtual void Destroy();
};
