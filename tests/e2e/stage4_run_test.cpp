// Stage 4 in one replay: on a slot with stages 1 to 3 beaten, from the world map's stage-4 island
// through the title card, every floating level and the stage's results back to the world map. The
// slot's save then holds every level of the stage beaten, with its time, its deaths and what the
// replays collected. And the stage's speed run, from the map's special node on a completed game.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using replay::Json;
using replay::Names;

const Names kLevels = {"level4a", "level4b", "level4c", "level4d"};
const Names kScenes = {"SceneLevel4a", "SceneLevel4b", "SceneLevel4c", "SceneLevel4d"};

// In the language the game starts in and in Chinese, as the whole game's replay plays it.
class Stage4FromMap : public ::testing::TestWithParam<std::string> {};

TEST_P(Stage4FromMap, PlaysFromTheMapThroughEveryLevelAndItsResultsBackToTheMap) {
    TempDir dir;
    replay::PrepareSlot(dir.path(), replay::BeatenUpTo("level3h", "stage4"));
    const std::string language = GetParam().empty() ? "" : " --language " + GetParam();
    const replay::Result run = replay::Run(dir.path(), replay::Path("Stage4-fromMap.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 30400" + language, 1200);
    ASSERT_TRUE(run.ok);

    const replay::Events results = replay::Of(run.events, "results");
    for (const Json& e : results) {
        EXPECT_EQ(e["kind"], "story");
        EXPECT_EQ(e["stage"], 3);
    }
    EXPECT_EQ(replay::Scenes(run.events), replay::FromTheMap(kScenes, "SceneEnding"))
        << "the title card, each level once in playing order, the results";
    EXPECT_EQ(results.size(), 1u);

    const Json slot = replay::ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    replay::ExpectBeatenAsFinished(slot, replay::Finishes(run.events), kLevels);
    replay::ExpectUnlocked(slot, "memos", {"level4d"});
    replay::ExpectUnlocked(slot, "mementos", {"memento4a", "memento4b", "memento4c", "memento4d"});
}

INSTANTIATE_TEST_SUITE_P(Languages, Stage4FromMap, ::testing::Values("", "Chinese"),
                         [](const auto& info) { return info.param.empty() ? std::string("Default") : info.param; });

// The long replay is made of the levels' own replays (copied in with scripts/join-replays.py).
TEST(Stage4Run, EachLevelPartIsThatLevelsOwnReplay) {
    replay::ExpectLevelPartsAreOwnReplays("Stage4-fromMap.input", kScenes);
}

TEST(Stage4Run, TheSpeedRunPlaysEveryLevelToItsResultsAndBackToTheMap) {
    TempDir dir;
    replay::PrepareSlot(dir.path(), [](Json& slot) {
        replay::BeatenUpTo("level6a", "stage6")(slot);
        slot["playerData"]["hasCompletedGame"] = true;
    });
    const replay::Result run = replay::Run(dir.path(), replay::Path("Stage4-speedrun.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 30600", 1200);
    ASSERT_TRUE(run.ok);
    replay::ExpectSpeedRun(run.events, 3, kScenes);
    const Json slot = replay::ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    const Json* stage = replay::Entry(slot, "stages", "stage4");
    EXPECT_GT(stage ? stage->value("speedRunTime", 0.0) : 0.0, 300.0) << "the run's time is the stage's best";
}

// The speed run is made of the levels' own speed-run replays.
TEST(Stage4Run, EachLevelPartOfTheSpeedRunIsThatLevelsSpeedRunReplay) {
    replay::ExpectLevelPartsAreSpeedRunReplays("Stage4-speedrun.input", kScenes);
}

}  // namespace
