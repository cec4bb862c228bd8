#include <unistd.h>

#include <filesystem>

#include "gameplay/BGMusic.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Template.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "tests/support/EngineFixture.hpp"

namespace fs = std::filesystem;

namespace {
// The music service over the null audio device, with preferences in a folder of its own.
class MusicManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("voviv-music-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        oldData = Folders::persistentDataPath();
        Folders::SetPersistentData(dir.string());
        PlayerPrefs::Reload();
        a = AudioClip::Create("track_a", 30);
        b = AudioClip::Create("track_b", 30);
        c = AudioClip::Create("track_c", 30);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Folders::SetPersistentData(oldData);
        PlayerPrefs::Reload();
        fs::remove_all(dir);
    }
    BGMusicManager& mm() { return *BGMusicManager::Instance(); }
    // The source now playing `clip`, if any.
    AudioSource* Playing(const AudioClip& clip) {
        for (AudioSource* s : mm().gameObject()->GetComponents<AudioSource>())
            if (s->clip == clip && s->isPlaying()) return s;
        return nullptr;
    }
    int MusicTraces(const std::string& part = "") const {
        int n = 0;
        for (auto& t : traces) n += t.find("\"event\":\"music\"") != std::string::npos && t.find(part) != std::string::npos;
        return n;
    }
    fs::path dir;
    std::string oldData;
    AudioClip a, b, c;
};
}  // namespace

TEST_F(MusicManagerTest, ManagerComesFromItsTemplateAndStaysSingle) {
    BGMusicManager* m = BGMusicManager::Instance();
    ASSERT_NE(m->primaryAudioSource.get(), nullptr);
    EXPECT_EQ(m->audioPaused.name(), "music_pause_jingle");
    EXPECT_EQ(m->pausedAudioSource->clip, m->audioPaused);
    EXPECT_TRUE(m->pausedAudioSource->loop);
    EXPECT_NE(m->secondaryAudioSource.get(), m->primaryAudioSource.get());

    Ref<GameObject> twin = Instantiate(Template::Load("templates/BGMusicManager.json"));
    Frames(1);
    EXPECT_FALSE(twin);  // a later duplicate destroys itself
    EXPECT_EQ(BGMusicManager::Instance(), m);
}

// The fades follow real time whatever the time scale; the old track is stopped when the
// fade-out's wait on game time ends.
TEST_F(MusicManagerTest, CrossFadeOnRealTimeOldTrackStopsOnGameTime) {
    for (float scale : {0.f, 0.5f}) {
        SCOPED_TRACE(scale);
        Engine::Get().ResetForTests();
        traces.clear();
        mm().PlayMusic(a, 1, 0, 0);
        AudioSource* oldSrc = Playing(a);
        ASSERT_NE(oldSrc, nullptr);
        EXPECT_FLOAT_EQ(oldSrc->volume(), 1);  // no fade-in: full level at once

        Time::SetTimeScale(scale);
        mm().PlayMusic(b, 0.8f, 2, 2);
        AudioSource* newSrc = Playing(b);
        ASSERT_NE(newSrc, nullptr);
        ASSERT_NE(newSrc, oldSrc);
        EXPECT_EQ(mm().music.get(), newSrc);
        EXPECT_EQ(mm().primaryAudioSource.get(), newSrc);
        EXPECT_EQ(mm().secondaryAudioSource.get(), oldSrc);
        EXPECT_FLOAT_EQ(newSrc->volume(), 0);
        EXPECT_EQ(MusicTraces("\"clip\":\"track_b\""), 1);

        Frames(61);  // 1 s of real time
        EXPECT_NEAR(oldSrc->volume(), 0.5f, 0.02f);  // linear
        EXPECT_GT(newSrc->volume(), 0.3f);
        EXPECT_LT(newSrc->volume(), 0.8f);
        Frames(60);
        EXPECT_FLOAT_EQ(oldSrc->volume(), 0);
        EXPECT_FLOAT_EQ(newSrc->volume(), 0.8f);

        if (scale == 0) {
            Frames(240);
            EXPECT_TRUE(oldSrc->isPlaying()) << "game time has not moved";
            Time::SetTimeScale(1);
            Frames(116);  // 2 s of game time from here
            EXPECT_TRUE(oldSrc->isPlaying());
            Frames(6);
        } else {
            // 2 s of game time = 2 / scale s of real time from the start of the fade.
            int frames = static_cast<int>(2 / scale * 60);
            Frames(frames - 121 - 4);
            EXPECT_TRUE(oldSrc->isPlaying());
            Frames(6);
        }
        EXPECT_FALSE(oldSrc->isPlaying());
        EXPECT_FALSE(oldSrc->clip);
        EXPECT_TRUE(newSrc->isPlaying());
        Time::SetTimeScale(1);
    }
}

