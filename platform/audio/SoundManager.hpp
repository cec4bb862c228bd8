#pragma once
#include <limits>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Singleton.hpp"

class GameObject;

// The sound-effect manager: plays clips from the clip table by name, or clips given directly,
// once or looped, after a delay, at a volume and pitch. Volume or pitch kDefault (the largest
// float) means the manager's own: the effects volume and the effects pitch.
// A play returns the source it used. Sources the manager makes itself are dropped once their
// sound has ended, so a kept handle then reads as empty. There is no ducking: the flag is
// accepted and ignored.
class SoundManager : public PersistentSingleton<SoundManager> {
    VOVIV_COMPONENT(SoundManager, PersistentSingleton<SoundManager>)
public:
    static constexpr float kDefault = std::numeric_limits<float>::max();

    // On `target` when given (the sound follows it), otherwise on the manager's own sources.
    AudioSource* Play(const AudioClip& clip, bool loop = false, float delay = 0, float volume = kDefault,
                      float pitch = kDefault, GameObject* target = nullptr, bool ducking = false);
    AudioSource* Play(std::string_view name, bool loop = false, float delay = 0, float volume = kDefault,
                      float pitch = kDefault, GameObject* target = nullptr, bool ducking = false);
    // From a point of the world.
    AudioSource* PlayAt(const AudioClip& clip, Vector3 point, bool loop = false, float delay = 0,
                        float volume = kDefault, float pitch = kDefault, bool ducking = false);
    AudioSource* PlayAt(std::string_view name, Vector3 point, bool loop = false, float delay = 0,
                        float volume = kDefault, float pitch = kDefault, bool ducking = false);
    // On a source the caller owns.
    AudioSource* PlayOn(AudioSource* source, const AudioClip& clip, bool loop = false, float delay = 0,
                        float volume = kDefault, float pitch = kDefault, bool ducking = false);
    AudioSource* PlayOn(AudioSource* source, std::string_view name, bool loop = false, float delay = 0,
                        float volume = kDefault, float pitch = kDefault, bool ducking = false);

    float EffectsVolume() const { return effectsVolume_; }
    void SetEffectsVolume(float v);  // clamped to 0..1
    float EffectsPitch() const { return effectsPitch_; }
    // Also retunes the sounds playing at the default pitch.
    void SetEffectsPitch(float p);

    void PauseAll();
    void ResumeAll();
    void StopAll();

    void Update() override;

private:
    struct Played {
        Ref<AudioSource> source;
        bool owned = false;         // made by the manager: dropped when it ends
        bool defaultPitch = false;
        bool pausedByManager = false;
    };
    AudioSource* Begin(AudioSource* s, const AudioClip& clip, bool owned, bool loop, float delay, float volume,
                       float pitch);
    AudioSource* OwnSource(const Vector3* point);
    AudioSource* SourceOn(GameObject* target);
    AudioClip Named(std::string_view name) const;
    std::vector<Played> played_;
    float effectsVolume_ = 1, effectsPitch_ = 1;
};
