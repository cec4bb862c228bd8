// One long replay: a new game from the consent screen and the save selection, through the
// intro, every level of stages 1 and 2 and both stages' results, to the world map. The slot's
// save then holds every level of the two stages beaten, with its time and its deaths.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <sstream>

#include "state/NrbfString.hpp"
#include "tests/support/ReplayRun.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

constexpr int kFrames = 28000;  // the world map after stage 2's results, and a few seconds on it

const std::vector<std::string> kLevels = {"level1a", "level1b", "level1c", "level1d", "level2a", "level2b",
                                          "level2c", "level2d", "level2e", "level2f", "level2f2"};

TEST(NewGameStages1And2, PlaysFromTheSaveSelectionToTheMapWithBothStagesBeaten) {
    TempDir dir;
    const replay::Result run =
        replay::Run(dir.path(), replay::Path("NewGame-stages1-2.input"), "--frames " + std::to_string(kFrames), 1200);
    ASSERT_TRUE(run.ok);

    std::vector<std::string> scenes;
    std::map<std::string, int> deaths;  // per level, as it finished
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
    const std::vector<std::string> expected = {"SceneLevel0",  "SceneLevel1a", "SceneLevel1b", "SceneLevel1c",
                                               "SceneLevel1d", "SceneLevel2a", "SceneLevel2b", "SceneLevel2c",
                                               "SceneLevel2d", "SceneLevel2e", "SceneLevel2f", "SceneLevel2f2"};
    EXPECT_EQ(played, expected) << "each level once, in playing order";
    EXPECT_EQ(results, 2) << "both stages' results";
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "SceneMap");

    std::ifstream save(dir.path() + "/data/vorlanquist_1.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    std::string text, error;
    ASSERT_TRUE(NrbfString::Unwrap(bytes, text, &error)) << error;
    const Json slot = Json::parse(text)["saves"][0];
    for (const std::string& id : kLevels) {
        SCOPED_TRACE(id);
        const Json* level = nullptr;
        for (const Json& l : slot["levels"])
            if (l["id"] == id) level = &l;
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE((*level)["isBeaten"].get<bool>());
        ASSERT_TRUE(times.count(id)) << "finished in the run";
        EXPECT_GT((*level)["bestPlayTime"].get<double>(), 0);
        EXPECT_NEAR((*level)["bestPlayTime"].get<double>(), times[id], 1e-3);
        EXPECT_EQ((*level)["totalDeaths"].get<int>(), deaths[id]);
    }
}

// The long replay is made of the levels' own replays: a level part that differs from its level's
// file was not copied in again after the level's replay changed (scripts/join-replays.py).
TEST(NewGameStages1And2, EachLevelPartIsThatLevelsOwnReplay) {
    std::map<std::string, std::vector<std::string>> parts;
    std::string scene;
    bool own = false;
    int levels = 0;
    for (const std::string& line : replay::Lines("NewGame-stages1-2.input")) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string verb, name;
        if (words >> verb >> name && verb == "scene") {
            scene = name.rfind("SceneLevel", 0) == 0 ? name : "";
            own = line.find("# own part") != std::string::npos;
            if (!scene.empty() && !own) parts[scene], ++levels;
            continue;
        }
        if (!scene.empty() && !own) parts[scene].push_back(line);
    }
    EXPECT_GE(levels, 10);
    for (auto& [name, lines] : parts) {
        SCOPED_TRACE(name);
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        if (name == "SceneLevel0") continue;  // no replay of its own
        EXPECT_EQ(lines, replay::Lines(name + ".input"));
    }
}

}  // namespace
