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

// Level 5e has no replay yet, nor a part in the long replays: the run is played up to its load.
TEST(LongRuns, TheRealityRunPassesEveryStagesResultsStraightOnWithoutADeath) {
    TempDir dir;
    PrepareCompletedSave(dir.path());
    const replay::Result run = replay::Run(dir.path(), replay::Path("RealityRun.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 150000 "
                                           "--until-scene SceneLevel5e",
                                           900);
    ASSERT_TRUE(run.ok);
    // Each stage's results pass straight on to the next stage's first scene.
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
    AddLevels(expected, {"5a", "5b", "5c", "5d", "5e"}, &levels);
    levels.pop_back();
    EXPECT_EQ(Scenes(run.events), expected);

    std::string start;
    Names finished, results, deathsIn;
    std::string level = "";
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "scene") level = e["name"];
        if (ev == "run_start") start = std::string(e["type"]) + " " + std::to_string(int(e["stage"]));
        if (ev == "death") deathsIn.push_back(level);
        if (ev == "level_finished") {
            finished.push_back(e["level"]);
            EXPECT_EQ(e["deaths"], 0) << e["level"];
        }
        if (ev == "results") results.push_back(e["kind"]);
    }
    EXPECT_EQ(start, "reality 0");
    EXPECT_EQ(finished, levels);
    EXPECT_EQ(deathsIn, Names{"SceneLevel0"}) << "the intro level's fall into its cinematic, and no other";
    EXPECT_EQ(results, Names{}) << "the stages' results are only passed through";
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
        {"RealityRun.input", 31, false},  // a reality run plays each level as a story run does
        {"Stage5-speedrun.input", 6, true},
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
