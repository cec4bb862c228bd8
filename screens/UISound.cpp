/*
 * Plays interface sounds by one of two routes, chosen by soundUI alone: when it is non-null, the
 * fallback name is ignored.
 */
#include "screens/UISound.hpp"

#include "platform/audio/SoundManager.hpp"

void PlayUISound(SoundUI* soundUI, SoundUI::Audio audio, std::string_view fallback) {
    if (soundUI) {
        soundUI->PlaySFX(audio);
        return;
    }
    PlayUISound(fallback);
}

void PlayUISound(std::string_view name) { SoundManager::Instance()->Play(name, false, 0, SoundManager::kDefault, SoundManager::kDefault, nullptr, false); }
