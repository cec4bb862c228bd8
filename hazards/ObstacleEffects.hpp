#pragma once
#include <string>

#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"

class AudioSource;
class GameObject;

// What the obstacle kinds share: their sounds, the level camera's shake, the shorter-arc angle
// blend and their trace lines.
namespace ObstacleEffects {
// The clip when set, else the sound name when not empty; on `on` when given. Never ducks.
AudioSource* PlaySound(const AudioClip& clip, const std::string& name, GameObject* on = nullptr);
// The level camera's shake (intensity, duration, decay 1), skipped unless both are above 0.
void ShakeCamera(float intensity, float duration);
// From `a` to `b` degrees the shorter way round, by t in 0..1.
float LerpAngle(float a, float b, float t);
// "obstacle_triggered" when an obstacle starts its motion, "obstacle_reset" when a reset
// returns one that had moved.
void TraceTriggered(const Obstacle& obstacle);
void TraceReset(const Obstacle& obstacle);
// The end of a motion: `part` stays, hides, or hides and leaves `other` in its place (with
// the blood it carried). Nothing without a part.
void ApplyFinish(GameObject* part, Obstacle::FinishType type, GameObject* other);
}  // namespace ObstacleEffects
