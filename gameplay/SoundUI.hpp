#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"

// The interface sounds of menus, tabs, the pause screen and the journal, played on a source
// of its own at the sound-effect volume. A new sound cuts the one still playing.
class SoundUI : public Component {
    VOVIV_COMPONENT(SoundUI, Component)
public:
    enum class Audio { UIIn = 0, JournalOpen = 1, JournalClose = 2, Click1 = 3, Click2 = 4, TabChange = 5 };

    Ref<AudioSource> audioSource;
    AudioClip sfxJournalOpen;
    AudioClip sfxJournalClose;
    AudioClip sfxClick1;
    AudioClip sfxClick2;
    AudioClip sfxTabChange;

    void PlaySFX(Audio audio);
    void PlaySFX(const AudioClip& audioClip);
    // The clip an interface event plays.
    const AudioClip& ClipFor(Audio audio) const;

    void Fields(Archive& a) override;
};
