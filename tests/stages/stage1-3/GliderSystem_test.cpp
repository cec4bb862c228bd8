// The glider: it starts once the boy stands on solid ground, with its start sound and a flight
// loop whose pitch follows its speed; it stops at its path's end with the stop sound, goes back
// to its start on a respawn, and never leaves a second loop playing.
#include <vector>

#include "gameplay/QAVPathFollow.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/RaycastController.hpp"
#include "stages/stage1-3/GliderSystem.hpp"
#include "stages/stage1-3/Level3f.hpp"
#include "tests/stages/stage1-3/Stage3LevelTest.hpp"

namespace {

class GliderSystemTest : public Stage3LevelTest<Level3f> {
protected:
    void SetUp() override {
        Stage3LevelTest::SetUp();
        Play("SceneLevel3f", "normal");
        Seconds(0.5);
        glider = level->gliders[0].get();
        follower = glider->glider.get();
        start = follower->transform().position();
    }
    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }
    // The flight loops sounding on the glider's object.
    std::vector<AudioSource*> Loops() const {
        std::vector<AudioSource*> out;
        for (AudioSource* s : glider->gameObject()->GetComponents<AudioSource>())
            if (s->isPlaying() && s->clip && s->clip.name() == "sfx_s3_glider_loop") out.push_back(s);
        return out;
    }
    // The boy dropped from `height` above the glider's deck.
    void DropOnto(float height) {
        boy->transform().SetPosition(follower->transform().position() + Vector3{0, height, 0});
        Steps(1);
    }
    void RideToTheEnd() {
        for (int i = 0; i < 600 && !follower->isFinished; ++i) Steps(1);
        Frames(1, kDt);
    }
    GliderSystem* glider = nullptr;
    QAVPathFollow* follower = nullptr;
    Vector3 start;
};

TEST_F(GliderSystemTest, ATriggerInMidAirStartsTheRideOnTheFirstStepTheBoyIsGrounded) {
    // its own start sensor, just above the deck, takes him while he still falls
    traces.clear();
    DropOnto(3);
    int steps = 0;
    while (!boy->controller()->IsGrounded() && steps < 200) {
        EXPECT_FALSE(follower->isEnabled) << "step " << steps;
        EXPECT_FALSE(glider->isGliderMoving);
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(boy->controller()->IsGrounded());
    EXPECT_GT(steps, 5) << "he fell for a while";
    EXPECT_EQ(Count("glider", "state", "started"), 0);
    // the controller settles his landing in the frame, so the ride's next physics step sees it
    Steps(1);
    EXPECT_TRUE(follower->isEnabled) << "the step after he landed";
    EXPECT_TRUE(glider->isGliderMoving);
    EXPECT_EQ(Count("sfx", "clip", "sfx_s3_glider_start"), 1);
    ASSERT_EQ(Loops().size(), 1u);
    EXPECT_TRUE(Loops()[0]->loop);
    EXPECT_FLOAT_EQ(Loops()[0]->pitch(), 1.f) << "speed 6, normal pitch";
    EXPECT_FLOAT_EQ(Loops()[0]->volume(), SoundManager::Instance()->EffectsVolume());
}

TEST_F(GliderSystemTest, TheLoopsPitchFollowsTheGlidersSpeed) {
    for (float speed : {6.f, 3.f, 9.f}) {
        SCOPED_TRACE(speed);
        follower->initialSpeed = speed;
        glider->Reset();
        DropOnto(0.05f);
        glider->StartMove();
        Steps(3);
        ASSERT_EQ(Loops().size(), 1u);
        EXPECT_FLOAT_EQ(Loops()[0]->pitch(), speed / 6);
    }
}

TEST_F(GliderSystemTest, ASecondTriggerWhileWaitingForGroundLeavesOneLoopPlaying) {
    DropOnto(3);
    glider->SensorGliderTriggered();
    Steps(2);
    glider->SensorGliderTriggered();
    for (int i = 0; i < 200 && !boy->controller()->IsGrounded(); ++i) Steps(1);
    Steps(3);
    EXPECT_EQ(Loops().size(), 1u) << "the first start's loop is stopped when the second stores its own";
    glider->Reset();
    EXPECT_TRUE(Loops().empty());
}

TEST_F(GliderSystemTest, AtThePathsEndTheLoopStopsTheStopSoundPlaysAndTheRideIsOver) {
    DropOnto(0.05f);
    glider->SensorGliderTriggered();
    Steps(5);
    traces.clear();
    // a second trigger during the ride does nothing
    glider->SensorGliderTriggered();
    Steps(5);
    EXPECT_EQ(Count("glider", "state", "started"), 0);
    RideToTheEnd();
    EXPECT_FALSE(glider->isGliderMoving);
    EXPECT_TRUE(Loops().empty());
    EXPECT_EQ(Count("sfx", "clip", "sfx_s3_glider_stop"), 1);
    Frames(30, kDt);
    EXPECT_EQ(Count("sfx", "clip", "sfx_s3_glider_stop"), 1) << "once";
    EXPECT_FALSE(boy->isKilled()) << "carried to the far side";
}

TEST_F(GliderSystemTest, ARespawnMidRidePutsTheGliderBackSilentAndReadyToStartAgain) {
    DropOnto(0.05f);
    glider->SensorGliderTriggered();
    Steps(60);
    ASSERT_GT(follower->transform().position().x, start.x + 3);
    DieAndRespawn();
    EXPECT_EQ(follower->transform().position(), start);
    EXPECT_FALSE(follower->isEnabled);
    EXPECT_FALSE(follower->isFinished);
    EXPECT_FLOAT_EQ(follower->Speed, follower->initialSpeed);
    EXPECT_FALSE(glider->isGliderMoving);
    EXPECT_TRUE(Loops().empty());
    DropOnto(0.05f);
    glider->SensorGliderTriggered();
    Steps(3);
    EXPECT_TRUE(glider->isGliderMoving);
    EXPECT_EQ(Loops().size(), 1u);
}

TEST_F(GliderSystemTest, TheBoyCanStepOffAMovingGliderAndItRidesOnWithoutHim) {
    DropOnto(0.05f);
    Steps(5);
    EXPECT_TRUE(glider->isPlayerOnIt) << "its own sensor saw him";
    glider->StartMove();
    Steps(10);
    // lifted off the deck
    boy->transform().SetPosition(follower->transform().position() + Vector3{0, 6, 0});
    Steps(2);
    EXPECT_FALSE(glider->isPlayerOnIt);
    EXPECT_TRUE(glider->isGliderMoving);
    EXPECT_TRUE(follower->isEnabled);
}

TEST_F(GliderSystemTest, AGliderWithoutClipsRidesSilently) {
    glider->sfxGliderAudio = AudioClip();
    glider->sfxGliderStartAudio = AudioClip();
    glider->sfxGliderStopAudio = AudioClip();
    DropOnto(0.05f);
    traces.clear();
    glider->StartMove();
    RideToTheEnd();
    EXPECT_FALSE(glider->isGliderMoving);
    EXPECT_EQ(Count("sfx", "clip", "sfx_s3_glider_loop"), 0);
    EXPECT_EQ(Count("sfx", "clip", "sfx_s3_glider_start") + Count("sfx", "clip", "sfx_s3_glider_stop"), 0);
}

}  // namespace
