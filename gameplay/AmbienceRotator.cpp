/*
 * Plays a steady loop on one audio source and, on a second, randomly chosen clips with a pause
 * between rounds. Awake creates the sources and Start begins playback; Mute, UnMute and Stop then
 * work by fading volumes, and Stop also ends the rotation. The second source exists only when
 * audios is not empty, so it is checked before use. Levels are multiplied by the music volume read
 * when a fade is set up.
 */
#include "gameplay/AmbienceRotator.hpp"

#include <string>

#include "gameplay/BGMusicManager.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(AmbienceRotator);

namespace {
float MusicVolume() { return BGMusicManager::Instance()->GetVolume(); }

// Kills the source's fades and fades it to `volume` over `duration` s of real time.
void FadeRealTime(AudioSource* s, float volume, float duration) {
    // An older fade left running would pull the same volume toward its own target.
    Tween::Kill(s);
    Tween::Volume(s, volume, duration).SetUpdate(true);
}
}  // namespace

void AmbienceRotator::Fields(Archive& a) {
    a("audioLoop", audioLoop)("audioLoopVolume", audioLoopVolume)("delay", delay)(
        "audioRotatedVolume", audioRotatedVolume)("audios", audios)("audioFollows", audioFollows);
}

void AmbienceRotator::Awake() {
    loopedAudio = gameObject()->AddComponent<AudioSource>();
    if (!audios.empty()) {
        GameObject* child = GameObject::Create("RotatedAmbience");
        child->transform().SetParent(&transform(), false);
        audio = child->AddComponent<AudioSource>();
    }
}

void AmbienceRotator::Start() {
    if (audioLoop) {
        SoundManager::Instance()->PlayOn(loopedAudio.get(), audioLoop, true, 0, SoundManager::kDefault,
                                         SoundManager::kDefault, false);
        loopedAudio->SetVolume(0);
        Tween::Volume(loopedAudio.get(), audioLoopVolume * MusicVolume(), 3);
    }
    // Started under a name so that Stop and OnDestroy can end it by that name.
    if (!audios.empty()) StartCoroutine("RotationCo", RotationCo());
}

Routine AmbienceRotator::RotationCo() {
    for (;;) {
        // With a 10 s clip, a 4 s follow-up and a delay of 5, the next round begins after 19 s.
        co_await PlayRotatedCo(audios, "audios");
        if (!audioFollows.empty()) co_await PlayRotatedCo(audioFollows, "audioFollows");
        // A missing clip returns without waiting, so this wait keeps the loop from spinning.
        co_await WaitForSeconds{delay};  // yields a frame even at 0 s
    }
}

Routine AmbienceRotator::PlayRotatedCo(const std::vector<AudioClip>& list, const char* what) {
    if (list.empty() || !audio) co_return;
    // Range must exclude its upper bound here, as size() is one past the last index.
    const AudioClip& clip = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    if (!clip) {
        Debug::Log(Describe() + ": no clip in " + what + ", skipped");
        co_return;
    }
    AudioClip picked = clip;
    SoundManager::Instance()->PlayOn(audio.get(), picked, false, 0, SoundManager::kDefault, SoundManager::kDefault,
                                     false);
    audio->SetVolume(0);
    Tween::Kill(audio.get());
    // A clip picked while muted plays silently, so the rotation keeps its timing. Otherwise a
    // level of 0.5 with music at 0.8 rises to 0.4 within 1 s.
    Tween::Volume(audio.get(), muted_ ? 0.f : audioRotatedVolume * MusicVolume(), 1);
    co_await WaitForSeconds{picked.length()};
}

void AmbienceRotator::Mute() {
    muted_ = true;
    for (AudioSource* s : {audio.get(), loopedAudio.get()})
        if (s) FadeRealTime(s, 0, 2);
}

void AmbienceRotator::UnMute() {
    muted_ = false;
    if (audio) FadeRealTime(audio.get(), audioRotatedVolume * MusicVolume(), 2);
    if (loopedAudio) FadeRealTime(loopedAudio.get(), audioLoopVolume * MusicVolume(), 2);
}

void AmbienceRotator::Stop(float duration) {
    // The rotation has to end too: its next clip would kill the fade-out and set a new volume.
    StopCoroutine("RotationCo");
    for (AudioSource* s : {audio.get(), loopedAudio.get()})
        if (s) FadeRealTime(s, 0, duration);
}

void AmbienceRotator::OnDestroy() {
    StopCoroutine("RotationCo");
    for (AudioSource* s : {audio.get(), loopedAudio.get()})
        if (s) s->Stop();
}
