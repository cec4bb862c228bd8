/*
 * Declares a footprint kind built from two particle bursts, with no print object and no coroutine.
 */
#pragma once
#include "gameplay/FootStepEffect.hpp"

class ParticleSystem;

// Sand spray and dust.
class FootStepSand : public FootStepEffect {
    VOVIV_COMPONENT(FootStepSand, FootStepEffect)
public:
    Ref<ParticleSystem> sand;  // optional
    Ref<ParticleSystem> dust;

    void Fields(Archive& a) override;
    void OnEnable() override;
};
