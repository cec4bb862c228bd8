// The potong grove: the tree rockets away once per scene load in every run kind, deaths
// included; the reaper's two chained scenes leave the memo, and a speed run has neither.
#include "gameplay/QAVCameraController.hpp"
#include "platform/core/GameObject.hpp"
#include "stages/stage1-3/Level3b.hpp"
#include "story/CharacterGrim.hpp"
#include "tests/stages/stage1-3/Stage3LevelTest.hpp"

namespace {

// Tests trigger the tree and the reaper through the level's sensors and follow each sequence by
// elapsed time. FlyTheTree holds the checks shared by the normal and the speed run; it expects a
// loaded level whose tree has not flown yet. The standing and flying trees are two separate
// objects, so both flags are read to tell before, during and after the flight.
class Level3bTest : public Stage3LevelTest<Level3b> {
protected:
    bool Standing() const { return level->originalPotongTree->activeSelf(); }
    bool Flying() const { return level->flyingPotongTree->activeSelf(); }
    bool ReaperShown() const { return level->grimReaper->gameObject()->activeSelf(); }
    // The tree's flight from its sensor to the boy's confusion.
    void FlyTheTree() {
        // The single confused mark counted at the end must belong to this flight.
        traces.clear();
        level->SensorFlyingPotongTreeTriggered();
        EXPECT_FALSE(CanMove());
        Frames(2, kDt);
        EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{-7, 0, 0})) << "looking back at the tree";
        EXPECT_TRUE(level->camera->isCinematicMode);
        EXPECT_EQ(SoundsPlayed().back(), "sfx_s3b_rocket_tree");
        // By now the standing tree has been swapped for the flying one, the boy has turned to it
        // and the camera shakes.
        Seconds(1.1);
        EXPECT_FALSE(Standing());
        EXPECT_TRUE(Flying());
        EXPECT_FALSE(boy->isFacingRight());
        const Vector3 shake = ShakeProbe::Of(level->camera.get());
        EXPECT_NEAR(shake.x, 0.03f * QAVCameraController::SHAKE_MULTIPLIER, 1e-5f);
        // Covers the rest of the flight: the tree at its final height, the camera's look-ahead
        // back to zero and the boy free.
        Seconds(5);
        EXPECT_NEAR(level->flyingPotongTree->transform().position().y, Level3b::kTreeFlightY, 1e-3f);
        EXPECT_EQ(level->camera->fixedLookAhead, Vector3{});
        EXPECT_TRUE(CanMove());
        EXPECT_TRUE(boy->isIdleTimeoutEnabled());
        EXPECT_EQ(Count("monologue", "key", "mark_confused"), 1);
    }
};

TEST_F(Level3bTest, TheTreeRocketsAwayOnceAndStaysGoneAfterADeath) {
    Play("SceneLevel3b", "normal");
    Seconds(1);
    EXPECT_TRUE(Standing());
    EXPECT_FALSE(Flying());
    // a death before the tree: both as they were
    DieAndRespawn();
    EXPECT_TRUE(Standing());
    EXPECT_FALSE(Flying());
    FlyTheTree();
    traces.clear();
    level->SensorFlyingPotongTreeTriggered();
    Seconds(0.5);
    EXPECT_EQ(Count("sfx", "clip", "sfx_s3b_rocket_tree"), 0) << "a second touch does nothing";
    EXPECT_TRUE(CanMove());
    DieAndRespawn();
    // After the flight a respawn brings back neither tree, unlike the earlier death, which left
    // the standing one in place.
    EXPECT_FALSE(Standing());
    EXPECT_FALSE(Flying());
    level->SensorFlyingPotongTreeTriggered();
    Seconds(0.5);
    EXPECT_TRUE(CanMove()) << "gone for the scene";
}

TEST_F(Level3bTest, TheReapersTwoScenesLeaveTheMemoAndAResetHidesHimAtOnce) {
    Play("SceneLevel3b", "normal");
    Seconds(1);
    ReachCheckpoint(1);
    traces.clear();
    level->SensorCutsceneGrimTriggered();
    Seconds(0.2);
    EXPECT_TRUE(ReaperShown());
    EXPECT_NEAR(level->grimReaper->transform().position().x, boy->transform().position().x + 8, 0.01f);
    EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{6, 1.5f, 0}));
    ASSERT_TRUE(Until("level3b_grimA", "completed", 8, true));
    // Stops just short of the one-second pause, so the only start counted is still the first
    // scene's.
    Seconds(0.9);
    EXPECT_EQ(Count("cutscene", "state", "started"), 1) << "a second between the scenes";
    ASSERT_TRUE(Until("level3b_grimB", "completed", 8, true));
    // The memo is not unlocked by the second scene's end itself but during the 1.4 s after it,
    // together with its notification and the boy's monologue.
    EXPECT_FALSE(MemoUnlocked("level3b"));
    Seconds(1.4);
    EXPECT_TRUE(MemoUnlocked("level3b"));
    EXPECT_EQ(Count("growl", "kind", "memo"), 1);
    EXPECT_EQ(Count("monologue", "key", "level3b"), 1);
    EXPECT_TRUE(CanMove());
    // shown again and then a respawn: hidden at once
    level->grimReaper->Show(boy->transform().position().x + 8, 0, false);
    // The reaper was put back on view by hand, so the respawn has something to hide.
    DieAndRespawn();
    EXPECT_FALSE(ReaperShown());
}

TEST_F(Level3bTest, ASpeedRunStillFliesTheTreeButPlaysNoReaperAndLeavesTheMemoLocked) {
    Play("SceneLevel3b", "speedrun");
    Seconds(1);
    FlyTheTree();
    traces.clear();
    level->SensorCutsceneGrimTriggered();
    // Four seconds give a scene wrongly started by the sensor time to show up in the trace.
    Seconds(4);
    EXPECT_EQ(Count("cutscene"), 0);
    EXPECT_FALSE(ReaperShown());
    EXPECT_TRUE(CanMove());
    EXPECT_FALSE(MemoUnlocked("level3b"));
}

}  // namespace
