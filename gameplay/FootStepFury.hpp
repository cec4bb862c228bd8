#pragma once
#include "gameplay/FootStepEffect.hpp"
#include "platform/core/GameObject.hpp"

// The rage mode's mark, stretched vertically at random.
class FootStepFury : public FootStepEffect {
    VOVIV_COMPONENT(FootStepFury, FootStepEffect)
public:
    Ref<GameObject> step;  // the mark

    void Fields(Archive& a) override;
    void OnEnable() override;

private:
    Routine ShowCo();
};
