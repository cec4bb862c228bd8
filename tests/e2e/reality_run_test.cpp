// The long runs from the world map of a completed game: the reality run through every level of the
// six stages without a death to its certificate and the completion, and stage 5's speed run to
// its results; each in one replay whose level parts are the levels' own replays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "state/NrbfString.hpp"
#include "tests/support/ReplayRun.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;
using Names = std::vector<std::string>;

Json ReadSave(const std::string& dir) {
    std::string text;
    EXPECT_TRUE(NrbfString::Unwrap(replay::ReadAll(dir + "/data/vorlanquist_1.dat"), text));
    return Json::parse(text, nullptr, false);
}

// Slot 0 as a completed game leaves it: every level beaten, every stage open, the game completed.
void PrepareCompletedSave(const std::string& dir) {
    ASSERT_EQ(std::system((std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --frames 1" +
                           " --data-dir " + dir + "/data --app-dir " + dir + "/app >/dev/null 2>&1")
                              .c_str()),
              0);
    Json file = ReadSave(dir);
    Json& slot = file["saves"][0];
    for (Json& l : slot["levels"]) {
        l["isBeaten"] = true;
        l["isBeatenWithoutGoldfish"] = true;
    }
    for (Json& s : slot["stages"]) s["isUnlocked"] = true;
    slot["playerData"]["hasCompletedGame"] = true;
    std::ofstream(dir + "/data/vorlanquist_1.dat", std::ios::binary) << NrbfString::Wrap(file.dump());
}

Names Scenes(const std::vector<Json>& events) {
    Names out;
    for (const Json& e : events)
        if (e["event"] == "scene" && std::string(e["name"]).rfind("SceneLoading", 0) != 0) out.push_back(e["name"]);
    return out;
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
    EXPECT_EQ(Scenes(run.events), expected);

    std::string start;
    Names finished, results, deathsIn;
    std::string level = "";
    double levelTime = 0;
    bool successful = false;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "scene") level = e["name"];
        if (ev == "run_start") start = std::string(e["type"]) + " " + std::to_string(int(e["stage"]));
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
    EXPECT_EQ(start, "reality 0");
    EXPECT_EQ(finished, levels);
    EXPECT_EQ(deathsIn, Names{"SceneLevel0"}) << "the intro level's fall into its cinematic, and no other";
    EXPECT_EQ(results, Names{"realityrun"}) << "the stages' results are only passed through";
    EXPECT_TRUE(successful);
    EXPECT_EQ(SpecialRunsTabAtTheEnd(run.events), 1) << "the map again at the special node, on the reality run";

    const Json slot = ReadSave(dir.path())["saves"][0];
    const Json& reality = slot["playerData"]["realityRun"];
    EXPECT_TRUE(reality["isSuccessful"].get<bool>());
    EXPECT_GT(reality["timeStamp"].get<int64_t>(), 0);
    // The run's clock: the levels' time, with the intro level and the moment each level runs on
    // after its finish until its scene changes; nothing of the cinematics and title cards.
    EXPECT_GT(reality["duration"].get<double>(), levelTime);
    EXPECT_LT(reality["duration"].get<double>(), levelTime + 40);
    EXPECT_EQ(reality["lastObstacle"], "");
    bool unlocked = false;
    for (const Json& a : slot["achievements"])
        if (a["id"] == "realityrun") unlocked = a["isUnlocked"].get<bool>();
    EXPECT_TRUE(unlocked);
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
    EXPECT_EQ(Scenes(run.events), expected) << "a speed run plays no cinematic";
    std::string start;
    int cutScenesPlayed = 0, finished = 0, deaths = 0;
    bool newRecord = false;
    for (const Json& e : run.events) {
        if (e["event"] == "run_start") start = std::string(e["type"]) + " " + std::to_string(int(e["stage"]));
        if (e["event"] == "cutscene" && e["state"] == "completed") ++cutScenesPlayed;
        if (e["event"] == "level_finished") ++finished;
        if (e["event"] == "death") ++deaths;
        if (e["event"] == "results") newRecord = e["kind"] == "speedrun" && e["stage"] == 4 && e["newRecord"] == true;
    }
    EXPECT_EQ(start, "speed 4");
    EXPECT_EQ(finished, 7);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(cutScenesPlayed, 0) << "a speed run plays no cut-scene through";
    EXPECT_TRUE(newRecord);
    EXPECT_EQ(SpecialRunsTabAtTheEnd(run.events), 0) << "the map again at the special node, on the speed runs";
    const Json save = ReadSave(dir.path());  // named: a loop over a part of a temporary reads freed memory
    for (const Json& s : save["saves"][0]["stages"])
        if (s["id"] == "stage5") EXPECT_GT(s["speedRunTime"].get<double>(), 60.0) << "the run's time is the best";
}

// The level parts of a long replay in order: each `scene SceneLevel...` line (the intro level has
// no replay of its own) with the lines under it.
struct Part {
    std::string scene;
    bool speedRun;  // marked `# speed run`: it takes the level's speed-run replay
    Names lines;
};

std::vector<Part> LevelParts(const std::string& longReplay) {
    std::vector<Part> parts;
    bool inLevel = false;
    for (const std::string& line : replay::Lines(longReplay)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb, name;
        if (words >> verb >> name && verb == "scene") {
            inLevel = name.rfind("SceneLevel", 0) == 0 && name != "SceneLevel0";
            if (inLevel) parts.push_back({name, line.find("# speed run") != std::string::npos, {}});
            continue;
        }
        if (inLevel) parts.back().lines.push_back(line);
    }
    return parts;
}

TEST(LongRuns, EachLevelPartIsThatLevelsOwnReplayForItsRun) {
    const struct {
        const char* replay;
        size_t levels;
        bool speedRun;
    } cases[] = {
        {"RealityRun.input", 32, false},  // a reality run plays each level as a story run does
        {"Stage5-speedrun.input", 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replay);
        const std::vector<Part> parts = LevelParts(c.replay);
        EXPECT_EQ(parts.size(), c.levels);
        for (const Part& part : parts) {
            SCOPED_TRACE(part.scene);
            EXPECT_EQ(part.speedRun, c.speedRun);
            Names lines = part.lines;
            while (!lines.empty() && lines.back().empty()) lines.pop_back();
            EXPECT_EQ(lines, replay::Lines(part.scene + (part.speedRun ? "-speedrun" : "") + ".input"));
        }
    }
}

}  // namespace
