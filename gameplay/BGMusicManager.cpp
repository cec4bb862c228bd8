/*
 * Runs the music on two sources that trade places: new tracks start on the primary, and a stop
 * with a fade swaps the pair, so the old track dies away on the secondary while the primary is
 * free. StartTrack sets `music` and StopTrack clears it, which is also how the intro coroutine
 * learns that it was stopped. A third source carries the pause jingle. Levels are computed from
 * the music volume when a track starts, and SetVolume later overwrites them on all three sources.
 */
#include "gameplay/BGMusicManager.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Trace.hpp"
#include "platform/store/PlayerPrefs.hpp"

REGISTER_COMPONENT(BGMusicManager);

namespace {
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();

// A null or empty clip is written as a null name; StopMusic uses this to record silence.
void TraceMusic(const AudioClip* clip, float volume, float fadeIn, float fadeOut, bool loop) {
    auto e = Trace::Event("music");
    if (clip && *clip) e.Str("clip", clip->name());
    else e.Null("clip");
    e.Num("volume", volume).Num("fadeIn", fadeIn).Num("fadeOut", fadeOut).Bool("loop", loop);
}
}  // namespace

BGMusicManager* BGMusicManager::Instance() {
    if (BGMusicManager* m = InstanceIfAny()) return m;
    // A manager already in the scene may not have claimed the instance yet, and loading the
    // template then would add a second one.
    if (!FindObjectOfType<BGMusicManager>()) {
        // The template carries the primary source and the pause jingle.
        if (Template t = Template::Load("templates/BGMusicManager.json")) Instantiate(t);
    }
    return PersistentSingleton<BGMusicManager>::Instance();
}

void BGMusicManager::Fields(Archive& a) { a("audioPaused", audioPaused)("primaryAudioSource", primaryAudioSource); }

void BGMusicManager::Awake() {
    // A duplicate that fails the claim gets no extra sources, and `claimed_` keeps its Start from
    // touching the preferences.
    if (!ClaimInstance()) return;
    claimed_ = true;
    _musicVolume = 1;
    // A manager made without its template still needs a source for its tracks.
    if (!primaryAudioSource) primaryAudioSource = gameObject()->AddComponent<AudioSource>();
    secondaryAudioSource = gameObject()->AddComponent<AudioSource>();
    pausedAudioSource = gameObject()->AddComponent<AudioSource>();
    pausedAudioSource->clip = audioPaused;
    pausedAudioSource->loop = true;
    ReadPreferences();
}

void BGMusicManager::Start() {
    if (claimed_) ReadPreferences();
}

void BGMusicManager::ReadPreferences() {
    if (PlayerPrefs::HasKey("BGMVolume")) SetVolume(PlayerPrefs::GetFloat("BGMVolume"));
    if (PlayerPrefs::HasKey("SFXVolume")) SoundManager::Instance()->SetEffectsVolume(PlayerPrefs::GetFloat("SFXVolume"));
}

void BGMusicManager::SetVolume(float volume) {
    // NaN is handled first because std::clamp would return it unchanged. For other input, 1.4
    // becomes 1 and -0.2 becomes 0.
    volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    // Setting the same value again must not disturb a playing track: with music at 0.5 and a track
    // factor of 0.8, the source stays at 0.4.
    if (volume == _musicVolume) return;
    _musicVolume = volume;
    // The music volume itself: a track's own factor comes back with the next track.
    for (AudioSource* s : {primaryAudioSource.get(), secondaryAudioSource.get(), pausedAudioSource.get()})
        if (s) s->SetVolume(_musicVolume);
}

// Needs a primary source, which the callers check. The level is left to the caller, who must set
// it next, because an earlier fade-out may have left this source at 0.
void BGMusicManager::StartTrack(const AudioClip& clip, bool loop) {
    AudioSource* s = primaryAudioSource.get();
    latestAudioClip = clip;
    s->clip = clip;
    s->SetTime(0);
    s->loop = loop;
    s->Play();
    music = s;
}

void BGMusicManager::FadeIn(float level, float fadeInDuration) {
    AudioSource* s = primaryAudioSource.get();
    // An older tween left on this source would keep overwriting the level set below.
    Tween::Kill(s);
    if (fadeInDuration > kSmallest) {
        s->SetVolume(0);
        tweenerStart = Tween::Volume(s, level, fadeInDuration).SetUpdate(true);
    } else {
        s->SetVolume(level);
    }
}

void BGMusicManager::PlayMusic(const AudioClip& audioClip, float volume, float fadeInDuration, float fadeOutDuration) {
    if (audioClip == latestAudioClip) return;
    // The intro must be cancelled before the new track sets `music`, or it would take that track
    // for its own and later start its loop over it.
    if (playRoutine.IsRunning()) StopCoroutine(playRoutine);
    if (music) StopTrack(fadeOutDuration);
    if (!primaryAudioSource) return;
    StartTrack(audioClip, true);
    FadeIn(_musicVolume * volume, fadeInDuration);
    TraceMusic(&audioClip, _musicVolume * volume, fadeInDuration, fadeOutDuration, true);
}

