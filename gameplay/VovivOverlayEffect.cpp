/*
 * Gives the power-up overlays their common steps: spawning the effect, mirroring, fading and
 * scaling it in, and turning the rays. The functions keep no state; an overlay holds the reference
 * that Spawn returns and hands it to the later calls. Missing templates, effects and objects are
 * skipped, so callers can pass empty references.
 */
#include "gameplay/VovivOverlayEffect.hpp"

#include "hazards/AnimationOnce.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/tween/NamedTween.hpp"
#include "story/CharacterFollowingElement.hpp"

namespace VovivOverlayEffect {

namespace {
constexpr float kSunburstDegreesPerSecond = 120.f;
}

Ref<AnimationOnce> Spawn(Component* overlay, const Template& tpl, Vector3 localPoint) {
    if (!tpl) return {};
    GameObject* go = ObjectPool::Spawn(tpl, &overlay->transform(), localPoint);
    if (!go) return {};
    if (auto* follow = go->GetComponent<CharacterFollowingElement>()) follow->SetEnabled(false);
    // AnimationOnce switches its own object off, so inactive children are searched too.
    return go->GetComponentInChildren<AnimationOnce>(true);
}

void Mirror(Component* overlay, AnimationOnce* effect) {
    if (!effect) return;
    // World scale is read because the flip may sit on a parent of the overlay.
    const bool mirrored = overlay->transform().lossyScale().x < 0;
    effect->transform().localScale = {mirrored ? -1.f : 1.f, 1.f, 1.f};
}

void FadeEffect(AnimationOnce* effect, float alpha, float time) {
    if (!effect) return;
    NamedTween::FadeTo(effect->gameObject(), {{"alpha", alpha}, {"time", time}});
}

void FadeInAndPlay(AnimationOnce* effect) {
    if (!effect) return;
    FadeEffect(effect, 1.f, 0.2f);
    effect->Play();
}

void ScaleTo(GameObject* go, Vector3 scale, float time) {
    if (!go) return;
    NamedTween::ScaleTo(go, {{"scale", scale}, {"time", time}});
}

void Spin(GameObject* sunburst) {
    if (!sunburst) return;
    // A frame of 1/60 second turns the rays by 2 degrees.
    sunburst->transform().localEulerAngles += Vector3{0, 0, kSunburstDegreesPerSecond * Time::deltaTime()};
}

}  // namespace VovivOverlayEffect
