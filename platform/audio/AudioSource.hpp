#pragma once
#include <cstdint>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"

// Plays one clip. Its play position advances on the unscaled game clock (by pitch), so a
// song-timed script replays identically headless; the mixer follows these positions.
class AudioSource : public Component {
    VOVIV_COMPONENT(AudioSource, Component)
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);   // clamped to 0..3

    // Play position in seconds. A finished one-shot reads its clip's length.
    float time() const { return static_cast<float>(time_); }
    double timeExact() const { return time_; }
    void SetTime(float seconds);  // clamped to the clip

    // Starts at the position last set with SetTime (0 after Stop or at the end); a source
    // that is playing or paused starts again from 0.
    void Play();
    void PlayDelayed(float seconds);  // counts as playing while it waits
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    float clipLength() const { return clip.length(); }

    void Fields(Archive& a) override;
    void OnEnable() override;
    void OnDisable() override;

    // The audio system's side.
    void Advance(double dt);
    uint64_t id() const { return id_; }
    uint64_t generation() const { return generation_; }
    bool sounding() const { return isPlaying() && delay_ <= 0 && clip && isActiveAndEnabled(); }

private:
    float volume_ = 1, pitch_ = 1;
    double time_ = 0, delay_ = 0;
    bool playing_ = false, paused_ = false;
    uint64_t id_;
    uint64_t generation_ = 0;  // bumps on every jump of the position
};
