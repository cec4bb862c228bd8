#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/render/ParticleSystem.hpp"

// The secret door's effect hooks, called by the level at its reset and around the opening.
// The particle systems are only held: the hooks change nothing.
class SecretDoorEffects : public Component {
    VOVIV_COMPONENT(SecretDoorEffects, Component)
public:
    Ref<ParticleSystem> doorParticles;
    std::vector<Ref<ParticleSystem>> ceilingDusts;
    std::vector<Ref<ParticleSystem>> fallingSands;

    void Fields(Archive& a) override {
        a("doorParticles", doorParticles)("ceilingDusts", ceilingDusts)("fallingSands", fallingSands);
    }
    void Start() override {}
    void Update() override {}
    void Reset() {}
    void StartShow() {}
    void StopShow() {}
};
