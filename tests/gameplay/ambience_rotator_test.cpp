#include <string>
#include <vector>

#include "gameplay/AmbienceRotator.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
class AmbienceRotatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Random::InitState(7);
        first = {AudioClip::Create("amb_a", 1.5), AudioClip::Create("amb_b", 1.5)};
        follow = AudioClip::Create("amb_follow", 0.5);
        bed = AudioClip::Create("amb_bed", 6);
    }
    // A rotator made the way a scene makes one: fields first, then switched on.
    AmbienceRotator* Make(bool withBed, bool withRotation, bool withFollow) {
        GameObject* go = GameObject::Create("Ambience");
        go->SetActive(false);
        auto* r = go->AddComponent<AmbienceRotator>();
        if (withBed) r->audioLoop = bed;
        r->audioLoopVolume = 0.8f;
        r->audioRotatedVolume = 0.6f;
        r->delay = 1;
        if (withRotation) r->audios = first;
        if (withFollow) r->audioFollows = {follow};
        go->SetActive(true);
        return r;
    }
    // Steps frames of 0.05 s, noting each one-shot that starts: (game time, clip).
    void Run(AmbienceRotator* r, int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1, 0.05);
            if (r->audio && r->audio->generation() != seen && r->audio->isPlaying()) {
                seen = r->audio->generation();
                plays.push_back({Time::time(), r->audio->clip.name()});
            }
        }
    }
    struct Play {
        float at;
        std::string clip;
    };
    std::vector<AudioClip> first;
    AudioClip follow, bed;
    std::vector<Play> plays;
    uint64_t seen = 0;
};
}  // namespace

// Each cycle: one of `audios`, after its length one of `audioFollows`, after that `delay`;
// all on game time, so a time scale of 0 holds the rotation.
TEST_F(AmbienceRotatorTest, RotationCyclesOnGameTime) {
    BGMusicManager::Instance()->SetVolume(0.5f);
    AmbienceRotator* r = Make(false, true, true);
    ASSERT_TRUE(r->audio);
    EXPECT_EQ(r->audio->gameObject()->name, "RotatedAmbience");
    EXPECT_EQ(r->audio->transform().parent(), &r->transform());
    Run(r, 22);
    EXPECT_NEAR(r->audio->volume(), 0.6f * 0.5f, 1e-4);  // settled after 1 s

    Time::SetTimeScale(0);
    size_t held = plays.size();
    Run(r, 200);
    EXPECT_EQ(plays.size(), held);
    Time::SetTimeScale(1);
    Run(r, 200);

    ASSERT_GE(plays.size(), 6u);
    bool sawA = false, sawB = false;
    for (size_t i = 0; i + 1 < plays.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0) {
            EXPECT_TRUE(plays[i].clip == "amb_a" || plays[i].clip == "amb_b");
            sawA |= plays[i].clip == "amb_a";
            sawB |= plays[i].clip == "amb_b";
            EXPECT_EQ(plays[i + 1].clip, "amb_follow");
            EXPECT_NEAR(plays[i + 1].at - plays[i].at, 1.5f, 0.06f);
        } else {
            EXPECT_NEAR(plays[i + 1].at - plays[i].at, 0.5f + 1.f, 0.06f);
        }
    }
    EXPECT_TRUE(sawA && sawB);
}

TEST_F(AmbienceRotatorTest, BedFadesInOverThreeSecondsOfGameTime) {
    BGMusicManager::Instance()->SetVolume(0.5f);
    AmbienceRotator* r = Make(true, false, false);
    EXPECT_FALSE(r->audio);  // no rotation: no child source
    EXPECT_EQ(r->transform().childCount(), 0);
    Frames(1);
    ASSERT_TRUE(r->loopedAudio);
    EXPECT_EQ(r->loopedAudio->gameObject(), r->gameObject());
    EXPECT_EQ(r->loopedAudio->clip, bed);
    EXPECT_TRUE(r->loopedAudio->loop);
    EXPECT_TRUE(r->loopedAudio->isPlaying());
    EXPECT_FLOAT_EQ(r->loopedAudio->volume(), 0);

    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_FLOAT_EQ(r->loopedAudio->volume(), 0);
    Time::SetTimeScale(1);
    Frames(100);
    EXPECT_GT(r->loopedAudio->volume(), 0.1f);
    EXPECT_LT(r->loopedAudio->volume(), 0.4f);
    Frames(90);
    EXPECT_NEAR(r->loopedAudio->volume(), 0.4f, 1e-4);  // 0.8 x 0.5
}

// Mute, UnMute and Stop fade on real time; muted, the rotation goes on silently.
TEST_F(AmbienceRotatorTest, MuteUnMuteAndStopOnRealTime) {
    AmbienceRotator* r = Make(true, true, true);
    Run(r, 80);  // bed settled at 0.8, a one-shot at 0.6
    ASSERT_NEAR(r->loopedAudio->volume(), 0.8f, 1e-4);

    Time::SetTimeScale(0);
    r->Mute();
    Run(r, 41);
    EXPECT_FLOAT_EQ(r->loopedAudio->volume(), 0);
    EXPECT_FLOAT_EQ(r->audio->volume(), 0);
    Time::SetTimeScale(1);
    size_t before = plays.size();
    Run(r, 80);
    EXPECT_GT(plays.size(), before);  // still rotating
    EXPECT_FLOAT_EQ(r->audio->volume(), 0);
    EXPECT_FLOAT_EQ(r->loopedAudio->volume(), 0);

    Time::SetTimeScale(0);
    r->UnMute();
    Run(r, 41);
    EXPECT_NEAR(r->loopedAudio->volume(), 0.8f, 1e-4);
    EXPECT_NEAR(r->audio->volume(), 0.6f, 1e-4);
    Time::SetTimeScale(1);

    r->Stop(1);
    Run(r, 21);
    EXPECT_FLOAT_EQ(r->loopedAudio->volume(), 0);
    EXPECT_FLOAT_EQ(r->audio->volume(), 0);
    EXPECT_TRUE(r->loopedAudio->isPlaying());  // silent, not stopped
    before = plays.size();
    Run(r, 100);
    EXPECT_EQ(plays.size(), before);  // the rotation has ended
}

TEST_F(AmbienceRotatorTest, MissingPartsAreSkipped) {
    // A list entry with no clip is skipped with a log line; the rotation goes on.
    GameObject* go = GameObject::Create("Holes");
    go->SetActive(false);
    auto* r = go->AddComponent<AmbienceRotator>();
    r->audios = {AudioClip{}};
    r->audioFollows = {follow};
    r->delay = 0;
    go->SetActive(true);
    Run(r, 30);
    EXPECT_TRUE(Logged("no clip in audios", LogLevel::Info));
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays[0].clip, "amb_follow");

    // Nothing authored: silent, and the fades skip the sources never made.
    AmbienceRotator* empty = Make(false, false, false);
    Frames(1);
    empty->Mute();
    empty->UnMute();
    empty->Stop(0.5f);
    Frames(40);
    EXPECT_FALSE(empty->audio);
    EXPECT_FALSE(empty->loopedAudio->isPlaying());

    // Removing the rotator stops its sounds; the sources stay on their objects.
    AmbienceRotator* full = Make(true, true, false);
    Frames(2);
    Ref<AudioSource> oneShot = full->audio, looped = full->loopedAudio;
    ASSERT_TRUE(oneShot->isPlaying() && looped->isPlaying());
    Destroy(full);
    Frames(1);
    ASSERT_TRUE(oneShot && looped);
    EXPECT_FALSE(oneShot->isPlaying());
    EXPECT_FALSE(looped->isPlaying());
}
