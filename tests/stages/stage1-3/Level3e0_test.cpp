// The exhausted interlude: the level hands over by itself 7 s after its last reset, whatever the
// player presses, and a respawn further on starts no interlude.
#include "gameplay/QAVFinishLevel.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stages/stage1-3/Level3e0.hpp"
#include "tests/stages/stage1-3/Stage3LevelTest.hpp"

namespace {

class Level3e0Test : public Stage3LevelTest<Level3e0> {};

TEST_F(Level3e0Test, TheLevelHandsOverSevenSecondsAfterItsLastResetWhateverIsPressed) {
    Play("SceneLevel3e0", "normal");
    EXPECT_FALSE(boy->spriteRenderer->enabled()) << "the exhausted figure stands in for the boy";
    // a reset 3 s in starts the count again, and only one interlude runs
    Seconds(3);
    level->Reset();
    level->SensorGliderBecomeRigidTriggered();
    Input::SetKey(KeyCode::RightArrow, true);
    Input::TapKey(KeyCode::J);
    Seconds(6.9);
    EXPECT_EQ(Count("level_finished"), 0);
    Seconds(0.2);
    Input::SetKey(KeyCode::RightArrow, false);
    EXPECT_EQ(Count("level_finished"), 1);
    Seconds(2);
    EXPECT_EQ(Count("level_finished"), 1);
}

TEST_F(Level3e0Test, ARespawnPastTheFirstCheckpointStartsNoInterlude) {
    Play("SceneLevel3e0", "normal");
    // the developer key leaves a checkpoint where the boy stands; a death respawns him there
    Input::TapKey(KeyCode::T);
    Frames(2, kDt);
    ASSERT_GT(manager->currentCheckPointIndex(), 0);
    DieAndRespawn();
    traces.clear();
    Seconds(9);
    EXPECT_EQ(Count("level_finished"), 0);
}

}  // namespace
