#pragma once
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/kit/IRespawnListener.hpp"

// A platform that drops away when its sensor fires and is back in place at every respawn.
class FallingPlatform : public Component, public IRespawnListener {
    VOVIV_COMPONENT(FallingPlatform, Component)
public:
    static constexpr float kDropTime = 3;
    static constexpr float kDropDistance = 30;

    float _initialY = 0;  // the platform's local y on creation
    Ref<GameObject> platform;
    std::string SFX;
    AudioClip SFXClip;
    float shakeIntensity = 0.03f;
    float shakeDuration = 0.4f;
    bool isHiddenInNarrativeMode = false;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<FallingPlatform>& m) {
        m("SensorTriggered", &FallingPlatform::SensorTriggered);
    }

    void Awake() override;
    void Reset();
    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;
    void SensorTriggered();

private:
    // Switched off by a reset only because of a narrative condition that may be temporary.
    bool hiddenForNarrative_ = false;
};
