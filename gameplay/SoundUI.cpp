/*
 * Turns an interface event into a clip and plays it on the single source this component refers to.
 * The enum form of PlaySFX looks the clip up through ClipFor and passes it to the clip form, the
 * one place that touches the source.
 */
#include "gameplay/SoundUI.hpp"

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(SoundUI);

void SoundUI::Fields(Archive& a) {
    a("audioSource", audioSource)("sfxJournalOpen", sfxJournalOpen)("sfxJournalClose", sfxJournalClose)(
        "sfxClick1", sfxClick1)("sfxClick2", sfxClick2)("sfxTabChange", sfxTabChange);
}

const AudioClip& SoundUI::ClipFor(Audio audio) const {
    switch (audio) {
        case Audio::UIIn:  // the pause screen opens with the journal's sound
        case Audio::JournalOpen: return sfxJournalOpen;
        case Audio::JournalClose: return sfxJournalClose;
        case Audio::Click2: return sfxClick2;
        case Audio::TabChange: return sfxTabChange;
        case Audio::Click1: break;
    }
    // Click1 and a value outside the enum both end here.
    return sfxClick1;
}

void SoundUI::PlaySFX(Audio audio) { PlaySFX(ClipFor(audio)); }

void SoundUI::PlaySFX(const AudioClip& audioClip) {
    if (!audioSource) {
        Debug::LogWarning(Describe() + ": no audio source");
        return;
    }
    // Set at each play, so a changed effects volume counts from the next sound on.
    audioSource->SetVolume(SoundManager::Instance()->EffectsVolume());
    audioSource->clip = audioClip;
    audioSource->SetTime(0);
    audioSource->Play();
}
