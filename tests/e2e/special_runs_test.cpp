// The special runs from a save, each in one replay from the world map's special node: stage 3's
// speed run through every level to its results and back to the map, and a reality run that ends
// at its first death in its certificate.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using replay::Json;
using replay::Names;

const Names kStage3 = {"SceneLevel3a",  "SceneLevel3b", "SceneLevel3c", "SceneLevel3d", "SceneLevel3e0",
                       "SceneLevel3e", "SceneLevel3f", "SceneLevel3g", "SceneLevel3h"};

TEST(SpecialRuns, Stage3sSpeedRunPlaysEveryLevelToItsResultsAndBackToTheMap) {
    TempDir dir;
    replay::PrepareSlot(dir.path(), [](Json& slot) {
        replay::BeatLevels(slot, "level3h", false);
        replay::OpenStages(slot, "stage4");
    });
    const replay::Result run = replay::Run(dir.path(), replay::Path("Stage3-speedrun.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 23400", 600);
    ASSERT_TRUE(run.ok);
    replay::ExpectSpeedRun(run.events, 2, kStage3);
    const Json slot = replay::ReadSlot(dir.path());
    const Json* stage = replay::Entry(slot, "stages", "stage3");
    ASSERT_NE(stage, nullptr);
    EXPECT_GT((*stage)["speedRunTime"].get<double>(), 60.0) << "the run's time is the best";
}

// The long replay is made of the levels' own speed-run replays (scripts/join-replays.py).
TEST(SpecialRuns, EachLevelPartOfTheSpeedRunIsThatLevelsSpeedRunReplay) {
    replay::ExpectLevelPartsAreSpeedRunReplays("Stage3-speedrun.input", kStage3);
}

TEST(SpecialRuns, ARealityRunEndsAtItsFirstDeathInItsCertificate) {
    TempDir dir;
    replay::PrepareSlot(dir.path(), [](Json& slot) { slot["playerData"]["hasCompletedGame"] = true; });
    const replay::Result run = replay::Run(dir.path(), replay::Path("RealityRun-death.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 4800", 600);
    ASSERT_TRUE(run.ok);
    const Names scenes = replay::Scenes(run.events);
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(Names(scenes.end() - 3, scenes.end()), (Names{"SceneLevel1a", "SceneEndingRealityRun", "SceneMap"}));
    EXPECT_EQ(replay::Count(run.events, "death"), 2)
        << "the intro level's fall into its cinematic, then the one that ends the run";
    const Json results = replay::Last(run.events, "results");
    EXPECT_TRUE(results.value("kind", "") == "realityrun" && results.value("successful", true) == false);
    const Json slot = replay::ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    const Json reality = slot["playerData"]["realityRun"];
    EXPECT_EQ(reality["lastLevel"], "level1a");
    EXPECT_EQ(reality["lastObstacle"], "spikes1");
    EXPECT_FALSE(reality["isSuccessful"].get<bool>());
}

}  // namespace
