#pragma once
#include <functional>

#include "hazards/AnimationOnce.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/Animator.hpp"

using VovivCelebrate_Complete = std::function<void()>;

// The celebration after a won boss fight: a copy of the boy hops in front of rotating rays and
// a growing disc, then the boss-won effect plays above him. Spawned once under the character.
class VovivCelebrate : public Component {
    VOVIV_COMPONENT(VovivCelebrate, Component)
public:
    Ref<GameObject> objek;  // the hopping copy of the boy
    Ref<Animator> animator;  // int "state": 0 rise, 1 fall, 2 celebrate
    Ref<GameObject> sunburst;
    Ref<GameObject> circle;
    bool isAnimationPlaying = false;
    Ref<AnimationOnce> bossWinEffect;
    int state = 0;

    void Fields(Archive& a) override { a("objek", objek)("animator", animator)("sunburst", sunburst)("circle", circle); }

    void Start() override;
    void Update() override;
    // The completion (may be empty) is called once, at the end of the hop.
    void StartAnimation(VovivCelebrate_Complete completeMethod);

private:
    Routine HopCo(VovivCelebrate_Complete completeMethod);
    void SetState(int value);
};
