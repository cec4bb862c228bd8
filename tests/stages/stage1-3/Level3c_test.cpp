// The boulder-run level on its own scene: what each respawn restores by where it happens and
// by mode, the boulder starting again one physics step after a respawn at the run's checkpoint,
// the fall played once per scene load, the Jite walk with its autorun, and the speed run.
#include <string>

#include "hazards/MovingObstacle.hpp"
#include "hazards/RotateObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/render/Animator.hpp"
#include "stages/stage1-3/Level3c.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

class Level3cTest : public Stage2LevelTest<Level3c> {
protected:
    void Load(const std::string& mode = "normal") { Play("SceneLevel3c", mode); }
    GameObject* Boulder() const { return level->phaseRun_obstacle->transform().GetChild(0)->gameObject(); }
    RotateObject* Rotator() const { return Boulder()->GetComponentInChildren<RotateObject>(true); }
    Animator* BoulderAnimator() const { return Boulder()->GetComponentInChildren<Animator>(true); }
    bool RunCheckpointActive() const { return level->phaseRun_checkpoint->gameObject()->activeSelf(); }
    // Stands the boy under the boulder and plays its fall to the end.
    void PlayTheFall() {
        boy->transform().SetPosition(level->boulderHanging->transform().position() + Vector3{2.2f, 0, 0});
        Seconds(0.1);
        level->SensorChangePhaseRunCutsceneTouched();
        Seconds(4);
    }
    static constexpr float kJite[4] = {110, 120, 130, 140};
    void StandAt(float sensorX) {
        boy->transform().SetPosition(Vector3{sensorX - 0.3f, 0.05f, 0});
        Frames(1, kDt);
    }
    // Waits for the conversation to start and taps B through it; false when it does not end.
    bool Converse(const std::string& id) {
        const int before = Count("cutscene", "id", id);
        int i = 0;
        for (; i < 600 && Count("cutscene", "id", id) == before; ++i) Frames(1, kDt);
        if (i == 600) return false;
        for (i = 0; i < 900; ++i) {
            if (TheLast("cutscene", id) == "completed") return true;
            if (i % 30 == 20) Input::TapKey(KeyCode::B);
            Frames(1, kDt);
        }
        return false;
    }
    std::string TheLast(const std::string& event, const std::string& id) const {
        std::string state;
        for (auto& line : traces) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == event && j.value("id", "") == id) state = j.value("state", "");
        }
        return state;
    }
    // Frame by frame until the boy is back; the boulder must not have moved in that frame.
    void RespawnFrameByFrame() {
        const int before = Count("respawn");
        manager->KillPlayer(nullptr);
        for (int i = 0; i < 300 && Count("respawn") == before; ++i) Frames(1, kDt);
        ASSERT_EQ(Count("respawn"), before + 1);
    }
};

TEST_F(Level3cTest, BeforeTheRunTheBoulderHangsTheRunCheckpointWaitsAndThePreRunMusicPlays) {
    Load();
    EXPECT_TRUE(level->boulderHanging->activeSelf());
    EXPECT_FALSE(level->boulderFalling->activeSelf());
    EXPECT_FALSE(Boulder()->activeSelf()) << "the rolling boulder stands by hidden";
    EXPECT_FALSE(RunCheckpointActive());
    EXPECT_FALSE(level->groundHole->activeSelf());
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 5.4f);
    EXPECT_EQ(Music(), "music_s3_jungle");
    EXPECT_EQ(Count("music", "clip", "music_s3_jungle"), 1);
}

