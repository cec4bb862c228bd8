/*
 * Plays sounds by name or by clip through the shared SoundManager and reads back the AudioSource
 * that each call returns. The first test covers volume, pitch, traces and failed lookups, the
 * second where a source lives and who keeps it, and the last two delay, pause, pitch and stop.
 * Sources are held in a Ref where a test looks at them after their end, because a Ref then reads
 * empty while a raw pointer would dangle.
 */
#include "platform/audio/SoundManager.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
class AudioSoundManagerTest : public EngineTest {
protected:
    SoundManager& sfx() { return *SoundManager::Instance(); }
    // Adds 1 for an entry that holds both the sfx event and the given text. Nothing is cleared
    // here, so the count runs over all that traces holds at the time of the call.
    int SfxTraces(const std::string& part) const {
        int n = 0;
        for (auto& t : traces) n += t.find("\"event\":\"sfx\"") != std::string::npos && t.find(part) != std::string::npos;
        return n;
    }
};
}  // namespace

TEST_F(AudioSoundManagerTest, PlayByNameUsesDefaultsAndTraces) {
    sfx().SetEffectsVolume(0.4f);
    AudioSource* s = sfx().Play("sfx_ui_in");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip.name(), "sfx_ui_in");
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);  // the largest float: the effects volume
    EXPECT_FLOAT_EQ(s->pitch(), 1.f);
    EXPECT_FALSE(s->loop);
    EXPECT_EQ(SfxTraces("\"name\":\"sfx_ui_in\""), 1);

    // The effects volume is still 0.4 here, so reading back 0.7 shows that a given volume replaces
    // it and is not multiplied by it.
    AudioSource* e = sfx().Play(AudioClip::Find("sfx_grim"), true, 0, 0.7f, 0.5f);
    EXPECT_FLOAT_EQ(e->volume(), 0.7f);  // given values are used as they stand
    EXPECT_FLOAT_EQ(e->pitch(), 0.5f);
    EXPECT_TRUE(e->loop);
    EXPECT_EQ(SfxTraces("\"clip\":\"sfx_grim\""), 1);

    EXPECT_EQ(sfx().Play("sfx_nothing"), nullptr);
    EXPECT_TRUE(Logged("sfx_nothing", LogLevel::Warning));
    EXPECT_EQ(sfx().Play(AudioClip{}), nullptr);

    for (auto [in, out] : {std::pair{2.f, 1.f}, {-1.f, 0.f}, {0.3f, 0.3f}}) {
        sfx().SetEffectsVolume(in);
        EXPECT_FLOAT_EQ(sfx().EffectsVolume(), out);
    }
}

TEST_F(AudioSoundManagerTest, WhereTheSoundPlays) {
    GameObject* boss = GameObject::Create("Boss");
    boss->transform().SetPosition({4, 2, 0});
    AudioSource* on = sfx().Play("sfx_grim", false, 0, SoundManager::kDefault, SoundManager::kDefault, boss);
    EXPECT_EQ(on->gameObject(), boss);
    EXPECT_EQ(SfxTraces("\"object\":\"Boss\""), 1);

    AudioSource* at = sfx().PlayAt("sfx_checkpoint", {7, -1, 0});
    EXPECT_EQ(at->transform().position(), Vector3(7, -1, 0));

    AudioSource* mine = GameObject::Create("Radio")->AddComponent<AudioSource>();
    EXPECT_EQ(sfx().PlayOn(mine, "sfx_ui_click_1"), mine);

    Ref<AudioSource> a = on, b = at, c = mine;
    // At 1/60 s a frame this is a little over two seconds.
    Frames(121);  // every clip has ended: the manager's own sources are gone, the caller's stays
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(boss->activeSelf());
}

TEST_F(AudioSoundManagerTest, DelayedPlayReturnsItsSourceAtOnce) {
    Ref<AudioSource> s = sfx().Play("sfx_finish_level", false, 0.5f);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isPlaying());
    // These thirty frames use up the 0.5 s delay, so the position still reads 0; the next thirty
    // bring it to 0.5.
    Frames(30);
    EXPECT_EQ(s->time(), 0.f);
    Frames(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-5);
    s->Stop();  // a caller stops it: it goes at the end of the frame
    Frames(1);
    EXPECT_FALSE(s);
}

TEST_F(AudioSoundManagerTest, PauseResumeStopAllAndPitch) {
    Ref<AudioSource> loop = sfx().Play("sfx_grim", true);
    Ref<AudioSource> tuned = sfx().Play("sfx_grim", true, 0, SoundManager::kDefault, 2.f);
    Frames(6);
    sfx().PauseAll();
    EXPECT_FALSE(loop->isPlaying());
    float held = loop->time();
    Ref<AudioSource> ui = sfx().Play("sfx_ui_in");  // a sound started while paused still plays
    Frames(6);
    ASSERT_TRUE(ui);
    EXPECT_TRUE(ui->isPlaying());
    EXPECT_NEAR(ui->time(), 0.1, 1e-5);
    Frames(30);
    EXPECT_EQ(loop->time(), held);
    EXPECT_TRUE(loop);  // paused sources are kept
    sfx().ResumeAll();
    EXPECT_TRUE(loop->isPlaying());

    sfx().SetEffectsPitch(0.5f);
    EXPECT_FLOAT_EQ(loop->pitch(), 0.5f);   // played at the default pitch
    EXPECT_FLOAT_EQ(tuned->pitch(), 2.f);   // played at its own
    sfx().StopAll();
    // Stopped sources go at the end of a frame, so one has to pass before the handles read empty.
    Frames(1);
    EXPECT_FALSE(loop);
    EXPECT_FALSE(tuned);
}
