#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Template.hpp"
#include "platform/render/ParticleSystem.hpp"

// The floating puppet's dash: a burst of particles and a trail of fading after-images.
class VovivFloatingDash : public Component {
    VOVIV_COMPONENT(VovivFloatingDash, Component)
public:
    float speed = 0;  // the puppet's horizontal speed, copied every frame
    Template shilouetteTemplate;
    Ref<ParticleSystem> sparkle;
    Ref<ParticleSystem> dashCloud;

    void Fields(Archive& a) override {
        a("speed", speed)("shilouetteTemplate", shilouetteTemplate)("sparkle", sparkle)("dashCloud", dashCloud);
    }

    // A new dash replaces one still leaving after-images.
    void Dash(int numShilouettes, float delay);

private:
    Routine DashCo(float direction, int numShilouettes, float delay);
};
