// The desert gate: the boy gets up once per scene load, the gate's mystic ambience lasts until a
// death, and the reaper's memo comes only outside a speed run.
#include "stages/stage1-3/Level2a.hpp"
#include "story/CharacterGrim.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

using Level2aTest = Stage2LevelTest<Level2a>;

TEST_F(Level2aTest, TheOpeningPlaysOncePerLoadAndTheMonologueOnlyAtTheFirstCheckpoint) {
    Play("SceneLevel2a", "normal");
    // lying, then up, then the monologue and the title
    EXPECT_FALSE(CanMove());
    Seconds(3.5);
    EXPECT_EQ(Count("monologue", "key", "level2a"), 0);
    Seconds(1);
    EXPECT_EQ(Count("monologue", "key", "level2a"), 1);
    EXPECT_FALSE(level->isFirstTimeCutscene);
    EXPECT_TRUE(CanMove());

    struct Case { int checkpoint; int monologues; };
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
        SCOPED_TRACE(c.checkpoint);
        if (c.checkpoint > 0) ReachCheckpoint(c.checkpoint);
        traces.clear();
        DieAndRespawn();
        // no second get-up: he can move at once after the respawn
        EXPECT_TRUE(CanMove());
        EXPECT_EQ(Count("monologue", "key", "level2a"), c.monologues);
    }
}

TEST_F(Level2aTest, ADeathPastTheGateBringsBackTheLevelMusicWithoutRestartingIt) {
    Play("SceneLevel2a", "normal");
    Seconds(5);
    EXPECT_EQ(Music(), "music_stage2");
    ReachCheckpoint(2);
    level->SensorGateTriggered();
    EXPECT_EQ(Music(), "amb_mystic_gate");
    DieAndRespawn();
    EXPECT_EQ(Music(), "music_stage2");
    traces.clear();
    DieAndRespawn();
    EXPECT_EQ(Count("music"), 0) << "the current track is not asked for again";
    level->SensorGateTriggered();
    EXPECT_EQ(Music(), "amb_mystic_gate");
}

TEST_F(Level2aTest, TheReaperLeavesTheMemoOutsideASpeedRunOnly) {
    struct Case { const char* mode; bool scene; };
    // the speed run first: the memo, once unlocked, stays so
    for (Case c : {Case{"speedrun", false}, Case{"normal", true}}) {
        SCOPED_TRACE(c.mode);
        Play("SceneLevel2a", c.mode);
        Seconds(5);
        traces.clear();
        level->SensorCutSceneGrimTriggered();
        EXPECT_EQ(CanMove(), !c.scene);
        // B with no cut-scene would open the journal
        c.scene ? SecondsWithB(6) : Seconds(6);
        EXPECT_EQ(Count("cutscene", "state", "started"), c.scene ? 1 : 0);
        EXPECT_EQ(MemoUnlocked("level2a"), c.scene);
        EXPECT_EQ(Count("monologue", "key", "mark_swt"), c.scene ? 1 : 0);
        EXPECT_TRUE(CanMove());
        EXPECT_FALSE(level->grimReaper->gameObject()->activeSelf()) << "the reaper is gone again";
    }
}

}  // namespace
