/*
 * Shows the power-up glow from StartAnimation until StopAnimation, without moving the boy. Start
 * spawns the effect and hides the overlay; StartAnimation shows it, grows the rays and disc and
 * plays the effect, which ReplayEffectCo checks again one frame later.
 */
#include "gameplay/VovivPowerUpFly.hpp"

#include "gameplay/VovivOverlayEffect.hpp"
#include "hazards/AnimationOnce.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(VovivPowerUpFly);

void VovivPowerUpFly::Start() {
    powerupEffect = VovivOverlayEffect::Spawn(this, powerupEffectTemplate, {0.31f, -0.16f, 0.f});
    // StartAnimation has to come after this, or the overlay would be hidden again.
    gameObject()->SetActive(false);
    if (sunburst) sunburst->transform().localScale = {0, 0, 1};
    if (circle) circle->transform().localScale = {0, 0, 1};
}

void VovivPowerUpFly::Update() {
    if (isAnimationPlaying) VovivOverlayEffect::Spin(sunburst.get());
}

void VovivPowerUpFly::StartAnimation(VovivPowerUp_Complete) {
    isAnimationPlaying = true;
    gameObject()->SetActive(true);
    VovivOverlayEffect::ScaleTo(sunburst.get(), {1, 1, 1}, 4.f);
    VovivOverlayEffect::ScaleTo(circle.get(), {1, 1, 1}, 3.f);
    VovivOverlayEffect::Mirror(this, powerupEffect.get());
    VovivOverlayEffect::FadeInAndPlay(powerupEffect.get());
    StartCoroutine(ReplayEffectCo());
}

// At the first start the effect has never been on, and its own first start, due next frame,
// switches it off again: play it once more after that.
Routine VovivPowerUpFly::ReplayEffectCo() {
    co_await NextFrame{};
    // The flag is tested again because StopAnimation may have been called during the wait; an
    // effect still playing is left alone.
    if (isAnimationPlaying && powerupEffect && !powerupEffect->isPlaying) powerupEffect->Play();
}

void VovivPowerUpFly::StopAnimation() {
    VovivOverlayEffect::FadeEffect(powerupEffect.get(), 0.f, 0.4f);
    VovivOverlayEffect::ScaleTo(sunburst.get(), {0, 0, 1}, 0.4f);
    VovivOverlayEffect::ScaleTo(circle.get(), {0, 0, 1}, 0.4f);
    // The rays stop turning at once, while they are still shrinking for 0.4 seconds.
    isAnimationPlaying = false;
}
