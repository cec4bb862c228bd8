// Stage 5 in one replay: on a slot with stages 1 to 4 beaten, from the world map's stage-5 island
// through the fall cinematic, every level of the stage and its results back to the world map. The
// slot's save then holds every level of the stage beaten, with its time and its deaths, and every
// memo and memento the levels hand out.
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
using Names = std::vector<std::string>;

constexpr const char* kReplay = "Stage5-fromMap.input";
constexpr int kFrames = 40000;  // the world map after the stage's results, and a moment on it

const Names kLevels = {"level5a", "level5b", "level5c", "level5d", "level5e", "level5f", "level5g"};
const Names kMemos = {"level5a", "level5b", "level5c1", "level5c2", "level5d1", "level5d2", "level5f1", "level5f2"};
const Names kMementos = {"memento5a", "memento5b", "memento5c", "memento5d", "memento5e", "memento5f", "memento5g"};

Json ReadSave(const std::string& dir) {
    std::string text;
    EXPECT_TRUE(NrbfString::Unwrap(replay::ReadAll(dir + "/data/vorlanquist_1.dat"), text));
    return Json::parse(text, nullptr, false);
}

// Slot 0 gets a new game, then stages 1 to 4 are beaten and stages 1 to 5 opened.
void PrepareSave(const std::string& dir) {
    const std::string common = " --data-dir " + dir + "/data --app-dir " + dir + "/app";
    ASSERT_EQ(std::system((std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --frames 1" +
                           common + " >/dev/null 2>&1")
                              .c_str()),
              0);
    Json file = ReadSave(dir);
    Json& slot = file["saves"][0];
    for (Json& l : slot["levels"])
        if (std::string id = l["id"]; id >= "level1a" && id <= "level4d") {
            l["isBeaten"] = true;
            l["isBeatenWithoutGoldfish"] = true;
            l["bestPlayTime"] = 61.5;
            l["totalPlayTime"] = 200.0;
        }
    for (Json& s : slot["stages"])
        if (std::string id = s["id"]; id >= "stage1" && id <= "stage5") s["isUnlocked"] = true;
    std::ofstream(dir + "/data/vorlanquist_1.dat", std::ios::binary) << NrbfString::Wrap(file.dump());
}

bool Unlocked(const Json& slot, const char* list, const std::string& id) {
    for (const Json& item : slot[list])
        if (item["id"] == id) return item["isUnlocked"].get<bool>();
    return false;
}

TEST(Stage5Run, PlaysFromTheMapThroughEveryLevelAndItsResultsBackToTheMap) {
    TempDir dir;
    PrepareSave(dir.path());
    const replay::Result run = replay::Run(
        dir.path(), replay::Path(kReplay), "--scene SceneMap --mode normal --slot 0 --frames " + std::to_string(kFrames),
        1200);
    ASSERT_TRUE(run.ok);

    Names scenes;
    std::map<std::string, int> deaths;
    std::map<std::string, double> times;
    int results = 0;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "scene" && std::string(e["name"]).rfind("SceneLoading", 0) != 0) scenes.push_back(e["name"]);
        if (ev == "level_finished") {
            deaths[e["level"]] = e["deaths"];
            times[e["level"]] = e["time"];
        }
        if (ev == "results") {
            ++results;
            EXPECT_EQ(e["stage"], 4);
        }
    }
    EXPECT_EQ(scenes, (Names{"SceneMap", "SceneCinematicVuraviFall", "SceneLevel5a", "SceneLevel5b", "SceneLevel5c",
                             "SceneLevel5d", "SceneLevel5e", "SceneLevel5f", "SceneLevel5g", "SceneEnding", "SceneMap"}))
        << "the cinematic, each level once in the records' order, the results, the map";
    EXPECT_EQ(results, 1) << "the stage's results";

    const Json slot = ReadSave(dir.path())["saves"][0];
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
    for (const std::string& m : kMemos) EXPECT_TRUE(Unlocked(slot, "memos", m)) << m;
    for (const std::string& m : kMementos) EXPECT_TRUE(Unlocked(slot, "mementos", m)) << m;
}

// The long replay is made of the levels' own replays (copied in with scripts/join-replays.py).
TEST(Stage5Run, EachLevelPartIsThatLevelsOwnReplay) {
    std::map<std::string, Names> parts;
    std::string scene;
    for (const std::string& line : replay::Lines(kReplay)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb, name;
        if (words >> verb >> name && verb == "scene") {
            scene = name.rfind("SceneLevel", 0) == 0 ? name : "";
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
