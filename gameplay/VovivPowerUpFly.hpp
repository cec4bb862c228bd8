#pragma once
#include "gameplay/VovivPowerUp.hpp"

// The power-up glow while the boy flies: rays, disc and effect, no hop. Placed in a scene and
// started and stopped by its stage script.
class VovivPowerUpFly : public Component {
    VOVIV_COMPONENT(VovivPowerUpFly, Component)
public:
    Ref<GameObject> sunburst;
    Ref<GameObject> circle;
    bool isAnimationPlaying = false;
    Template powerupEffectTemplate;
    Ref<AnimationOnce> powerupEffect;

    void Fields(Archive& a) override {
        a("sunburst", sunburst)("circle", circle)("powerupEffectTemplate", powerupEffectTemplate);
    }

    void Start() override;
    void Update() override;
    // Runs until StopAnimation; the completion is not used.
    void StartAnimation(VovivPowerUp_Complete completeMethod);
    // Fades out; the object stays on.
    void StopAnimation();

private:
    Routine ReplayEffectCo();
};
