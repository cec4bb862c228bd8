// Stage 4 in one replay: on a slot with stages 1 to 3 beaten, from the world map's stage-4 island
// through the title card, every floating level and the stage's results back to the world map. The
// slot's save then holds every level of the stage beaten, with its time, its deaths and what the
// replays collected. And the stage's speed run, from the map's special node on a completed game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "state/NrbfString.hpp"
#include "tests/support/ReplayRun.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;
using Names = std::vector<std::string>;

const Names kLevels = {"level4a", "level4b", "level4c", "level4d"};
const Names kScenes = {"SceneLevel4a", "SceneLevel4b", "SceneLevel4c", "SceneLevel4d"};

Json ReadSlot(const std::string& dir) {
    std::string text, error;
    EXPECT_TRUE(NrbfString::Unwrap(replay::ReadAll(dir + "/data/vorlanquist_1.dat"), text, &error)) << error;
    const Json file = Json::parse(text, nullptr, false);
    return file.is_object() ? file["saves"][0] : Json();
}

// Slot 0 gets a new game; `edit` then changes its datum.
void PrepareSave(const std::string& dir, const std::function<void(Json&)>& edit) {
    ASSERT_EQ(std::system((std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --frames 1" +
                           " --data-dir " + dir + "/data --app-dir " + dir + "/app >/dev/null 2>&1")
                              .c_str()),
              0);
    const std::string path = dir + "/data/vorlanquist_1.dat";
    std::string text;
    ASSERT_TRUE(NrbfString::Unwrap(replay::ReadAll(path), text));
    Json file = Json::parse(text);
    edit(file["saves"][0]);
    std::ofstream(path, std::ios::binary) << NrbfString::Wrap(file.dump());
}

// Every level up to `last` beaten, every stage up to `lastStage` open.
std::function<void(Json&)> BeatenUpTo(const std::string& last, const std::string& lastStage) {
    return [=](Json& slot) {
        for (Json& l : slot["levels"])
            if (std::string id = l["id"]; id >= "level1a" && id <= last) {
                l["isBeaten"] = true;
                l["isBeatenWithoutGoldfish"] = true;
                l["bestPlayTime"] = 61.5;
                l["totalPlayTime"] = 200.0;
            }
        for (Json& s : slot["stages"]) s["isUnlocked"] = s["id"] <= lastStage;
    };
}

bool Unlocked(const Json& slot, const char* list, const std::string& id) {
    for (const Json& item : slot[list])
        if (item["id"] == id) return item["isUnlocked"].get<bool>();
    return false;
}

Names Scenes(const std::vector<Json>& events) {
    Names out;
    for (const Json& e : events)
        if (e["event"] == "scene" && std::string(e["name"]).rfind("SceneLoading", 0) != 0) out.push_back(e["name"]);
    return out;
}

// The parts of a long replay that are copies of a level's replay: scene name to lines.
std::map<std::string, Names> LevelParts(const std::string& replayName, const std::string& mark) {
    std::map<std::string, Names> parts;
    std::string scene;
    for (const std::string& line : replay::Lines(replayName)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb, name;
        if (words >> verb >> name && verb == "scene") {
            const bool copied = mark.empty() ? line.find('#') == std::string::npos : line.find(mark) != std::string::npos;
            scene = name.rfind("SceneLevel", 0) == 0 && copied ? name : "";
            if (!scene.empty()) parts[scene];
            continue;
        }
        if (!scene.empty()) parts[scene].push_back(line);
    }
    for (auto& [name, lines] : parts)
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return parts;
}

// In the language the game starts in and in Chinese, as the whole game's replay plays it.
class Stage4FromMap : public ::testing::TestWithParam<std::string> {};

