/*
 * Free functions that obstacles call when a motion starts, ends or is reset. They keep no state of
 * their own and work on their arguments and the shared managers. An unset sound, a missing level
 * camera or a missing part makes the call do nothing.
 */
#include "hazards/ObstacleEffects.hpp"

#include <cmath>

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "hazards/Obstacle.hpp"
#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Trace.hpp"

namespace ObstacleEffects {

AudioSource* PlaySound(const AudioClip& clip, const std::string& name, GameObject* on) {
    if (clip) return SoundManager::Instance()->Play(clip, false, 0, SoundManager::kDefault, SoundManager::kDefault, on);
    if (!name.empty())
        return SoundManager::Instance()->Play(name, false, 0, SoundManager::kDefault, SoundManager::kDefault, on);
    return nullptr;
}

void ShakeCamera(float intensity, float duration) {
    // Written as a negated "both above 0" so that a NaN is turned away too.
    if (!(intensity > 0 && duration > 0)) return;
    QAVLevelManager* manager = QAVLevelManager::InstanceQAV();
    if (manager && manager->cameraQAV) manager->cameraQAV->Shake(Vector3{intensity, duration, 1});
}

float LerpAngle(float a, float b, float t) {
    // fmod leaves a difference between -360 and 360, so one correction is enough to bring it
    // within half a turn. From 350 to 10 it is -340, which becomes 20, and t = 0.5 gives 360: the
    // result is not wrapped back.
    float delta = std::fmod(b - a, 360.f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return a + delta * Mathf::Clamp01(t);
}

void TraceTriggered(const Obstacle& obstacle) {
    Trace::Event("obstacle_triggered").Str("name", obstacle.gameObject()->name).Str("kind", obstacle.ClassName());
}

void TraceReset(const Obstacle& obstacle) { Trace::Event("obstacle_reset").Str("name", obstacle.gameObject()->name); }

void ApplyFinish(GameObject* part, Obstacle::FinishType type, GameObject* other) {
    if (!part || type == Obstacle::FinishType::Stay) return;
    part->SetActive(false);
    if (type != Obstacle::FinishType::OtherObject || !other) return;
    other->transform().SetPosition(part->transform().position());
    other->transform().SetEulerAngles(part->transform().eulerAngles());
    other->SetActive(true);
    // Splats left under the hidden part would vanish with it.
    if (auto* splat = part->GetComponent<ObstacleBloodSplatBehaviour>())
        splat->SetSplatParent(&other->transform(), true);
}

}  // namespace ObstacleEffects