TEST_F(Level3cTest, TheFallPlaysOnceThenTheBoulderRollsAfterTheBoyAndStopsInTheGap) {
    Load();
    level->SensorChangePhaseRunCutsceneTouched();
    EXPECT_TRUE(level->isPhaseRunInitiated);
    EXPECT_FALSE(CanMove());
    Seconds(1.45);
    EXPECT_FALSE(level->boulderHanging->activeSelf()) << "it broke loose";
    EXPECT_TRUE(level->boulderFalling->activeSelf());
    EXPECT_FLOAT_EQ(level->camera->MinimumZoom, 8.1f);
    EXPECT_EQ(Music(), "music_s3c_boulder");
    Seconds(2.6);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(RunCheckpointActive());
    EXPECT_FALSE(level->boulderFalling->activeSelf());
    EXPECT_TRUE(level->phaseRun_obstacle->isMoving || level->phaseRun_obstacle->delay > 0);
    EXPECT_FLOAT_EQ(Rotator()->rotationSpeed, -120.f);
    EXPECT_FALSE(BoulderAnimator()->GetBool("isEnd"));
    EXPECT_EQ(Count("boulder", "state", "rolling"), 1);

    level->SensorChangePhaseRunCutsceneTouched();
    Seconds(0.5);
    EXPECT_TRUE(CanMove()) << "a second visit of the sensor does nothing";

    // the boy out of the way: the boulder goes its whole path and ends wedged in the gap
    boy->transform().SetPosition(Vector3{88, 0.1f, 0});
    Seconds(14);
    EXPECT_TRUE(level->phaseRun_obstacle->isFinished);
    EXPECT_TRUE(BoulderAnimator()->GetBool("isEnd"));
    EXPECT_FLOAT_EQ(Rotator()->rotationSpeed, 0.f);
    EXPECT_EQ(Count("boulder", "state", "finished"), 1);
}

TEST_F(Level3cTest, ARespawnAtTheRunCheckpointRestartsTheBoulderOnePhysicsStepLater) {
    Load();
    PlayTheFall();
    ReachCheckpoint(1);
    Seconds(2);
    const float start = level->phaseRun_obstacle->_initialPosition.x;
    ASSERT_GT(Boulder()->transform().position().x, start + 1) << "the boulder is well under way";

    RespawnFrameByFrame();
    EXPECT_EQ(Count("boulder", "state", "rolling"), 1) << "not in the respawn's own frame";
    EXPECT_TRUE(level->camera->isZoomAnimation) << "the zoom widens at once";
    EXPECT_FALSE(CanMove() && level->boulderHanging->activeSelf());
    int frames = 0;
    while (Count("boulder", "state", "rolling") == 1 && frames < 5) {
        Frames(1, Time::fixedDeltaTime());
        ++frames;
    }
    EXPECT_EQ(Count("boulder", "state", "rolling"), 2);
    EXPECT_LE(frames, 2) << "one physics step after the respawn";
    EXPECT_NEAR(Boulder()->transform().position().x, start, 0.2f) << "from its start again";
    EXPECT_FLOAT_EQ(Rotator()->rotationSpeed, -120.f);
    EXPECT_FALSE(level->boulderHanging->activeSelf());
    EXPECT_EQ(Count("monologue", "key", "mark_confused"), 1) << "no second fall";
    Seconds(0.6);
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 8.1f);
}

TEST_F(Level3cTest, ARespawnPastTheRunUnfreezesAndLeavesTheBoulderDown) {
    Load();
    PlayTheFall();
    ReachCheckpoint(2);
    QAVGameManager::InstanceQAV()->FreezeCharacter();
    DieAndRespawn();
    EXPECT_TRUE(CanMove());
    EXPECT_FALSE(level->boulderHanging->activeSelf());
    EXPECT_TRUE(RunCheckpointActive());
    EXPECT_FALSE(Boulder()->activeSelf());
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 5.4f);
    EXPECT_EQ(Count("boulder", "state", "rolling"), 1);
}

// The branch before the run unfreezes too: a death in the middle of the fall (or of anything
// else that froze the boy) must not leave him frozen for good.
TEST_F(Level3cTest, ADeathDuringTheFallRespawnsTheBoyFreeWithTheBoulderHangingAgain) {
    Load();
    level->SensorChangePhaseRunCutsceneTouched();
    Seconds(1.5);
    ASSERT_FALSE(CanMove());
    DieAndRespawn();
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(level->boulderHanging->activeSelf());
    EXPECT_FALSE(level->boulderFalling->activeSelf());
    EXPECT_FALSE(RunCheckpointActive());
    Seconds(4);
    EXPECT_EQ(Count("boulder", "state", "rolling"), 0) << "the stopped fall does not go on";
    EXPECT_TRUE(CanMove());
}

