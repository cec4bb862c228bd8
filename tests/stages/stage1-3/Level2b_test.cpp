// The pyramid: the glider's ride, its arrival and its reset after a death mid-ride, the worm's
// mark a second later, the bound sensor that acts once, and worms that outlive the script.
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"
#include "stages/stage1-3/Level2b.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

class Level2bTest : public Stage2LevelTest<Level2b> {
protected:
    // At the chamber's checkpoint, in the wider bounds that reach the glider.
    void ToTheChamber() {
        ReachCheckpoint(2);
        level->SensorBoundTriggered();
        Seconds(0.5);
    }
    void ExpectShake(Vector3 asked, const char* what) {
        const Vector3 s = ShakeProbe::Of(level->camera.get());
        EXPECT_NEAR(s.x, asked.x * QAVCameraController::SHAKE_MULTIPLIER, 1e-5f) << what;
        EXPECT_LE(s.y, asked.y) << what;
        EXPECT_GT(s.y, asked.y - 0.2f) << what;
    }
};

TEST_F(Level2bTest, TheGliderRidesOnceGroundedAndADeathMidRidePutsItBackStopped) {
    Play("SceneLevel2b", "normal");
    QAVPathFollow* glider = level->glider.get();
    const Vector3 start = glider->transform().position();
    // the boy stands on the glider at its start
    ToTheChamber();
    boy->transform().SetPosition(start + Vector3{0, 0.05f, 0});
    Seconds(0.3);
    traces.clear();
    level->GliderTriggered();
    EXPECT_TRUE(glider->isEnabled);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_glider"});
    ExpectShake({0.01f, 100, 1}, "the ride's rumble");
    Seconds(1.5);
    const float midway = glider->transform().position().x;
    EXPECT_GT(midway, start.x + 3);
    EXPECT_NEAR(boy->transform().position().x, midway, 1.5f) << "he rides along";

    DieAndRespawn();
    EXPECT_EQ(glider->transform().position(), start);
    EXPECT_FALSE(glider->isEnabled);
    Seconds(2);
    EXPECT_EQ(glider->transform().position(), start) << "no ride until the sensor again";

    // the ride again, to its end
    boy->transform().SetPosition(start + Vector3{0, 0.05f, 0});
    Seconds(0.3);
    traces.clear();
    level->GliderTriggered();
    while (!glider->isFinished && Count("level_message") < 3) Frames(1, kDt);
    Frames(1, kDt);
    EXPECT_EQ(Count("level_message", "name", "QAVPathFollowFinished"), 1);
    ExpectShake({0.05f, 0.4f, 1}, "the arrival replaces the rumble");
    EXPECT_FALSE(boy->isKilled());
}

TEST_F(Level2bTest, TheGliderWaitsForTheBoyToLand) {
    Play("SceneLevel2b", "normal");
    ToTheChamber();
    // dropped onto the glider from above its sensor
    traces.clear();
    boy->transform().SetPosition(level->glider->transform().position() + Vector3{0, 3, 0});
    for (int i = 0; i < 60 && Count("level_message", "name", "GliderTriggered") == 0; ++i) Frames(1, kDt);
    ASSERT_EQ(Count("level_message", "name", "GliderTriggered"), 1);
    EXPECT_FALSE(boy->controller()->IsGrounded());
    EXPECT_FALSE(level->glider->isEnabled) << "still in the air";
    Seconds(1);
    EXPECT_TRUE(level->glider->isEnabled);
}

TEST_F(Level2bTest, TheRisingWormLeavesTheBoySpeechlessASecondLater) {
    Play("SceneLevel2b", "normal");
    Seconds(2.5);
    traces.clear();
    level->wormUp->Triggered.Invoke(level->wormUp.get());
    Seconds(0.9);
    EXPECT_EQ(Count("monologue", "key", "mark_speechless"), 0);
    Seconds(0.2);
    EXPECT_EQ(Count("monologue", "key", "mark_speechless"), 1);
    // the diving worm changes nothing in the script
    traces.clear();
    level->wormDown->Triggered.Invoke(level->wormDown.get());
    Seconds(1.5);
    EXPECT_EQ(Count("monologue"), 0);
}

TEST_F(Level2bTest, ARespawnInsideTheWormsSecondCancelsTheMark) {
    // a narrative run restarts at once, inside the second
    Play("SceneLevel2b", "narrative");
    Seconds(2.5);
    traces.clear();
    level->wormUp->Triggered.Invoke(level->wormUp.get());
    Seconds(0.5);
    manager->KillPlayer(nullptr);
    Seconds(2);
    EXPECT_GE(Count("respawn"), 1);
    EXPECT_EQ(Count("monologue", "key", "mark_speechless"), 0);
}

TEST_F(Level2bTest, TheBoundSensorWidensOnceAndItsBoundsHoldEveryEarlierSpawn) {
    Play("SceneLevel2b", "normal");
    Seconds(1);
    ReachCheckpoint(2);
    traces.clear();
    level->SensorBoundTriggered();
    Seconds(1);
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound1.get());
    EXPECT_EQ(Music(), "amb_pyramid_wide");
    EXPECT_EQ(Count("music"), 1);
    level->SensorBoundTriggered();
    Seconds(1);
    EXPECT_EQ(Count("music"), 1) << "a second pass plays nothing new";
    // bounds stay after a death, so the wider box must hold every checkpoint
    DieAndRespawn();
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound1.get());
    const Bounds wide = level->levelBound1->Box();
    for (auto& cp : manager->QAVCheckpoints) {
        const Vector3 p = cp->transform().position();
        EXPECT_TRUE(p.x > wide.min().x && p.x < wide.max().x && p.y > wide.min().y && p.y < wide.max().y) << cp->name();
    }
}

TEST_F(Level2bTest, WormsTriggeredAfterTheScriptIsGoneCallNothing) {
    Play("SceneLevel2b", "normal");
    Seconds(1);
    Ref<MovingObstacle> worm = level->wormUp;
    level->SetEnabled(false);
    EXPECT_TRUE(worm->Triggered.empty());
    level->SetEnabled(true);
    EXPECT_EQ(worm->Triggered.size(), 1u) << "subscribed again, once";
    Destroy(level);
    Seconds(0.1);
    worm->Triggered.Invoke(worm.get());
    Seconds(1.5);
    EXPECT_EQ(Count("monologue", "key", "mark_speechless"), 0);
}

}  // namespace