TEST_P(Stage4FromMap, PlaysFromTheMapThroughEveryLevelAndItsResultsBackToTheMap) {
    TempDir dir;
    PrepareSave(dir.path(), BeatenUpTo("level3h", "stage4"));
    const std::string language = GetParam().empty() ? "" : " --language " + GetParam();
    const replay::Result run = replay::Run(dir.path(), replay::Path("Stage4-fromMap.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 30400" + language, 1200);
    ASSERT_TRUE(run.ok);

    std::map<std::string, int> deaths;
    std::map<std::string, double> times;
    int results = 0;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "level_finished") {
            deaths[e["level"]] = e["deaths"];
            times[e["level"]] = e["time"];
        }
        if (ev == "results") {
            ++results;
            EXPECT_EQ(e["kind"], "story");
            EXPECT_EQ(e["stage"], 3);
        }
    }
    Names want = {"SceneMap", "ScenePreLevel"};
    want.insert(want.end(), kScenes.begin(), kScenes.end());
    want.insert(want.end(), {"SceneEnding", "SceneMap"});
    EXPECT_EQ(Scenes(run.events), want) << "the title card, each level once in playing order, the results";
    EXPECT_EQ(results, 1);

    const Json slot = ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    for (const std::string& id : kLevels) {
        SCOPED_TRACE(id);
        const Json* level = nullptr;
        for (const Json& l : slot["levels"])
            if (l["id"] == id) level = &l;
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE((*level)["isBeaten"].get<bool>());
        ASSERT_TRUE(times.count(id)) << "finished in the run";
        EXPECT_NEAR((*level)["bestPlayTime"].get<double>(), times[id], 1e-3);
        EXPECT_EQ((*level)["totalDeaths"].get<int>(), deaths[id]);
    }
    EXPECT_TRUE(Unlocked(slot, "memos", "level4d"));
    for (const char* m : {"memento4a", "memento4b", "memento4c", "memento4d"})
        EXPECT_TRUE(Unlocked(slot, "mementos", m)) << m;
}

INSTANTIATE_TEST_SUITE_P(Languages, Stage4FromMap, ::testing::Values("", "Chinese"),
                         [](const auto& info) { return info.param.empty() ? std::string("Default") : info.param; });

// The long replay is made of the levels' own replays (copied in with scripts/join-replays.py).
TEST(Stage4Run, EachLevelPartIsThatLevelsOwnReplay) {
    const auto parts = LevelParts("Stage4-fromMap.input", "");
    EXPECT_EQ(parts.size(), kScenes.size());
    for (const auto& [name, lines] : parts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lines, replay::Lines(name + ".input"));
    }
}

TEST(Stage4Run, TheSpeedRunPlaysEveryLevelToItsResultsAndBackToTheMap) {
    TempDir dir;
    PrepareSave(dir.path(), [](Json& slot) {
        BeatenUpTo("level6a", "stage6")(slot);
        slot["playerData"]["hasCompletedGame"] = true;
    });
    const replay::Result run = replay::Run(dir.path(), replay::Path("Stage4-speedrun.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 30600", 1200);
    ASSERT_TRUE(run.ok);
    Names want = {"SceneMap", "ScenePreLevel"};
    want.insert(want.end(), kScenes.begin(), kScenes.end());
    want.insert(want.end(), {"SceneEndingSpeedRun", "SceneMap"});
    EXPECT_EQ(Scenes(run.events), want);
    std::string start;
    int cutScenesPlayed = 0, finished = 0;
    bool newRecord = false;
    for (const Json& e : run.events) {
        if (e["event"] == "run_start") start = std::string(e["type"]) + " " + std::to_string(int(e["stage"]));
        if (e["event"] == "cutscene" && e["state"] == "completed") ++cutScenesPlayed;
        if (e["event"] == "level_finished") ++finished;
        if (e["event"] == "results") newRecord = e["kind"] == "speedrun" && e["stage"] == 3 && e["newRecord"] == true;
    }
    EXPECT_EQ(start, "speed 3");
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(cutScenesPlayed, 0) << "a speed run plays no cut-scene through";
    EXPECT_TRUE(newRecord);
    const Json slot = ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    double best = 0;
    for (const Json& s : slot["stages"])
        if (s["id"] == "stage4") best = s["speedRunTime"];
    EXPECT_GT(best, 300.0) << "the run's time is the stage's best";
}

// The speed run is made of the levels' own speed-run replays.
TEST(Stage4Run, EachLevelPartOfTheSpeedRunIsThatLevelsSpeedRunReplay) {
    const auto parts = LevelParts("Stage4-speedrun.input", "# speed run");
    EXPECT_EQ(parts.size(), kScenes.size());
    for (const auto& [name, lines] : parts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lines, replay::Lines(name + "-speedrun.input"));
    }
}

}  // namespace
