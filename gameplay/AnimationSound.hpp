#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"

// Sounds that animation clips play through their events, by name or by index of `audios`.
// With `audioSource` they play on it at its authored volume times the effects volume;
// without, on the sound-effect manager's own sources at its default volume.
class AnimationSound : public Component {
    VOVIV_COMPONENT(AnimationSound, Component)
public:
    Ref<AudioSource> audioSource;
    std::vector<AudioClip> audios;
    float initialVolume = 1;

    void PlaySFX(std::string sfxName);
    void PlayAudio(int index);

    static void DeclareMessages(MessageBinder<AnimationSound>& m) {
        m("PlaySFX", &AnimationSound::PlaySFX);
        m("PlayAudio", &AnimationSound::PlayAudio);
    }
    void Fields(Archive& a) override;
    void Awake() override;
};
