// Stage 3 in one replay: on a slot with stages 1 and 2 beaten, from the world map's stage-3
// island through every level of the stage and its results back to the world map. The slot's save
// then holds every level of the stage beaten, with its time and its deaths.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using replay::Names;

constexpr const char* kReplay = "Stage3-fromMap.input";
constexpr int kFrames = 30000;  // the world map after the stage's results, and a moment on it

const Names kLevels = {"level3a", "level3b", "level3c", "level3d", "level3e0",
                       "level3e", "level3f", "level3g", "level3h"};
const Names kScenes = {"SceneLevel3a",  "SceneLevel3b", "SceneLevel3c", "SceneLevel3d", "SceneLevel3e0",
                       "SceneLevel3e", "SceneLevel3f", "SceneLevel3g", "SceneLevel3h"};

TEST(Stage3Run, PlaysFromTheMapThroughEveryLevelAndItsResultsBackToTheMap) {
    TempDir dir;
    // stages 1 and 2 beaten, stage 3 open
    replay::PrepareSlot(dir.path(), replay::BeatenUpTo("level2f2", "stage3"));
    const replay::Result run = replay::Run(dir.path(), replay::Path(kReplay),
                                           "--scene SceneMap --mode normal --slot 0 --frames " +
                                               std::to_string(kFrames),
                                           1200);
    ASSERT_TRUE(run.ok);

    const Names scenes = replay::AllScenes(run.events);
    EXPECT_EQ(replay::StartingWith(scenes, "SceneLevel"), kScenes) << "each level once, in playing order";
    EXPECT_EQ(replay::Count(run.events, "results"), 1) << "the stage's results";
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "SceneMap");
    EXPECT_EQ(scenes.back(), "SceneMap");

    const replay::Json slot = replay::ReadSlot(dir.path());
    replay::ExpectBeatenAsFinished(slot, replay::Finishes(run.events), kLevels);
}

// The long replay is made of the levels' own replays (copied in with scripts/join-replays.py).
TEST(Stage3Run, EachLevelPartIsThatLevelsOwnReplay) { replay::ExpectLevelPartsAreOwnReplays(kReplay, kScenes); }

}  // namespace
