/*
 * Starts, replaces and stops one music track at a time on sources obtained from the sound manager.
 * Both PlayMusic forms cancel a pending intro, release the old track through StopMusic and then
 * reach StartTrack, directly or through the intro coroutine. A fading track is handed to its own
 * coroutine, so `music` is free for the next one at once.
 */
#include "gameplay/BGMusic.hpp"

#include <limits>

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(BGMusic);

namespace {
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
}

void BGMusic::StartTrack(const AudioClip& clip, bool loop, float volume, float fadeInDuration) {
    latestAudioClip = clip;
    music = SoundManager::Instance()->Play(clip, loop, 0, volume, SoundManager::kDefault, nullptr, false);
    if (!music) return;
    // A duration of 0 or less leaves the track at full level from the start.
    if (fadeInDuration > kSmallest) {
        music->SetVolume(0);
        Tween::Volume(music.get(), volume, fadeInDuration);
    }
}

void BGMusic::PlayMusic(const AudioClip& audioClip, float volume, float fadeInDuration, float fadeOutDuration) {
    if (audioClip == latestAudioClip) return;
    // A pending intro would otherwise wake later and start its loop over the new track.
    if (playRoutine.IsRunning()) StopCoroutine(playRoutine);
    if (music) StopMusic(fadeOutDuration);
    StartTrack(audioClip, true, volume, fadeInDuration);
}

void BGMusic::PlayMusic(const AudioClip& audioClipOnce, const AudioClip& audioClipLoop, float volume,
                        float fadeInDuration, float fadeOutDuration) {
    if (audioClipOnce == latestAudioClip) return;
    if (playRoutine.IsRunning()) StopCoroutine(playRoutine);
    if (music) StopMusic(fadeOutDuration);
    playRoutine = StartCoroutine(PlayIntroCo(audioClipOnce, audioClipLoop, volume, fadeInDuration));
}

// The clips are taken by value because the caller's references may be gone when the wait ends.
Routine BGMusic::PlayIntroCo(AudioClip audioClipOnce, AudioClip audioClipLoop, float volume, float fadeInDuration) {
    StartTrack(audioClipOnce, false, volume, fadeInDuration);
    co_await WaitForSecondsRealtime{audioClipOnce.length()};
    latestAudioClip = {};
    if (audioClipLoop) StartTrack(audioClipLoop, true, volume, 0);
    else StopMusic(0);
}

void BGMusic::StopMusic(float fadeOutDuration) {
    if (!music) {
        latestAudioClip = {};
        return;
    }
    if (fadeOutDuration > kSmallest) {
        // The coroutine keeps its own reference to the source, since `music` is cleared just
        // below.
        stopRoutine = StartCoroutine(FadeOutCo(music, fadeOutDuration));
    } else {
        Tween::Kill(music.get());
        music->Stop();
    }
    latestAudioClip = {};
    music = nullptr;
}

Routine BGMusic::FadeOutCo(Ref<AudioSource> source, float fadeOutDuration) {
    Tween::Kill(source.get());
    Tween::Volume(source.get(), 0, fadeOutDuration);
    co_await WaitForSecondsRealtime{fadeOutDuration};
    if (source) source->Stop();
}
