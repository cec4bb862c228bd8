// The special runs from a save, each in one replay from the world map's special node: stage 3's
// speed run through every level to its results and back to the map, and a reality run that ends
// at its first death in its certificate.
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

namespace {

using Json = nlohmann::json;
using Names = std::vector<std::string>;

Json ReadSave(const std::string& dir) {
    std::string text;
    EXPECT_TRUE(NrbfString::Unwrap(replay::ReadAll(dir + "/data/vorlanquist_1.dat"), text));
    return Json::parse(text, nullptr, false);
}

// Slot 0 gets a new game; `edit` then changes its datum.
void PrepareSave(const std::string& dir, const std::function<void(Json&)>& edit) {
    ASSERT_EQ(std::system((std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --frames 1" +
                           " --data-dir " + dir + "/data --app-dir " + dir + "/app >/dev/null 2>&1")
                              .c_str()),
              0);
    Json file = ReadSave(dir);
    edit(file["saves"][0]);
    std::ofstream(dir + "/data/vorlanquist_1.dat", std::ios::binary) << NrbfString::Wrap(file.dump());
}

Names Scenes(const std::vector<Json>& events) {
    Names out;
    for (const Json& e : events)
        if (e["event"] == "scene" && std::string(e["name"]).rfind("SceneLoading", 0) != 0) out.push_back(e["name"]);
    return out;
}

TEST(SpecialRuns, Stage3sSpeedRunPlaysEveryLevelToItsResultsAndBackToTheMap) {
    TempDir dir;
    PrepareSave(dir.path(), [](Json& slot) {
        for (Json& l : slot["levels"])
            if (std::string id = l["id"]; id >= "level1a" && id <= "level3h") {
                l["isBeaten"] = true;
                l["isBeatenWithoutGoldfish"] = true;
            }
        for (Json& s : slot["stages"]) s["isUnlocked"] = s["id"] <= "stage4";
    });
    const replay::Result run = replay::Run(dir.path(), replay::Path("Stage3-speedrun.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 23400", 600);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(Scenes(run.events),
              (Names{"SceneMap", "ScenePreLevel", "SceneLevel3a", "SceneLevel3b", "SceneLevel3c", "SceneLevel3d",
                     "SceneLevel3e0", "SceneLevel3e", "SceneLevel3f", "SceneLevel3g", "SceneLevel3h",
                     "SceneEndingSpeedRun", "SceneMap"}));
    std::string start;
    int cutScenesPlayed = 0, finished = 0;
    bool newRecord = false;
    for (const Json& e : run.events) {
        if (e["event"] == "run_start") start = std::string(e["type"]) + " " + std::to_string(int(e["stage"]));
        if (e["event"] == "cutscene" && e["state"] == "completed") ++cutScenesPlayed;
        if (e["event"] == "level_finished") ++finished;
        if (e["event"] == "results") newRecord = e["kind"] == "speedrun" && e["stage"] == 2 && e["newRecord"] == true;
    }
    EXPECT_EQ(start, "speed 2");
    EXPECT_EQ(finished, 9);
    EXPECT_EQ(cutScenesPlayed, 0) << "a speed run plays no cut-scene through";
    EXPECT_TRUE(newRecord);
    const Json save = ReadSave(dir.path());
    for (const Json& s : save["saves"][0]["stages"])
        if (s["id"] == "stage3") EXPECT_GT(s["speedRunTime"].get<double>(), 60.0) << "the run's time is the best";
}

// The long replay is made of the levels' own speed-run replays (scripts/join-replays.py).
TEST(SpecialRuns, EachLevelPartOfTheSpeedRunIsThatLevelsSpeedRunReplay) {
    std::map<std::string, std::vector<std::string>> parts;
    std::string scene;
    for (const std::string& line : replay::Lines("Stage3-speedrun.input")) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb, name;
        if (words >> verb >> name && verb == "scene") {
            scene = line.find("# speed run") != std::string::npos ? name : "";
            if (!scene.empty()) parts[scene];
            continue;
        }
        if (!scene.empty()) parts[scene].push_back(line);
    }
    EXPECT_EQ(parts.size(), 9u);
    for (auto& [name, lines] : parts) {
        SCOPED_TRACE(name);
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        EXPECT_EQ(lines, replay::Lines(name + "-speedrun.input"));
    }
}

TEST(SpecialRuns, ARealityRunEndsAtItsFirstDeathInItsCertificate) {
    TempDir dir;
    PrepareSave(dir.path(), [](Json& slot) { slot["playerData"]["hasCompletedGame"] = true; });
    const replay::Result run = replay::Run(dir.path(), replay::Path("RealityRun-death.input"),
                                           "--scene SceneMap --mode normal --slot 0 --frames 4800", 600);
    ASSERT_TRUE(run.ok);
    const Names scenes = Scenes(run.events);
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(Names(scenes.end() - 3, scenes.end()), (Names{"SceneLevel1a", "SceneEndingRealityRun", "SceneMap"}));
    int deaths = 0;
    bool failed = false;
    for (const Json& e : run.events) {
        if (e["event"] == "death") ++deaths;
        if (e["event"] == "results") failed = e["kind"] == "realityrun" && e["successful"] == false;
    }
    EXPECT_EQ(deaths, 2) << "the intro level's fall into its cinematic, then the one that ends the run";
    EXPECT_TRUE(failed);
    const Json reality = ReadSave(dir.path())["saves"][0]["playerData"]["realityRun"];
    EXPECT_EQ(reality["lastLevel"], "level1a");
    EXPECT_EQ(reality["lastObstacle"], "spikes1");
    EXPECT_FALSE(reality["isSuccessful"].get<bool>());
}

}  // namespace
