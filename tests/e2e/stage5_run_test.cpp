// Stage 5 in one replay: on a slot with stages 1 to 4 beaten, from the world map's stage-5 island
// through the fall cinematic, every level of the stage and its results back to the world map. The
// slot's save then holds every level of the stage beaten, with its time and its deaths, and every
// memo and memento the levels hand out.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using replay::Json;
using replay::Names;

constexpr const char* kReplay = "Stage5-fromMap.input";
constexpr int kFrames = 40000;  // the world map after the stage's results, and a moment on it

const Names kLevels = {"level5a", "level5b", "level5c", "level5d", "level5e", "level5f", "level5g"};
const Names kScenes = {"SceneLevel5a", "SceneLevel5b", "SceneLevel5c", "SceneLevel5d",
                       "SceneLevel5e", "SceneLevel5f", "SceneLevel5g"};
const Names kMemos = {"level5a", "level5b", "level5c1", "level5c2", "level5d1", "level5d2", "level5f1", "level5f2"};
const Names kMementos = {"memento5a", "memento5b", "memento5c", "memento5d", "memento5e", "memento5f", "memento5g"};

TEST(Stage5Run, PlaysFromTheMapThroughEveryLevelAndItsResultsBackToTheMap) {
    TempDir dir;
    // stages 1 to 4 beaten, stages 1 to 5 open
    replay::PrepareSlot(dir.path(), replay::BeatenUpTo("level4d", "stage5"));
    const replay::Result run = replay::Run(
        dir.path(), replay::Path(kReplay), "--scene SceneMap --mode normal --slot 0 --frames " + std::to_string(kFrames),
        1200);
    ASSERT_TRUE(run.ok);

    Names want = {"SceneMap", "SceneCinematicVuraviFall"};
    want.insert(want.end(), kScenes.begin(), kScenes.end());
    want.insert(want.end(), {"SceneEnding", "SceneMap"});
    EXPECT_EQ(replay::Scenes(run.events), want)
        << "the cinematic, each level once in the records' order, the results, the map";
    const replay::Events results = replay::Of(run.events, "results");
    for (const Json& e : results) EXPECT_EQ(e["stage"], 4);
    EXPECT_EQ(results.size(), 1u) << "the stage's results";

    const Json slot = replay::ReadSlot(dir.path());
    replay::ExpectBeatenAsFinished(slot, replay::Finishes(run.events), kLevels);
    replay::ExpectUnlocked(slot, "memos", kMemos);
    replay::ExpectUnlocked(slot, "mementos", kMementos);
}

// The long replay is made of the levels' own replays (copied in with scripts/join-replays.py).
TEST(Stage5Run, EachLevelPartIsThatLevelsOwnReplay) { replay::ExpectLevelPartsAreOwnReplays(kReplay, kScenes); }

}  // namespace