void BGMusicManager::PlayMusic(const AudioClip& audioClipOnce, const AudioClip& audioClipLoop, float volume,
                               float fadeInDuration, float fadeOutDuration) {
    // An intro that is already current, or still loaded on the primary source, is not faded out;
    // it restarts from the beginning on the same source.
    if (!(audioClipOnce == latestAudioClip) && primaryAudioSource && !(audioClipOnce == primaryAudioSource->clip) &&
        music)
        StopTrack(fadeOutDuration);
    if (playRoutine.IsRunning()) StopCoroutine(playRoutine);
    if (!primaryAudioSource) return;
    TraceMusic(&audioClipOnce, _musicVolume * volume, fadeInDuration, fadeOutDuration, false);
    playRoutine = StartCoroutine(PlayIntroCo(audioClipOnce, audioClipLoop, volume, fadeInDuration));
}

// The clips are held by value, so they outlive the caller's references across the frames waited
// here.
Routine BGMusicManager::PlayIntroCo(AudioClip audioClipOnce, AudioClip audioClipLoop, float volume,
                                    float fadeInDuration) {
    StartTrack(audioClipOnce, false);
    FadeIn(_musicVolume * volume, fadeInDuration);
    // A finished one-shot reads its length, so this ends on the frame the intro does.
    while (music && music->time() < music->clipLength()) co_await NextFrame{};
    // Stopped meanwhile: the loop does not bring the music back.
    if (!music) co_return;
    latestAudioClip = {};
    if (audioClipLoop) {
        StartTrack(audioClipLoop, true);
        // The music volume is read afresh at the handover: with a factor of 0.8, a change from 0.5
        // to 1 during the intro takes the loop to 0.8 instead of 0.4.
        primaryAudioSource->SetVolume(volume * _musicVolume);
        TraceMusic(&audioClipLoop, volume * _musicVolume, 0, 0, true);
    } else {
        StopMusic(0);
    }
}

void BGMusicManager::StopMusic(float fadeOutDuration) {
    // Noted before StopTrack clears `music`, so a stop with nothing playing leaves no trace event.
    bool had = static_cast<bool>(music);
    StopTrack(fadeOutDuration);
    if (had) TraceMusic(nullptr, 0, 0, fadeOutDuration, false);
}

void BGMusicManager::StopTrack(float fadeOutDuration) {
    if (pausedAudioSource) pausedAudioSource->Stop();
    // The stop may come during a pause, when PauseMusic has put both fades on hold; they are
    // released here.
    tweenerStart.Play();
    tweenerStop.Play();
    if (!music) return;
    if (stopRoutine.IsRunning()) {
        StopCoroutine(stopRoutine);
        // The cut fade-out would have ended its source; a later volume change must not
        // bring that track back.
        if (secondaryAudioSource) {
            Tween::Kill(secondaryAudioSource.get());
            secondaryAudioSource->Stop();
            secondaryAudioSource->clip = {};
        }
    }
    if (fadeOutDuration > kSmallest && secondaryAudioSource) {
        // The secondary is about to become the primary, so its old tween and sound must end before
        // the next track uses it.
        Tween::Kill(secondaryAudioSource.get());
        if (secondaryAudioSource->isPlaying()) secondaryAudioSource->Stop();
        std::swap(primaryAudioSource, secondaryAudioSource);
        // After the swap the secondary name refers to the old track's source, which is the one to
        // fade.
        stopRoutine = StartCoroutine(FadeOutCo(secondaryAudioSource, fadeOutDuration));
    } else {
        music->Stop();
    }
    latestAudioClip = {};
    music = nullptr;
}

Routine BGMusicManager::FadeOutCo(Ref<AudioSource> source, float fadeOutDuration) {
    tweenerStop = Tween::Volume(source.get(), 0, fadeOutDuration).SetEase(Ease::Linear).SetUpdate(true);
    // Game time: while the game is paused the faded source is stopped only after the pause.
    co_await WaitForSeconds{fadeOutDuration};
    if (!source) co_return;
    source->Stop();
    // An empty clip marks the source as idle, so PauseMusic and ResumeMusic pass over it.
    source->clip = {};
}

void BGMusicManager::PauseMusic() {
    if (pausedAudioSource) {
        pausedAudioSource->SetTime(0);
        pausedAudioSource->Play();
    }
    // The fades run on real time and would carry on through the pause unless held here.
    tweenerStart.Pause();
    tweenerStop.Pause();
    for (AudioSource* s : {primaryAudioSource.get(), secondaryAudioSource.get()})
        if (s && s->clip) s->Pause();
}

void BGMusicManager::ResumeMusic() {
    if (pausedAudioSource) pausedAudioSource->Stop();
    for (AudioSource* s : {primaryAudioSource.get(), secondaryAudioSource.get()})
        if (s && s->clip) s->UnPause();
    tweenerStart.Play();
    tweenerStop.Play();
}
