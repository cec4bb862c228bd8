/*
 * Checks two ways of playing sounds through an audio source: by a fixed set of interface events,
 * and by clip name or list index from animation events. Both take their loudness from the
 * SoundManager's effects volume, which the tests set before playing. The animation helper also
 * scales by the volume its source had at activation, and turns to a source of the manager when it
 * has none. The interface helper only logs a warning in that case.
 */
#include "gameplay/AnimationSound.hpp"
#include "gameplay/SoundUI.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
class SoundUITest : public EngineTest {
protected:
    // Puts the audio source on the same object and looks up each clip by name. Tests may clear
    // audioSource afterwards to reach the case without a source.
    SoundUI* MakeUI() {
        GameObject* go = GameObject::Create("GUI");
        auto* ui = go->AddComponent<SoundUI>();
        ui->audioSource = go->AddComponent<AudioSource>();
        ui->sfxJournalOpen = AudioClip::Find("sfx_ui_journal_open");
        ui->sfxJournalClose = AudioClip::Find("sfx_ui_journal_close");
        ui->sfxClick1 = AudioClip::Find("sfx_ui_click_1");
        ui->sfxClick2 = AudioClip::Find("sfx_ui_click_2");
        ui->sfxTabChange = AudioClip::Find("sfx_ui_tab_change");
        return ui;
    }
};
}  // namespace

TEST_F(SoundUITest, EachEventPlaysItsClipAtTheEffectsVolume) {
    using A = SoundUI::Audio;
    SoundUI* ui = MakeUI();
    struct Case {
        A audio;
        const char* clip;
    };
    // UIIn shares the journal's opening clip. The cast value 9 matches none of the events listed
    // here and must fall back to the first click.
    for (Case k : {Case{A::UIIn, "sfx_ui_journal_open"}, {A::JournalOpen, "sfx_ui_journal_open"},
                   {A::JournalClose, "sfx_ui_journal_close"}, {A::Click1, "sfx_ui_click_1"},
                   {A::Click2, "sfx_ui_click_2"}, {A::TabChange, "sfx_ui_tab_change"},
                   {static_cast<A>(9), "sfx_ui_click_1"}}) {
        SCOPED_TRACE(k.clip);
        ui->PlaySFX(k.audio);
        EXPECT_EQ(ui->audioSource->clip.name(), k.clip);
        EXPECT_TRUE(ui->audioSource->isPlaying());
    }

    for (float fx : {0.f, 0.7f}) {
        SoundManager::Instance()->SetEffectsVolume(fx);
        ui->PlaySFX(A::Click2);
        EXPECT_FLOAT_EQ(ui->audioSource->volume(), fx);  // 0: plays silently
        EXPECT_TRUE(ui->audioSource->isPlaying());
    }

    // A new sound cuts the one still playing and starts from its beginning.
    ui->PlaySFX(A::JournalOpen);
    // Six frames move the playback position past zero; otherwise the later check for zero would
    // hold even if the sound had not been restarted.
    Frames(6);
    ASSERT_GT(ui->audioSource->time(), 0);
    ui->PlaySFX(A::JournalOpen);
    EXPECT_FLOAT_EQ(ui->audioSource->time(), 0);

    ui->audioSource = nullptr;
    ui->PlaySFX(A::Click1);
    EXPECT_TRUE(Logged("no audio source", LogLevel::Warning));
}

TEST_F(SoundUITest, AnimationSoundsByNameAndIndex) {
    SoundManager::Instance()->SetEffectsVolume(0.5f);
    GameObject* go = GameObject::Create("Critter");
    // The object is inactive while its source is set to 0.6, because initialVolume is read from
    // that source on activation. With effects at 0.5, the clips then play at 0.6 x 0.5 = 0.3.
    go->SetActive(false);
    auto* own = go->AddComponent<AudioSource>();
    own->SetVolume(0.6f);
    auto* as = go->AddComponent<AnimationSound>();
    as->audioSource = own;
    as->audios = {AudioClip::Find("sfx_grim"), AudioClip::Find("sfx_ui_in")};
    go->SetActive(true);
    EXPECT_FLOAT_EQ(as->initialVolume, 0.6f);

    // Animation events call the handlers by name.
    go->SendMessage("PlaySFX", std::string("sfx_checkpoint"));
    EXPECT_EQ(own->clip.name(), "sfx_checkpoint");
    EXPECT_FLOAT_EQ(own->volume(), 0.3f);  // 0.6 x the effects volume
    EXPECT_FALSE(own->loop);
    go->SendMessage("PlayAudio", 1);
    EXPECT_EQ(own->clip.name(), "sfx_ui_in");
    EXPECT_FLOAT_EQ(own->volume(), 0.3f);

    // The list holds two clips, so 2 is the first index past its end and -1 lies before its start.
    // An unchanged trace count shows that nothing was played or reported.
    size_t before = traces.size();
    as->PlayAudio(2);
    as->PlayAudio(-1);
    EXPECT_EQ(traces.size(), before);  // outside the list: nothing
    EXPECT_EQ(own->clip.name(), "sfx_ui_in");

    // Without a source: the manager's own, at its default volume.
    as->audioSource = nullptr;
    as->PlayAudio(0);
    AudioSource* played = nullptr;
    // The source in use is not returned, so it is found by its clip among the sources below the
    // manager. Its volume is the plain effects volume of 0.5, without the critter's factor of 0.6.
    for (AudioSource* s : SoundManager::Instance()->GetComponentsInChildren<AudioSource>())
        if (s->clip.name() == "sfx_grim") played = s;
    ASSERT_NE(played, nullptr);
    EXPECT_NE(played->gameObject(), go);
    EXPECT_FLOAT_EQ(played->volume(), 0.5f);
}
