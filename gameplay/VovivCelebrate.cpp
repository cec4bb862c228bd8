/*
 * Drives the celebration overlay from one coroutine. Start creates the effect and switches the
 * object off; StartAnimation switches it on, grows the rays and disc and starts HopCo, which moves
 * the copy, plays the effect, shrinks the rest and reports the end. isAnimationPlaying spans that
 * run and lets Update spin the rays.
 */
#include "gameplay/VovivCelebrate.hpp"

#include "gameplay/VovivOverlayEffect.hpp"
#include "hazards/AnimationOnce.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Animator.hpp"
#include "state/SharedEffectLibrary.hpp"

REGISTER_COMPONENT(VovivCelebrate);

namespace {
constexpr float kHopHeight = 1.f;
constexpr int kRiseSteps = 20, kHoverSteps = 60, kFallSteps = 20;
const Vector3 kEffectPoint{0.f, 1.3f, 0.f};
}  // namespace

void VovivCelebrate::Start() {
    bossWinEffect = VovivOverlayEffect::Spawn(this, SharedEffectLibrary::Instance()->bossWinEffect, kEffectPoint);
    gameObject()->SetActive(false);
    if (sunburst) sunburst->transform().localScale = {0, 0, 1};
    if (circle) circle->transform().localScale = {0, 0, 1};
}

void VovivCelebrate::Update() {
    if (isAnimationPlaying) VovivOverlayEffect::Spin(sunburst.get());
}

void VovivCelebrate::StartAnimation(VovivCelebrate_Complete completeMethod) {
    isAnimationPlaying = true;
    gameObject()->SetActive(true);
    VovivOverlayEffect::ScaleTo(sunburst.get(), {1, 1, 1}, 4.f);
    VovivOverlayEffect::ScaleTo(circle.get(), {1, 1, 1}, 3.f);
    VovivOverlayEffect::Mirror(this, bossWinEffect.get());
    StartCoroutine(HopCo(std::move(completeMethod)));
}

void VovivCelebrate::SetState(int value) {
    state = value;
    if (animator) animator->SetInteger("state", value);
}

Routine VovivCelebrate::HopCo(VovivCelebrate_Complete completeMethod) {
    SetState(0);
    Vector3 p;
    if (objek) {
        objek->transform().localPosition = {};
        p = objek->transform().localPosition;
    }
    // Holds p by reference; p lives in the coroutine's frame, so it survives the waits.
    auto place = [this, &p] {
        if (objek) objek->transform().localPosition = p;
    };
    // Heights from the step index, so the fall lands exactly where the rise began.
    const float y0 = p.y;
    for (int i = 1; i <= kRiseSteps; ++i) {
        // The float factor comes first, so nothing is cut to whole numbers: step 10 of 20 gives
        // 0.5.
        p.y = y0 + kHopHeight * i / kRiseSteps;
        place();
        co_await WaitForFixedUpdate{};
    }
    for (int i = 1; i <= kHoverSteps; ++i) {
        // Climbs on from 1 to 2 units above y0, at a third of the rise's speed.
        p.y = y0 + kHopHeight + kHopHeight * i / kHoverSteps;
        place();
        co_await WaitForFixedUpdate{};
    }
    SetState(1);
    for (int i = 1; i <= kFallSteps; ++i) {
        // Drops the full 2 units, 0.1 a step: step 5 is at 1.5, step 20 at y0.
        p.y = y0 + 2 * kHopHeight - 2 * kHopHeight * i / kFallSteps;
        place();
        co_await WaitForFixedUpdate{};
    }

    VovivOverlayEffect::FadeInAndPlay(bossWinEffect.get());
    SetState(2);
    co_await WaitForSeconds{3.f};
    VovivOverlayEffect::FadeEffect(bossWinEffect.get(), 0.f, 0.7f);
    VovivOverlayEffect::ScaleTo(sunburst.get(), {0, 0, 1}, 0.7f);
    VovivOverlayEffect::ScaleTo(circle.get(), {0, 0, 1}, 0.7f);
    // As long as the fade and shrinking above, so they can finish before the completion.
    co_await WaitForSeconds{0.7f};

    // Cleared before the call, so a completion that starts the animation again keeps its flag.
    isAnimationPlaying = false;
    if (completeMethod) completeMethod();
    co_await NextFrame{};
}