TEST_F(MusicManagerTest, AskingForTheCurrentClipAgainChangesNothing) {
    mm().PlayMusic(a, 1, 2, 2);
    Frames(30);
    AudioSource* src = mm().music.get();
    float volume = src->volume();
    float time = src->time();
    int before = MusicTraces();

    mm().PlayMusic(a, 0.2f, 0, 0);  // other volume and fades: still ignored
    EXPECT_EQ(mm().music.get(), src);
    EXPECT_FLOAT_EQ(src->volume(), volume);
    EXPECT_FLOAT_EQ(src->time(), time);
    EXPECT_FALSE(mm().secondaryAudioSource->isPlaying());
    EXPECT_EQ(MusicTraces(), before);
    Frames(120);
    EXPECT_FLOAT_EQ(src->volume(), 1);  // the first fade-in went on
}

// A third track during a cross-fade cuts the oldest off at once and fades the second out.
TEST_F(MusicManagerTest, ThirdTrackDuringCrossFade) {
    mm().PlayMusic(a, 1, 0, 0);
    mm().PlayMusic(b, 1, 2, 2);
    Frames(30);
    mm().PlayMusic(c, 1, 2, 2);
    EXPECT_EQ(Playing(a), nullptr);
    AudioSource* bs = Playing(b);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(mm().secondaryAudioSource.get(), bs);
    float bv = bs->volume();
    Frames(60);
    EXPECT_LT(bs->volume(), bv);
    Frames(70);
    EXPECT_EQ(Playing(b), nullptr);
    EXPECT_NE(Playing(c), nullptr);

    // Stopping at once mid fade-out: neither track comes back with a volume change.
    mm().PlayMusic(a, 1, 2, 2);
    Frames(30);
    mm().StopMusic(0);
    EXPECT_FALSE(mm().music);
    EXPECT_FALSE(mm().latestAudioClip);
    mm().SetVolume(0.5f);
    Frames(200);
    for (AudioSource* s : mm().gameObject()->GetComponents<AudioSource>()) EXPECT_FALSE(s->isPlaying()) << s->clip.name();
    EXPECT_EQ(MusicTraces("\"clip\":null"), 1);
}

TEST_F(MusicManagerTest, IntroThenLoop) {
    AudioClip intro = AudioClip::Create("intro", 1.0);
    AudioClip loop = AudioClip::Create("loop", 3.0);
    struct Case {
        AudioClip loopClip;
        bool stopFirst;
    };
    for (const Case& k : {Case{loop, false}, Case{AudioClip{}, false}, Case{loop, true}}) {
        SCOPED_TRACE(k.loopClip ? "loop" : "no loop");
        Engine::Get().ResetForTests();
        mm().SetVolume(0.5f);
        mm().PlayMusic(intro, k.loopClip, 0.8f, 0, 0);
        AudioSource* src = mm().music.get();
        ASSERT_NE(src, nullptr);
        EXPECT_EQ(src->clip, intro);
        EXPECT_FALSE(src->loop);
        EXPECT_FLOAT_EQ(src->volume(), 0.4f);
        EXPECT_EQ(mm().latestAudioClip, intro);
        if (k.stopFirst) mm().StopMusic(0.5f);

        Frames(3, 0.25);
        if (!k.stopFirst) {
            EXPECT_EQ(src->clip, intro);
            EXPECT_FLOAT_EQ(src->time(), 0.75f);
        }
        Frames(1, 0.25);  // the intro ends in this frame, and the loop starts in it
        if (k.stopFirst) {
            EXPECT_FALSE(mm().music);  // stopped during the intro: the loop never starts
            EXPECT_EQ(Playing(loop), nullptr);
        } else if (k.loopClip) {
            EXPECT_EQ(mm().music.get(), src);
            EXPECT_EQ(src->clip, loop);
            EXPECT_TRUE(src->loop);
            EXPECT_TRUE(src->isPlaying());
            EXPECT_FLOAT_EQ(src->time(), 0);
            EXPECT_FLOAT_EQ(src->volume(), 0.4f);
            EXPECT_EQ(mm().latestAudioClip, loop);
        } else {
            EXPECT_FALSE(mm().music);
            EXPECT_FALSE(mm().latestAudioClip);
            EXPECT_FALSE(src->isPlaying());
        }
    }
}

TEST_F(MusicManagerTest, IntroRequestedAgainRestartsWithoutFadeOut) {
    AudioClip intro = AudioClip::Create("intro", 2.0);
    mm().PlayMusic(intro, a, 1, 0, 1);
    Frames(3, 0.25);
    mm().PlayMusic(intro, a, 1, 0, 1);
    EXPECT_FLOAT_EQ(mm().music->time(), 0);
    EXPECT_FALSE(mm().secondaryAudioSource->isPlaying());
    Frames(7, 0.25);
    EXPECT_EQ(mm().music->clip, intro);
    Frames(1, 0.25);
    EXPECT_EQ(mm().music->clip, a);
}

