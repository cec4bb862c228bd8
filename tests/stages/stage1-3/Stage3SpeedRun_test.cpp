// Stage 3 in a speed run: every cut-scene sensor of its glider and conversation levels leaves
// the boy in control, starts no cut-scene and leaves the level's memo locked.
#include <string>
#include <vector>

#include "gameplay/Level.hpp"
#include "tests/stages/stage1-3/Stage3LevelTest.hpp"

namespace {

struct SpeedRunCase {
    const char* scene;
    std::vector<const char*> sensors;
    const char* memo;  // "" for none
};

class Stage3SpeedRun : public Stage3LevelTest<Level>, public ::testing::WithParamInterface<SpeedRunCase> {};

TEST_P(Stage3SpeedRun, CutSceneSensorsLeaveTheBoyInControlAndTheMemoLocked) {
    const SpeedRunCase& c = GetParam();
    Play(c.scene, "speedrun");
    Seconds(6);  // past any opening
    traces.clear();
    for (const char* handler : c.sensors) {
        SCOPED_TRACE(handler);
        level->gameObject()->SendMessage(handler, {}, true);
        Seconds(3);
        EXPECT_TRUE(CanMove());
    }
    EXPECT_EQ(Count("cutscene"), 0);
    EXPECT_EQ(Count("reaper", "state", "shown"), 0);
    if (*c.memo) { EXPECT_FALSE(MemoUnlocked(c.memo)); }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Stage3SpeedRun,
    ::testing::Values(SpeedRunCase{"SceneLevel3a", {"SensorCutsceneJiteTriggered", "SensorCutsceneJite2Triggered"}, ""},
                      SpeedRunCase{"SceneLevel3b", {"SensorCutsceneGrimTriggered"}, "level3b"},
                      SpeedRunCase{"SceneLevel3e", {"SensorCutsceneGrimTriggered"}, "level3e"},
                      SpeedRunCase{"SceneLevel3f", {"SensorCutsceneJiteTriggered"}, ""}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
