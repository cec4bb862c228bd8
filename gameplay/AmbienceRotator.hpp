#pragma once
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"

// A level's background atmosphere: a looped bed, and one-shots picked at random from
// `audios`, each optionally followed by one from `audioFollows`, with `delay` between cycles.
// Levels are the music volume times the authored ones, read at each fade.
class AmbienceRotator : public Component {
    VOVIV_COMPONENT(AmbienceRotator, Component)
public:
    AudioClip audioLoop;
    float audioLoopVolume = 1;
    float delay = 0;
    float audioRotatedVolume = 1;
    std::vector<AudioClip> audios;
    std::vector<AudioClip> audioFollows;
    Ref<AudioSource> audio;        // the one-shots, on the child "RotatedAmbience"
    Ref<AudioSource> loopedAudio;  // the bed, on this object

    // Fade both sources to silence, or back, over 2 s of real time.
    void Mute();
    void UnMute();
    // Ends the ambience: the rotation stops, both sources fade to 0 over `duration` s of real time.
    void Stop(float duration);

    void Fields(Archive& a) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine RotationCo();
    Routine PlayRotatedCo(const std::vector<AudioClip>& list, const char* what);
    void FadeRotated(float duration);
    bool muted_ = false;  // the rotation goes on silently while muted
};
