#pragma once
#include "platform/core/Component.hpp"
#include "platform/render/ParticleSystem.hpp"


// A burst of particles for a checkpoint, started from the scene (an animation event).
class CheckPointEffect : public Component {
    VOVIV_COMPONENT(CheckPointEffect, Component)
public:
    Ref<ParticleSystem> particle;

    void Fields(Archive& a) override { a("particle", particle); }
    static void DeclareMessages(MessageBinder<CheckPointEffect>& m) {
        m("EmitParticles", &CheckPointEffect::EmitParticles);
    }

    // Twenty particles, one every 1/15 s.
    void EmitParticles();

private:
    Routine EmitParticlesCo();
};
