/*
 * Plays sounds for animation events, choosing between the component's own source and the shared
 * sound manager on each call. Awake records the source's level, and both play methods multiply it
 * by the current effects volume.
 */
#include "gameplay/AnimationSound.hpp"

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(AnimationSound);

void AnimationSound::Fields(Archive& a) {
    a("audioSource", audioSource)("audios", audios)("initialVolume", initialVolume);
}

void AnimationSound::Awake() {
    // Read once, before playback: an authored 0.5 with effects at 0.6 plays at 0.3.
    if (audioSource) initialVolume = audioSource->volume();
}

void AnimationSound::PlaySFX(std::string sfxName) {
    SoundManager* sm = SoundManager::Instance();
    if (audioSource)
        sm->PlayOn(audioSource.get(), sfxName, false, 0, initialVolume * sm->EffectsVolume(), SoundManager::kDefault,
                   false);
    else
        sm->Play(sfxName, false, 0, SoundManager::kDefault, SoundManager::kDefault, nullptr, false);
}

void AnimationSound::PlayAudio(int index) {
    // An index outside the list, negative ones included, plays nothing.
    if (index < 0 || index >= static_cast<int>(audios.size())) return;
    SoundManager* sm = SoundManager::Instance();
    if (audioSource)
        sm->PlayOn(audioSource.get(), audios[static_cast<size_t>(index)], false, 0,
                   initialVolume * sm->EffectsVolume(), SoundManager::kDefault, false);
    else
        sm->Play(audios[static_cast<size_t>(index)], false, 0, SoundManager::kDefault, SoundManager::kDefault, nullptr,
                 false);
}
