#pragma once
#include "gameplay/QAVPathFollow.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"
#include "platform/kit/IRespawnListener.hpp"

// A glider of stage 3: once the boy stands on solid ground it carries him along its path,
// with a start sound, a flight loop whose pitch follows the glider's speed, and a stop sound
// at the path's end. Its own sensors tell whether the boy is on it.
class GliderSystem : public Component, public IRespawnListener {
    VOVIV_COMPONENT(GliderSystem, Component)
public:
    // The flight loop plays at normal pitch at this speed.
    static constexpr float kNormalPitchSpeed = 6;

    Ref<QAVPathFollow> glider;
    bool isGliderMoving = false;
    AudioClip sfxGliderAudio;
    AudioClip sfxGliderStartAudio;
    AudioClip sfxGliderStopAudio;
    bool isPlayerOnIt = false;
    Ref<AudioSource> sfxGlider;  // the flight loop playing

    void Fields(Archive& a) override {
        a("glider", glider)("isGliderMoving", isGliderMoving)("sfxGliderAudio", sfxGliderAudio)(
            "sfxGliderStartAudio", sfxGliderStartAudio)("sfxGliderStopAudio", sfxGliderStopAudio)(
            "isPlayerOnIt", isPlayerOnIt);
    }
    static void DeclareMessages(MessageBinder<GliderSystem>& m) {
        m("SensorGliderTriggered", &GliderSystem::SensorGliderTriggered)(
            "SensorPlayerTriggered", &GliderSystem::SensorPlayerTriggered)(
            "SensorPlayerOutTriggered", &GliderSystem::SensorPlayerOutTriggered);
    }

    void onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) override { Reset(); }
    void Reset();
    void StartMove();
    void SensorGliderTriggered();
    void SensorPlayerTriggered() { isPlayerOnIt = true; }
    void SensorPlayerOutTriggered() { isPlayerOnIt = false; }

    void Update() override;
    void OnDestroy() override;

    Routine StartGliderCo();

private:
    void StopFlightLoop();
};
