/*
 * Plays the power-up sequence: the rays and disc grow while HopCo moves the boy up and down,
 * starts the effect and finally shrinks everything again. Start prepares the effect and hides the
 * overlay, and StartAnimation shows it. isAnimationPlaying keeps the rays turning in Update until
 * HopCo clears it.
 */
#include "gameplay/VovivPowerUp.hpp"

#include "gameplay/VovivOverlayEffect.hpp"
#include "hazards/AnimationOnce.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(VovivPowerUp);

namespace {
constexpr float kHopHeight = 1.f;
// Counted in fixed updates, 100 for the whole hop.
constexpr int kRiseSteps = 20, kHoverSteps = 60, kFallSteps = 20;
const Vector3 kEffectPoint{0.f, 1.3f, 0.f};
}  // namespace

void VovivPowerUp::Start() {
    powerupEffect = VovivOverlayEffect::Spawn(this, powerupEffectTemplate, kEffectPoint);
    gameObject()->SetActive(false);
    // Only x and y start at 0; z stays 1 in the later scaling as well.
    if (sunburst) sunburst->transform().localScale = {0, 0, 1};
    if (circle) circle->transform().localScale = {0, 0, 1};
}

void VovivPowerUp::Update() {
    if (isAnimationPlaying) VovivOverlayEffect::Spin(sunburst.get());
}

void VovivPowerUp::StartAnimation(VovivPowerUp_Complete completeMethod) {
    isAnimationPlaying = true;
    gameObject()->SetActive(true);
    VovivOverlayEffect::ScaleTo(sunburst.get(), {1, 1, 1}, 4.f);
    VovivOverlayEffect::ScaleTo(circle.get(), {1, 1, 1}, 3.f);
    VovivOverlayEffect::Mirror(this, powerupEffect.get());
    StartCoroutine(HopCo(std::move(completeMethod)));
}

void VovivPowerUp::SetState(int value) {
    state = value;
    if (animator) animator->SetInteger("state", value);
}

// The effect rides with the boy.
void VovivPowerUp::PlaceAt(Vector3 p) {
    if (objek) objek->transform().localPosition = p;
    if (powerupEffect) powerupEffect->transform().localPosition = p;
}

// Climbs 1 unit in 20 steps, drifts up another in 60 while the effect plays, then drops both in
// 20. The closing pause and fade take 0.9 seconds more before the completion is called.
Routine VovivPowerUp::HopCo(VovivPowerUp_Complete completeMethod) {
    SetState(0);
    Vector3 p;
    if (objek) {
        objek->transform().localPosition = {};
        p = objek->transform().localPosition;
    }
    // Heights from the step index, so the fall lands exactly where the rise began.
    const float y0 = p.y;
    for (int i = 1; i <= kRiseSteps; ++i) {
        // Multiplying by the float height first avoids an integer division: step 10 of 20 gives
        // 0.5, not 0.
        p.y = y0 + kHopHeight * i / kRiseSteps;
        PlaceAt(p);
        co_await WaitForFixedUpdate{};
    }
    VovivOverlayEffect::FadeInAndPlay(powerupEffect.get());
    for (int i = 1; i <= kHoverSteps; ++i) {
        // Continues from the top of the rise, so step 30 of 60 is at y0 + 1.5.
        p.y = y0 + kHopHeight + kHopHeight * i / kHoverSteps;
        PlaceAt(p);
        co_await WaitForFixedUpdate{};
    }
    SetState(1);
    for (int i = 1; i <= kFallSteps; ++i) {
        p.y = y0 + 2 * kHopHeight - 2 * kHopHeight * i / kFallSteps;
        PlaceAt(p);
        co_await WaitForFixedUpdate{};
    }

    SetState(3);
    co_await WaitForSeconds{0.5f};
    VovivOverlayEffect::FadeEffect(powerupEffect.get(), 0.f, 0.4f);
    VovivOverlayEffect::ScaleTo(sunburst.get(), {0, 0, 1}, 0.4f);
    VovivOverlayEffect::ScaleTo(circle.get(), {0, 0, 1}, 0.4f);
    // As long as the fade and the shrinking above, so the completion comes when they are due to
    // end.
    co_await WaitForSeconds{0.4f};

    // Cleared before the callback, so that a new StartAnimation made from inside it keeps its own
    // flag.
    isAnimationPlaying = false;
    if (completeMethod) completeMethod(true);
    co_await NextFrame{};
}
