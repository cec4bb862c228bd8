// The jungle's edge: each Jite scene frames the boy ahead, stops him until it is over and gives
// him back a camera at rest; a speed run plays neither.
#include "gameplay/QAVCameraController.hpp"
#include "stages/stage1-3/Level3a.hpp"
#include "tests/stages/stage1-3/Stage3LevelTest.hpp"

namespace {

// Calls each Jite sensor directly and checks the stages by time: the boy stopped at once, the
// exclamation mark, the scene about 0.8 s after the sensor, and control given back within two
// frames of its completion. The second test puts a death in the middle of that sequence. Play must
// come first, since the tests work on the level it loads.
class Level3aTest : public Stage3LevelTest<Level3a> {};

TEST_F(Level3aTest, EachJiteSceneFramesTheBoyAheadAndLeavesTheCameraAtRest) {
    Play("SceneLevel3a", "normal");
    Seconds(1);
    // The lambdas capture nothing, so they convert to plain function pointers and the table can
    // name a sensor per case.
    struct Case {
        const char* id;
        void (*sensor)(Level3a&);
        Vector3 lookAhead;
    };
    const Case cases[] = {
        {"level3a_jite", [](Level3a& l) { l.SensorCutsceneJiteTriggered(); }, {6, 3, 0}},
        {"level3a_jite2", [](Level3a& l) { l.SensorCutsceneJite2Triggered(); }, {4, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each case, or the first scene's exclamation mark and start would be counted
        // in the second.
        traces.clear();
        c.sensor(*level);
        EXPECT_FALSE(CanMove());
        Frames(2, kDt);
        EXPECT_EQ(level->camera->fixedLookAhead, c.lookAhead);
        EXPECT_TRUE(level->camera->isCinematicMode);
        Seconds(0.7);
        EXPECT_EQ(Count("monologue", "key", "mark_exclamation"), 1);
        EXPECT_EQ(Count("cutscene", "state", "started"), 0) << "0.8 s before the scene";
        ASSERT_TRUE(Until(c.id, "started", 0.3, false));
        ASSERT_TRUE(Until(c.id, "completed", 8, true));
        Frames(2, kDt);
        EXPECT_EQ(level->camera->fixedLookAhead, Vector3{});
        EXPECT_FALSE(level->camera->isCinematicMode);
        EXPECT_TRUE(boy->isIdleTimeoutEnabled());
        EXPECT_TRUE(CanMove());
    }
}

TEST_F(Level3aTest, ADeathDoesNotStopAJiteScene) {
    Play("SceneLevel3a", "narrative");
    Seconds(1);
    level->SensorCutsceneJiteTriggered();
    ASSERT_TRUE(Until("level3a_jite", "started", 2, false));
    // a narrative run restarts at once
    manager->KillPlayer(nullptr);
    // Lets the immediate restart happen while the conversation is still open, so the completion
    // below comes after the respawn.
    Seconds(0.5);
    EXPECT_TRUE(Until("level3a_jite", "completed", 8, true));
    Frames(2, kDt);
    EXPECT_EQ(level->camera->fixedLookAhead, Vector3{});
    EXPECT_TRUE(CanMove());
}

}  // namespace
