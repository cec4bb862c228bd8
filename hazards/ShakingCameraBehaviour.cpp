/*
 * Hands the component's intensity and duration to the camera's Shake, and keeps the camera it
 * looked up for later calls.
 */
#include "hazards/ShakingCameraBehaviour.hpp"

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(ShakingCameraBehaviour);

void ShakingCameraBehaviour::Fields(Archive& a) { a("intensity", intensity)("duration", duration)("camera", camera); }

void ShakingCameraBehaviour::ShakeCamera() {
    if (!camera)
        if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV()) camera = lm->cameraQAV.get();
    // Shakes nothing without a camera or with a setting of 0 or less.
    if (!camera || intensity <= 0 || duration <= 0) return;
    camera->Shake(Vector3{intensity, duration, 1});
}
