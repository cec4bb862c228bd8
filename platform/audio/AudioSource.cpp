/*
 * Tracks a clip's play position and flags without making any sound. Play, Pause, Stop and SetTime
 * change that state, and the audio system, joined in the constructor and left in the destructor,
 * moves it on through Advance and reads it for the mixer. An explicit jump of the position raises
 * generation_, which tells the mixer to give up its own position for this one.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(AudioSource);

namespace {
// Ids start at 1 and are not reused, so a new source cannot be taken for an old one's voice.
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

AudioSource::AudioSource() : id_(NextId()) { AudioSystem::Get().Register(this); }

AudioSource::~AudioSource() { AudioSystem::Get().Unregister(this); }

void AudioSource::SetVolume(float v) { volume_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

void AudioSource::SetPitch(float p) { pitch_ = std::isnan(p) ? 1.f : std::clamp(p, 0.f, 3.f); }

void AudioSource::SetTime(float seconds) {
    double len = clip.lengthExact();
    double t = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, len);
    if (loop && len > 0 && t >= len) t = 0;
    time_ = t;
    ++generation_;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
    double len = clip.lengthExact();
    if (playing_ || time_ >= len) time_ = 0;
    delay_ = std::max(0.f, std::isnan(seconds) ? 0.f : seconds);
    playing_ = true;
    paused_ = false;
    ++generation_;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = paused_ = false;
    time_ = delay_ = 0;
    ++generation_;
}

void AudioSource::Advance(double dt) {
    if (!isPlaying() || !isActiveAndEnabled() || dt <= 0) return;
    // Time left over from the delay is played: a delay of 0.02 and a dt of 0.05 move the position
    // by 0.03 times the pitch.
    if (delay_ > 0) {
        double wait = std::min(delay_, dt);
        delay_ -= wait;
        dt -= wait;
        if (delay_ > 0) return;
    }
    double len = clip.lengthExact();
    time_ += dt * pitch_;
    if (time_ < len) return;
    if (loop && len > 0) {
        // The wrap leaves generation_ alone, since the mixer loops by itself. With a length of 2,
        // 1.9 + 0.25 becomes 0.15.
        time_ = std::fmod(time_, len);
    } else {
        time_ = len;  // a finished one-shot stays at its end
        playing_ = false;
    }
}

void AudioSource::Fields(Archive& a) {
    a("clip", clip)("loop", loop)("mute", mute)("playOnAwake", playOnAwake);
    float v = volume_, p = pitch_;
    a("volume", v)("pitch", p);
    if (a.reading()) {
        SetVolume(v);
        SetPitch(p);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    if (playing_) Stop();
}
