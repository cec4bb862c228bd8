// The long runs from the world map of a completed game: the reality run through every level of the
// six stages without a death to its certificate and the completion, and stage 5's speed run to
// its results; each in one replay whose level parts are the levels' own replays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using replay::Json;
using replay::Names;

// Slot 0 as a completed game leaves it: every level beaten, every stage open, the game completed.
void PrepareCompletedSave(const std::string& dir) {
    replay::PrepareSlot(dir, [](Json& slot) {
        replay::BeatLevels(slot, "");
        replay::OpenStages(slot, "stage6");
        slot["playerData"]["hasCompletedGame"] = true;
    });
}

// The tab the special-runs screen last shows once the world map is back at the end; -1 for none.
int SpecialRunsTabAtTheEnd(const std::vector<Json>& events) {
    int tab = -1;
    for (const Json& e : events) {
        if (e["event"] == "scene" && e["name"] == "SceneMap") tab = -1;
        if (e["event"] == "tab" && e["screen"] == "ScreenSpecialRun") tab = e["panel"];
    }
    return tab;
}

// Each level's scene, and its id in `ids`.
void AddLevels(Names& scenes, const Names& levels, Names* ids = nullptr) {
    for (const std::string& level : levels) {
        scenes.push_back("SceneLevel" + level);
        if (ids) ids->push_back("level" + level);
    }
}

const Names kStage1{"1a", "1b", "1c", "1d"}, kStage2{"2a", "2b", "2c", "2d", "2e", "2f", "2f2"},
    kStage3{"3a", "3b", "3c", "3d", "3e0", "3e", "3f", "3g", "3h"}, kStage4{"4a", "4b", "4c", "4d"},
    kStage5{"5a", "5b", "5c", "5d", "5e", "5f", "5g"};

TEST(LongRuns, TheRealityRunThroughEveryLevelWithoutADeathEndsInItsCertificateAndTheCompletion) {
    TempDir dir;
    PrepareCompletedSave(dir.path());
    const replay::Result run = replay::Run(dir.path(), replay::Path("RealityRun.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 150000", 900);
    ASSERT_TRUE(run.ok);
    // Each stage's results pass straight on to the next stage's first scene; no credits.
    Names expected{"SceneMap", "SceneCinematicDrowning1", "SceneLevel0", "SceneCinematicIntro", "SceneStoryIntro",
                   "SceneCinematicLift", "ScenePreLevel"},
        levels;
    AddLevels(expected, kStage1, &levels);
    expected.insert(expected.end(), {"SceneEnding", "SceneCinematicDrowning2"});
    AddLevels(expected, kStage2, &levels);
    expected.insert(expected.end(), {"SceneEnding", "SceneCinematicDrowning3"});
    AddLevels(expected, kStage3, &levels);
    expected.insert(expected.end(), {"SceneEnding", "ScenePreLevel"});
    AddLevels(expected, kStage4, &levels);
    expected.insert(expected.end(), {"SceneEnding", "SceneCinematicVuraviFall"});
    AddLevels(expected, kStage5, &levels);
    expected.insert(expected.end(), {"SceneEnding", "ScenePreLevel", "SceneCinematicInTheEnd"});
    AddLevels(expected, {"6a"}, &levels);
    expected.insert(expected.end(),
                    {"SceneEndingEnding", "SceneEndingRealityRun", "SceneAllGameEnding", "SceneMap"});
    EXPECT_EQ(replay::Scenes(run.events), expected);

    Names finished, results, deathsIn;
    std::string level = "";
    double levelTime = 0;
    bool successful = false;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "scene") level = e["name"];
        if (ev == "death") deathsIn.push_back(level);
        if (ev == "level_finished") {
            finished.push_back(e["level"]);
            levelTime += e["time"].get<double>();
            EXPECT_EQ(e["deaths"], 0) << e["level"];
        }
        if (ev == "results") {
            results.push_back(e["kind"]);
            successful = e["successful"] == true;
        }
    }
    EXPECT_EQ(replay::RunStart(run.events), "reality 0");
    EXPECT_EQ(finished, levels);
    EXPECT_EQ(deathsIn, Names{"SceneLevel0"}) << "the intro level's fall into its cinematic, and no other";
    EXPECT_EQ(results, Names{"realityrun"}) << "the stages' results are only passed through";
    EXPECT_TRUE(successful);
    EXPECT_EQ(SpecialRunsTabAtTheEnd(run.events), 1) << "the map again at the special node, on the reality run";

    const Json slot = replay::ReadSlot(dir.path());
    const Json& reality = slot["playerData"]["realityRun"];
    EXPECT_TRUE(reality["isSuccessful"].get<bool>());
    EXPECT_GT(reality["timeStamp"].get<int64_t>(), 0);
    // The run's clock: the levels' time, with the intro level and the moment each level runs on
    // after its finish until its scene changes; nothing of the cinematics and title cards.
    EXPECT_GT(reality["duration"].get<double>(), levelTime);
    EXPECT_LT(reality["duration"].get<double>(), levelTime + 40);
    EXPECT_EQ(reality["lastObstacle"], "");
    replay::ExpectUnlocked(slot, "achievements", {"realityrun"});
}

TEST(LongRuns, Stage5sSpeedRunPlaysEveryLevelToItsResultsAndBackToTheMap) {
    TempDir dir;
    PrepareCompletedSave(dir.path());
    const replay::Result run = replay::Run(dir.path(), replay::Path("Stage5-speedrun.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 60000", 600);
    ASSERT_TRUE(run.ok);
    Names expected{"SceneMap", "ScenePreLevel"};
    AddLevels(expected, kStage5);
    expected.insert(expected.end(), {"SceneEndingSpeedRun", "SceneMap"});
    EXPECT_EQ(replay::Scenes(run.events), expected) << "a speed run plays no cinematic";
    EXPECT_EQ(replay::RunStart(run.events), "speed 4");
    EXPECT_EQ(replay::Count(run.events, "level_finished"), 7);
    EXPECT_EQ(replay::Count(run.events, "death"), 0);
    EXPECT_EQ(replay::Count(run.events, "cutscene", {{"state", "completed"}}), 0) << "a speed run plays no cut-scene through";
    EXPECT_EQ(replay::Count(run.events, "results", {{"kind", "speedrun"}, {"stage", 4}, {"newRecord", true}}), 1);
    EXPECT_EQ(SpecialRunsTabAtTheEnd(run.events), 0) << "the map again at the special node, on the speed runs";
    const Json slot = replay::ReadSlot(dir.path());
    const Json* stage = replay::Entry(slot, "stages", "stage5");
    ASSERT_NE(stage, nullptr);
    EXPECT_GT((*stage)["speedRunTime"].get<double>(), 60.0) << "the run's time is the best";
}

// Each level part is that level's own replay for its run: the normal one in a reality run, which
// plays each level as a story run does, and the speed-run one in a speed run.
TEST(LongRuns, EachLevelPartIsThatLevelsOwnReplayForItsRun) {
    Names reality{"SceneLevel0"};
    for (const Names* stage : {&kStage1, &kStage2, &kStage3, &kStage4, &kStage5}) AddLevels(reality, *stage);
    AddLevels(reality, {"6a"});
    replay::ExpectLevelPartsAreOwnReplays("RealityRun.input", reality, {"SceneLevel0"});
    for (const replay::Part& p : replay::LevelParts("RealityRun.input")) EXPECT_FALSE(p.speedRun) << p.scene;

    Names speedRun;
    AddLevels(speedRun, kStage5);
    replay::ExpectLevelPartsAreSpeedRunReplays("Stage5-speedrun.input", speedRun);
}

}  // namespace
