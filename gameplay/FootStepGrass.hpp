#pragma once
#include <vector>

#include "gameplay/FootStepEffect.hpp"
#include "platform/core/GameObject.hpp"

// Flattened grass: one of several print variants, no dust and no fade.
class FootStepGrass : public FootStepEffect {
    VOVIV_COMPONENT(FootStepGrass, FootStepEffect)
public:
    std::vector<Ref<GameObject>> objects;
    Ref<GameObject> obj;

    void Fields(Archive& a) override;
    void OnEnable() override;

private:
    Routine ShowCo();
};
