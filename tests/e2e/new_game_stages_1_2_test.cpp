// One long replay: a new game from the consent screen and the save selection, through the
// intro, every level of stages 1 and 2 and both stages' results, to the world map. The slot's
// save then holds every level of the two stages beaten, with its time and its deaths.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using replay::Json;
using replay::Names;

constexpr const char* kReplay = "NewGame-stages1-2.input";
constexpr int kFrames = 28000;  // the world map after stage 2's results, and a few seconds on it

const Names kLevels = {"level1a", "level1b", "level1c", "level1d", "level2a", "level2b",
                       "level2c", "level2d", "level2e", "level2f", "level2f2"};
const Names kScenes = {"SceneLevel0",  "SceneLevel1a", "SceneLevel1b", "SceneLevel1c", "SceneLevel1d", "SceneLevel2a",
                       "SceneLevel2b", "SceneLevel2c", "SceneLevel2d", "SceneLevel2e", "SceneLevel2f", "SceneLevel2f2"};

TEST(NewGameStages1And2, PlaysFromTheSaveSelectionToTheMapWithBothStagesBeaten) {
    TempDir dir;
    const replay::Result run = replay::Run(dir.path(), replay::Path(kReplay), "--frames " + std::to_string(kFrames), 1200);
    ASSERT_TRUE(run.ok);

    const Names scenes = replay::AllScenes(run.events);
    EXPECT_EQ(replay::StartingWith(scenes, "SceneLevel"), kScenes) << "each level once, in playing order";
    EXPECT_EQ(replay::Count(run.events, "results"), 2) << "both stages' results";
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "SceneMap");

    const Json slot = replay::ReadSlot(dir.path());
    replay::ExpectBeatenAsFinished(slot, replay::Finishes(run.events), kLevels);
    for (const std::string& id : kLevels) {
        const Json* level = replay::Entry(slot, "levels", id);
        EXPECT_TRUE(level && (*level)["bestPlayTime"].get<double>() > 0) << id;
    }
}

// The long replay is made of the levels' own replays: a level part that differs from its level's
// file was not copied in again after the level's replay changed (scripts/join-replays.py). The
// intro level has no replay of its own.
TEST(NewGameStages1And2, EachLevelPartIsThatLevelsOwnReplay) {
    replay::ExpectLevelPartsAreOwnReplays(kReplay, kScenes, {"SceneLevel0"});
}

}  // namespace
