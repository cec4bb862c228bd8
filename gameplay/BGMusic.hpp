#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"

// A plain scene music player through the sound-effect manager: the level is the given volume
// (no music volume), fades run on game time, the waits on real time; no pause jingle.
// BGMusicManager is the game's music service.
class BGMusic : public Component {
    VOVIV_COMPONENT(BGMusic, Component)
public:
    AudioClip latestAudioClip;
    Ref<AudioSource> music;
    Coroutine playRoutine;
    Coroutine stopRoutine;

    void PlayMusic(const AudioClip& audioClip, float volume, float fadeInDuration, float fadeOutDuration);
    void PlayMusic(const AudioClip& audioClipOnce, const AudioClip& audioClipLoop, float volume,
                   float fadeInDuration, float fadeOutDuration);
    void StopMusic(float fadeOutDuration);

private:
    void StartTrack(const AudioClip& clip, bool loop, float volume, float fadeInDuration);
    Routine PlayIntroCo(AudioClip audioClipOnce, AudioClip audioClipLoop, float volume, float fadeInDuration);
    Routine FadeOutCo(Ref<AudioSource> source, float fadeOutDuration);
};
