#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Singleton.hpp"
#include "platform/tween/Tween.hpp"

// The game's background music, kept for the whole run: one looped track at a time changed
// with a cross-fade, or an intro played once that hands over to a looped clip; a looped
// jingle while the game is paused. Fades run on real time; the end of a fade-out waits on
// game time. A track plays at the music volume times its own volume, taken when it starts.
class BGMusicManager : public PersistentSingleton<BGMusicManager> {
    VOVIV_COMPONENT(BGMusicManager, PersistentSingleton<BGMusicManager>)
public:
    // Finds the manager, or makes one from "templates/BGMusicManager.json" (a bare one
    // when the template is missing).
    static BGMusicManager* Instance();

    AudioClip audioPaused;                // the jingle looped while the game is paused
    AudioClip latestAudioClip;            // the current track's clip; asking for it again is ignored
    Ref<AudioSource> music;               // the current track's source; empty with no track
    Ref<AudioSource> primaryAudioSource;  // where new tracks start
    Ref<AudioSource> secondaryAudioSource;  // where the previous track fades out
    Ref<AudioSource> pausedAudioSource;   // plays the jingle
    float _musicVolume = 1;
    Coroutine playRoutine;  // intro then loop
    Coroutine stopRoutine;  // fade-out
    TweenHandle tweenerStart;  // fade-in
    TweenHandle tweenerStop;   // fade-out

    // Makes `audioClip` the looped current track; the previous one fades out meanwhile.
    void PlayMusic(const AudioClip& audioClip, float volume, float fadeInDuration, float fadeOutDuration);
    // Plays `audioClipOnce` once, then `audioClipLoop` looped without a fade (or stops when
    // it is empty).
    void PlayMusic(const AudioClip& audioClipOnce, const AudioClip& audioClipLoop, float volume,
                   float fadeInDuration, float fadeOutDuration);
    // Ends the current track over `fadeOutDuration` seconds (0: at once).
    void StopMusic(float fadeOutDuration);
    void PauseMusic();
    void ResumeMusic();
    void SetVolume(float volume);
    float GetVolume() const { return _musicVolume; }

    void Fields(Archive& a) override;
    void Awake() override;
    void Start() override;

private:
    void ReadPreferences();
    void StopTrack(float fadeOutDuration);
    void StartTrack(const AudioClip& clip, bool loop);
    void FadeIn(float level, float fadeInDuration);
    Routine PlayIntroCo(AudioClip audioClipOnce, AudioClip audioClipLoop, float volume, float fadeInDuration);
    Routine FadeOutCo(Ref<AudioSource> source, float fadeOutDuration);
    bool claimed_ = false;
};