TEST_F(Level3cTest, ARealityRunAlwaysStartsBeforeTheRun) {
    Load("reality");
    EXPECT_TRUE(level->boulderHanging->activeSelf());
    EXPECT_FALSE(RunCheckpointActive());
    EXPECT_EQ(Music(), "music_s3_jungle");
}

TEST_F(Level3cTest, TheRunsEndTheBoundsAndTheHole) {
    Load();
    PlayTheFall();
    traces.clear();
    level->SensorChangePhaseRunEndTouched();
    EXPECT_EQ(Count("music", "clip", "music_s3_jungle"), 1) << "back to the music before the run";
    EXPECT_EQ(Music(), "music_s3_jungle");
    EXPECT_TRUE(level->camera->isZoomAnimation);
    level->SensorChangeLevelBound1Touched();
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound1.get());
    level->SensorGroundHoleTriggered();
    EXPECT_TRUE(level->groundHole->activeSelf());
    EXPECT_EQ(Count("sfx", "clip", "sfx_s3c_ground_hole"), 1);
    DieAndRespawn();
    EXPECT_FALSE(level->groundHole->activeSelf()) << "closed again";
}

TEST_F(Level3cTest, TheJiteWalkCarriesTheBoyBetweenItsFourConversations) {
    Load();
    level->SensorChangeLevelBound1Touched();
    ReachCheckpoint(3);
    StandAt(kJite[0]);
    ASSERT_TRUE(Converse("level3c_jite1"));
    EXPECT_TRUE(level->isAutorun);
    EXPECT_FALSE(CanMove()) << "frozen while he is walked";
    EXPECT_TRUE(level->camera->isCinematicMode);
    EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{4, 2, 0}));
    const float x0 = boy->transform().position().x;
    Seconds(1);
    EXPECT_NEAR(boy->transform().position().x - x0, 0.6f * boy->MovementSpeed, 0.3f) << "walked by the script";
    // on by himself into the next sensor, which stops the walk before its conversation
    ASSERT_TRUE(Converse("level3c_jite2"));
    EXPECT_TRUE(level->isAutorun);

    // a death on the walk: the walk ends, the boy is free, the next sensor speaks again
    DieAndRespawn();
    EXPECT_FALSE(level->isAutorun);
    EXPECT_TRUE(CanMove());
    EXPECT_EQ(manager->currentCheckPointIndex(), 3);
    StandAt(kJite[2]);
    ASSERT_TRUE(Converse("level3c_jite3"));
    ASSERT_TRUE(Converse("level3c_jite4"));
    EXPECT_FALSE(level->isAutorun);
    EXPECT_FALSE(level->isFirstCutSceneJite);
    EXPECT_TRUE(CanMove());
    EXPECT_FALSE(level->camera->isCinematicMode);
    EXPECT_EQ(level->camera->fixedLookAhead, Vector3{});

    // once the fourth has ended no sensor reacts
    DieAndRespawn();
    const int started = Count("cutscene", "state", "started");
    StandAt(kJite[0]);
    Seconds(1.5);
    EXPECT_EQ(Count("cutscene", "state", "started"), started);
    EXPECT_TRUE(CanMove());
}

TEST_F(Level3cTest, ASpeedRunSkipsTheJiteWalkButNotTheFall) {
    Load("speedrun");
    level->SensorCutsceneJite1Triggered();
    Seconds(1);
    EXPECT_EQ(Count("cutscene", "state", "started"), 0);
    EXPECT_FALSE(level->isAutorun);
    EXPECT_TRUE(CanMove());
    level->SensorChangePhaseRunCutsceneTouched();
    Seconds(4);
    EXPECT_EQ(Count("boulder", "state", "rolling"), 1);
}

}  // namespace
