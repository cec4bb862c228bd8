// Stage 3 in one replay: on a slot with stages 1 and 2 beaten, from the world map's stage-3
// island through every level of the stage and its results back to the world map. The slot's save
// then holds every level of the stage beaten, with its time and its deaths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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

constexpr const char* kReplay = "Stage3-fromMap.input";
constexpr int kFrames = 30000;  // the world map after the stage's results, and a moment on it

const std::vector<std::string> kLevels = {"level3a", "level3b", "level3c",  "level3d", "level3e0",
                                          "level3e", "level3f", "level3g", "level3h"};

// Slot 0 gets a new game, then stages 1 and 2 are beaten and stage 3 opened.
void PrepareSave(const std::string& dir) {
    const std::string common = " --data-dir " + dir + "/data --app-dir " + dir + "/app";
    ASSERT_EQ(std::system((std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --frames 1" +
                           common + " >/dev/null 2>&1")
                              .c_str()),
              0);
    const std::string path = dir + "/data/vorlanquist_1.dat";
    std::string text;
    ASSERT_TRUE(NrbfString::Unwrap(replay::ReadAll(path), text));
    Json file = Json::parse(text);
    Json& slot = file["saves"][0];
    for (Json& l : slot["levels"])
        if (std::string id = l["id"]; id >= "level1a" && id <= "level2f2") {
            l["isBeaten"] = true;
            l["isBeatenWithoutGoldfish"] = true;
            l["bestPlayTime"] = 61.5;
            l["totalPlayTime"] = 200.0;
        }
    for (Json& s : slot["stages"])
        if (s["id"] == "stage1" || s["id"] == "stage2" || s["id"] == "stage3") s["isUnlocked"] = true;
    std::ofstream(path, std::ios::binary) << NrbfString::Wrap(file.dump());
}

TEST(Stage3Run, PlaysFromTheMapThroughEveryLevelAndItsResultsBackToTheMap) {
    TempDir dir;
    PrepareSave(dir.path());
    const replay::Result run = replay::Run(dir.path(), replay::Path(kReplay),
                                           "--scene SceneMap --mode normal --slot 0 --frames " +
                                               std::to_string(kFrames),
                                           1200);
    ASSERT_TRUE(run.ok);

    std::vector<std::string> scenes;
    std::map<std::string, int> deaths;
    std::map<std::string, double> times;
    int results = 0;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "scene") scenes.push_back(e["name"]);
        if (ev == "level_finished") {
            deaths[e["level"]] = e["deaths"];
            times[e["level"]] = e["time"];
        }
        if (ev == "results") ++results;
    }
    std::vector<std::string> played;
    for (const std::string& s : scenes)
        if (s.rfind("SceneLevel", 0) == 0) played.push_back(s);
    EXPECT_EQ(played, (std::vector<std::string>{"SceneLevel3a", "SceneLevel3b", "SceneLevel3c", "SceneLevel3d",
                                                "SceneLevel3e0", "SceneLevel3e", "SceneLevel3f", "SceneLevel3g",
                                                "SceneLevel3h"}))
        << "each level once, in playing order";
    EXPECT_EQ(results, 1) << "the stage's results";
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "SceneMap");
    EXPECT_EQ(scenes.back(), "SceneMap");

    std::string text, error;
    ASSERT_TRUE(NrbfString::Unwrap(replay::ReadAll(dir.path() + "/data/vorlanquist_1.dat"), text, &error)) << error;
    const Json slot = Json::parse(text)["saves"][0];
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
}

// The long replay is made of the levels' own replays (copied in with scripts/join-replays.py).
TEST(Stage3Run, EachLevelPartIsThatLevelsOwnReplay) {
    std::map<std::string, std::vector<std::string>> parts;
    std::string scene;
    for (const std::string& line : replay::Lines(kReplay)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb, name;
        if (words >> verb >> name && verb == "scene") {
            scene = name.rfind("SceneLevel", 0) == 0 && line.find("# own part") == std::string::npos ? name : "";
            if (!scene.empty()) parts[scene];
            continue;
        }
        if (!scene.empty()) parts[scene].push_back(line);
    }
    EXPECT_EQ(parts.size(), kLevels.size());
    for (auto& [name, lines] : parts) {
        SCOPED_TRACE(name);
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        EXPECT_EQ(lines, replay::Lines(name + ".input"));
    }
}

}  // namespace
