/*
 * Drops a platform with a tween, a sound and a camera shake on the sensor message, and puts it
 * back on respawn. Awake records the platform's local height for Reset to restore. Reset also
 * hides or shows the component's own object to suit narrative mode.
 */
#include "hazards/FallingPlatform.hpp"

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/NamedTween.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(FallingPlatform);

void FallingPlatform::Fields(Archive& a) {
    a("platform", platform)("SFX", SFX)("SFXClip", SFXClip)("shakeIntensity", shakeIntensity)(
        "shakeDuration", shakeDuration)("isHiddenInNarrativeMode", isHiddenInNarrativeMode);
}

void FallingPlatform::Awake() {
    if (platform) _initialY = platform->transform().localPosition.y;
}

void FallingPlatform::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) {
    // The callback may reach an object that is being destroyed; nothing is restored then.
    if (!gameObject() || isDestroyPending() || gameObject()->isDestroyPending()) return;
    Reset();
}

// At respawns only: the platform starts where the scene puts it.
void FallingPlatform::Reset() {
    if (platform) {
        // The tween must stop first, or it would go on pulling the platform away from the restored
        // height.
        NamedTween::Stop(platform.get());
        Vector3 p = platform->transform().localPosition;
        platform->transform().localPosition = {p.x, _initialY, 0};
    }
    const bool hide = Globals::isNarrativeModeRun() && isHiddenInNarrativeMode;
    // Switches on just what an earlier reset switched off, so an object inactive for another
    // reason stays off.
    if (hiddenForNarrative_ && !hide) {
        gameObject()->SetActive(true);
        hiddenForNarrative_ = false;
    }
    if (hide) {
        // On a repeated reset the object is already off, and the flag keeps its earlier value.
        if (gameObject()->activeSelf()) hiddenForNarrative_ = true;
        gameObject()->SetActive(false);
    }
}

// Every message drops it once more; the drops add up.
void FallingPlatform::SensorTriggered() {
    if (!SFX.empty()) SoundManager::Instance()->Play(SFX);
    if (SFXClip) SoundManager::Instance()->Play(SFXClip);
    if (shakeDuration > 0 && shakeIntensity > 0)
        if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV())
            if (lm->cameraQAV) lm->cameraQAV->Shake(Vector3{shakeIntensity, shakeDuration, 1});
    if (!platform) return;
    NamedTween::MoveBy(platform.get(), {{"time", kDropTime},
                                        {"y", -kDropDistance},
                                        {"islocal", true},
                                        {"easetype", std::string("easeOutQuad")}});
}
