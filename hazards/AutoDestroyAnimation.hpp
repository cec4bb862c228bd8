#pragma once
#include "platform/core/Component.hpp"

// Returns a pooled effect to its pool when its animation ends.
class AutoDestroyAnimation : public Component {
    VOVIV_COMPONENT(AutoDestroyAnimation, Component)
public:
    static void DeclareMessages(MessageBinder<AutoDestroyAnimation>& m) { m("Destroy", &AutoDestroyAnimation::Destroy); }

    // The animation event at the end of the clip.
    void Destroy();
};
