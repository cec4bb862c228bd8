// The burial hall: the old man's two scenes with the coffin opened between them, replayed after
// a death; the speed run's coffin without a scene; the reaper once per scene load.
#include "stages/stage1-3/Level2c.hpp"
#include "story/QAVCutSceneManager.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

class Level2cTest : public Stage2LevelTest<Level2c> {
protected:
    bool CoffinOpen() const { return level->oldManMummyAnimator->GetBool("isOpen"); }
    // The sign of the x scale is the facing: 0.8 is the resting pose and -0.8 the mummy turned
    // towards the boy.
    float MummyFacing() const { return level->oldManMummy->transform().localScale.x; }
};

TEST_F(Level2cTest, TheOldManTalksOpensHisCoffinTalksAgainAndAllOfItComesBackAfterADeath) {
    Play("SceneLevel2c", "normal");
    Seconds(1);
    ReachCheckpoint(1);
    // The second pass starts from whatever the death at the end of the first one left behind.
    // Running the same checks again therefore proves that coffin, facing and scenes were all put
    // back.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        EXPECT_FALSE(CoffinOpen());
        EXPECT_FLOAT_EQ(MummyFacing(), 0.8f);
        traces.clear();
        level->SensorCutSceneOldManTriggered();
        EXPECT_FALSE(CanMove());
        ASSERT_TRUE(Until("level2c_oldman", "started", 1, false));
        EXPECT_FLOAT_EQ(MummyFacing(), -0.8f) << "turned towards the boy";
        EXPECT_FALSE(boy->isFacingRight());
        EXPECT_FALSE(CoffinOpen());
        ASSERT_TRUE(Until("level2c_oldman", "completed", 6, true));
        Frames(2, kDt);
        EXPECT_TRUE(CoffinOpen());
        EXPECT_EQ(SoundsPlayed().back(), "sfx_coffin_open");
        // the coffin's 1.2 s and 2 s before the second scene
        Seconds(3);
        // About 3.03 s have passed since the first scene ended, short of the 1.2 + 2 = 3.2 s the
        // second one waits, so only one start may be in the traces.
        EXPECT_EQ(Count("cutscene", "state", "started"), 1);
        ASSERT_TRUE(Until("level2c_oldman2", "completed", 6, true));
        Frames(2, kDt);
        EXPECT_TRUE(CanMove());
        EXPECT_EQ(level->camera->fixedLookAhead, Vector3{});
        // a death: the coffin closes and the mummy turns back, ready to play again
        DieAndRespawn();
        EXPECT_FALSE(CoffinOpen());
    }
}

TEST_F(Level2cTest, SkippingTheFirstSceneGoesOnToTheCoffin) {
    Play("SceneLevel2c", "normal");
    Seconds(1);
    traces.clear();
    level->SensorCutSceneOldManTriggered();
    ASSERT_TRUE(Until("level2c_oldman", "started", 1, false));
    level->cutSceneOldMan->SetSkippable(true);
    EXPECT_TRUE(QAVCutSceneManager::Instance()->CallOnCutSceneStop());
    Frames(2, kDt);
    EXPECT_TRUE(CoffinOpen());
    // Four seconds cover the 3.2 s between the coffin's opening and the second scene.
    EXPECT_TRUE(Until("level2c_oldman2", "started", 4, false)) << "and on to the second scene";
}

TEST_F(Level2cTest, ASpeedRunOnlyOpensTheCoffinAndMeetsNoReaper) {
    Play("SceneLevel2c", "speedrun");
    Seconds(1);
    traces.clear();
    level->SensorCutSceneOldManTriggered();
    level->SensorCutSceneGrimTriggered();
    // Checked with no frame run in between: the boy must never lose control, and the coffin must
    // open within the sensor call itself.
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(CoffinOpen());
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_coffin_open"});
    // Longer than the 3.2 s after which a normal run would start the second scene, so a late start
    // would be caught.
    Seconds(6);
    EXPECT_EQ(Count("cutscene"), 0);
    EXPECT_FALSE(MemoUnlocked("level2c"));
    EXPECT_TRUE(CanMove());
}

TEST_F(Level2cTest, TheReaperComesOncePerSceneLoadEvenAfterADeath) {
    Play("SceneLevel2c", "normal");
    Seconds(1);
    ReachCheckpoint(2);
    traces.clear();
    level->SensorCutSceneGrimTriggered();
    ASSERT_TRUE(Until("level2c_grim", "completed", 8, true));
    Seconds(0.5);
    EXPECT_TRUE(MemoUnlocked("level2c"));
    EXPECT_EQ(Count("monologue", "key", "mark_speechless"), 1);
    EXPECT_TRUE(CanMove());
    DieAndRespawn();
    traces.clear();
    // The death puts the old man's scenes back but not this one, so the same sensor must now start
    // no scene and show no reaper.
    level->SensorCutSceneGrimTriggered();
    Seconds(3);
    EXPECT_EQ(Count("cutscene"), 0);
    EXPECT_EQ(Count("reaper", "state", "shown"), 0);
}

}  // namespace
