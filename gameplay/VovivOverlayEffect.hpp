#pragma once
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Template.hpp"

class AnimationOnce;
class Component;

// Pieces the boy's animation overlays share: their one-shot effect, its fades and mirroring,
// and the rays and disc behind the boy.
namespace VovivOverlayEffect {
// Spawns the effect from the pool under the overlay at `localPoint`, keeps it there instead of
// following the character, and returns its first one-shot animation.
Ref<AnimationOnce> Spawn(Component* overlay, const Template& tpl, Vector3 localPoint);
// Faces the effect the way the overlay is mirrored in the world.
void Mirror(Component* overlay, AnimationOnce* effect);
void FadeEffect(AnimationOnce* effect, float alpha, float time);
void FadeInAndPlay(AnimationOnce* effect);
void ScaleTo(GameObject* go, Vector3 scale, float time);
// Turns `sunburst` about z at the overlays' rate for this frame.
void Spin(GameObject* sunburst);
}  // namespace VovivOverlayEffect
