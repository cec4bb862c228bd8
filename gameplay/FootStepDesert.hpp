#pragma once
#include <vector>

#include "gameplay/FootStepEffect.hpp"
#include "platform/core/GameObject.hpp"

class ParticleSystem;

// A print in desert ground: a puff of dust and one of several print variants that fades out.
class FootStepDesert : public FootStepEffect {
    VOVIV_COMPONENT(FootStepDesert, FootStepEffect)
public:
    std::vector<Ref<GameObject>> objects;  // the print variants
    Ref<GameObject> obj;                   // the variant in use
    Ref<ParticleSystem> dust;

    void Fields(Archive& a) override;
    void OnEnable() override;

private:
    Routine ShowCo();
};