TEST_F(MusicManagerTest, VolumeFollowsThePreference) {
    struct Case {
        bool stored;
        float expected;
    };
    for (Case k : {Case{true, 0.3f}, Case{false, 1.f}}) {
        SCOPED_TRACE(k.stored);
        Engine::Get().ResetForTests();
        PlayerPrefs::DeleteAll();
        if (k.stored) {
            PlayerPrefs::SetFloat("BGMVolume", 0.3f);
            PlayerPrefs::SetFloat("SFXVolume", 0.6f);
        }
        SoundManager::Instance()->SetEffectsVolume(1);
        EXPECT_FLOAT_EQ(mm().GetVolume(), k.expected);
        EXPECT_FLOAT_EQ(SoundManager::Instance()->EffectsVolume(), k.stored ? 0.6f : 1.f);
        EXPECT_FLOAT_EQ(mm().pausedAudioSource->volume(), k.expected);
        mm().PlayMusic(a, 0.5f, 0, 0);
        EXPECT_FLOAT_EQ(mm().music->volume(), k.expected * 0.5f);
    }

    // A change sets the sources to the music volume itself; the track's factor comes back
    // only with the next track.
    mm().SetVolume(0.7f);
    EXPECT_FLOAT_EQ(mm().music->volume(), 0.7f);
    mm().SetVolume(1.5f);
    EXPECT_FLOAT_EQ(mm().GetVolume(), 1);
    EXPECT_FLOAT_EQ(mm().music->volume(), 1);
    mm().music->SetVolume(0.2f);
    mm().SetVolume(1);  // the same value changes nothing
    EXPECT_FLOAT_EQ(mm().music->volume(), 0.2f);
    mm().SetVolume(0.6f);
    mm().PlayMusic(b, 0.5f, 0, 0);
    EXPECT_FLOAT_EQ(mm().music->volume(), 0.3f);
}

TEST_F(MusicManagerTest, PauseHoldsFadesAndPlaysTheJingle) {
    mm().PlayMusic(a, 1, 2, 2);
    Frames(61);
    AudioSource* src = mm().music.get();
    float v = src->volume(), t = src->time();
    ASSERT_GT(v, 0.1f);
    ASSERT_LT(v, 0.9f);

    Time::SetTimeScale(0);
    mm().PauseMusic();
    EXPECT_TRUE(mm().pausedAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(mm().pausedAudioSource->time(), 0);
    EXPECT_TRUE(src->isPaused());
    Frames(120);
    EXPECT_FLOAT_EQ(src->volume(), v);
    EXPECT_FLOAT_EQ(src->time(), t);
    EXPECT_TRUE(mm().pausedAudioSource->isPlaying());  // looped

    mm().ResumeMusic();
    Time::SetTimeScale(1);
    EXPECT_FALSE(mm().pausedAudioSource->isPlaying());
    EXPECT_TRUE(src->isPlaying());
    Frames(62);
    EXPECT_FLOAT_EQ(src->volume(), 1);

    // With no track, a stop only ends the jingle.
    mm().StopMusic(0);
    mm().PauseMusic();
    mm().StopMusic(1);
    EXPECT_FALSE(mm().pausedAudioSource->isPlaying());
}

// The start-up scene makes the manager, so stored volumes hold from the first frame and it
// outlives the scene.
TEST_F(MusicManagerTest, StartupSceneCarriesTheManager) {
    PlayerPrefs::SetFloat("BGMVolume", 0.3f);
    PlayerPrefs::SetFloat("SFXVolume", 0.2f);
    ASSERT_TRUE(SceneManager::LoadNow("SceneStartup"));
    ASSERT_TRUE(BGMusicManager::HasInstance());
    Ref<BGMusicManager> m = BGMusicManager::InstanceIfAny();
    EXPECT_FLOAT_EQ(m->GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->EffectsVolume(), 0.2f);
    m->PlayMusic(a, 1, 0, 0);
    ASSERT_TRUE(SceneManager::LoadNow("SceneStartup"));
    Frames(1);
    EXPECT_TRUE(m);
    EXPECT_EQ(BGMusicManager::Instance(), m.get());
    EXPECT_TRUE(m->music->isPlaying());
}

// The plain player: levels as given, fades on game time, waits on real time.
TEST_F(MusicManagerTest, PlainPlayerThroughTheEffectsManager) {
    AudioClip intro = AudioClip::Create("intro", 1.0);
    auto* p = GameObject::Create("Music")->AddComponent<BGMusic>();
    Time::SetTimeScale(0);
    p->PlayMusic(intro, b, 0.5f, 0, 0);
    ASSERT_TRUE(p->music);
    EXPECT_FALSE(p->music->loop);
    EXPECT_FLOAT_EQ(p->music->volume(), 0.5f);
    Frames(61);  // 1 s of real time ends the intro even at a time scale of 0
    ASSERT_TRUE(p->music);
    EXPECT_EQ(p->music->clip, b);
    EXPECT_TRUE(p->music->loop);

    Ref<AudioSource> old = p->music;
    p->PlayMusic(b, 1, 0, 0);
    EXPECT_EQ(p->music.get(), old.get());  // the same clip again: ignored
    p->PlayMusic(c, 1, 1, 1);
    Frames(120);
    EXPECT_FLOAT_EQ(p->music->volume(), 0);  // the fade-in waits for game time
    EXPECT_TRUE(!old || !old->isPlaying());   // the fade-out's end does not
    Time::SetTimeScale(1);
}
