#pragma once
#include <functional>

#include "hazards/AnimationOnce.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Template.hpp"
#include "platform/render/Animator.hpp"

using VovivPowerUp_Complete = std::function<void(bool callCompleteEvent)>;

// The power-up moment: the boy hops in front of rotating rays and a growing disc, with the
// power-up effect riding along from the top of the hop. Spawned once under the character.
class VovivPowerUp : public Component {
    VOVIV_COMPONENT(VovivPowerUp, Component)
public:
    Ref<GameObject> objek;
    Ref<Animator> animator;  // int "state": 0 rise, 1 fall, 3 powered up
    Ref<GameObject> sunburst;
    Ref<GameObject> circle;
    bool isAnimationPlaying = false;
    Template powerupEffectTemplate;
    Ref<AnimationOnce> powerupEffect;
    int state = 0;

    void Fields(Archive& a) override {
        a("objek", objek)("animator", animator)("sunburst", sunburst)("circle", circle)(
            "powerupEffectTemplate", powerupEffectTemplate);
    }

    void Start() override;
    void Update() override;
    // The completion (may be empty) is called once with true, at the end of the hop.
    void StartAnimation(VovivPowerUp_Complete completeMethod);

private:
    Routine HopCo(VovivPowerUp_Complete completeMethod);
    void SetState(int value);
    void PlaceAt(Vector3 p);
};
