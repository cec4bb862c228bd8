// The speed runs of the first two stages from a completed save, each in one replay from the world
// map's special node: every level of the stage with no cut-scene played through, the speed run's
// results with a new record kept in the save, and the map again; in English and in Chinese.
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

Json ReadSave(const std::string& dir) {
    std::string text;
    EXPECT_TRUE(NrbfString::Unwrap(replay::ReadAll(dir + "/data/vorlanquist_1.dat"), text));
    return Json::parse(text, nullptr, false);
}

// Slot 0 gets a new game, then every level beaten, every stage open and the game completed.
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

// "MM:SS.mmm" as seconds.
double RunClock(const std::string& shown) {
    const size_t colon = shown.find(':');
    return std::stod(shown.substr(0, colon)) * 60 + std::stod(shown.substr(colon + 1));
}

struct SpeedRun {
    std::string stage;  // its record's id
    int index;
    std::string input;
    Names levels;  // their scenes, in playing order
    int frames;    // a little past the map's load
};

const std::vector<SpeedRun> kRuns = {
    {"stage1", 0, "Stage1-speedrun.input", {"SceneLevel1a", "SceneLevel1b", "SceneLevel1c", "SceneLevel1d"}, 9000},
    {"stage2", 1, "Stage2-speedrun.input",
     {"SceneLevel2a", "SceneLevel2b", "SceneLevel2c", "SceneLevel2d", "SceneLevel2e", "SceneLevel2f", "SceneLevel2f2"},
     14000},
};

struct Case {
    SpeedRun run;
    std::string language;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.run.stage << " " << c.language; }

class StageSpeedRun : public ::testing::TestWithParam<Case> {};

TEST_P(StageSpeedRun, PlaysEveryLevelToItsResultsAndBackToTheMap) {
    const SpeedRun& r = GetParam().run;
    TempDir dir;
    PrepareCompletedSave(dir.path());
    const replay::Result run =
        replay::Run(dir.path(), replay::Path(r.input),
                    "--scene SceneMap --mode normal --slot 0 --frames " + std::to_string(r.frames) + " --language " +
                        GetParam().language,
                    600);
    ASSERT_TRUE(run.ok);
    Names want = {"SceneMap", "ScenePreLevel"};
    want.insert(want.end(), r.levels.begin(), r.levels.end());
    want.insert(want.end(), {"SceneEndingSpeedRun", "SceneMap"});
    EXPECT_EQ(Scenes(run.events), want);
    std::string start, best;
    int cutScenesPlayed = 0, pauses = 0, deaths = 0;
    Names finished;
    bool newRecord = false;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "run_start") start = std::string(e["type"]) + " " + std::to_string(int(e["stage"]));
        if (ev == "cutscene" && e["state"] == "completed") ++cutScenesPlayed;
        if (ev == "pause") ++pauses;
        if (ev == "death") ++deaths;
        if (ev == "level_finished") finished.push_back(e["level"]);
        if (ev == "results" && e["kind"] == "speedrun" && e["stage"] == r.index) {
            newRecord = e["newRecord"] == true;
            best = e["best"];
        }
    }
    EXPECT_EQ(start, "speed " + std::to_string(r.index));
    EXPECT_EQ(finished.size(), r.levels.size());
    EXPECT_EQ(cutScenesPlayed, 0) << "a speed run plays no cut-scene through";
    EXPECT_EQ(pauses, 0) << "no key meant for a cut-scene opened the journal";
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(newRecord);
    ASSERT_FALSE(best.empty()) << "the speed run's results";
    bool saved = false;
    const Json save = ReadSave(dir.path());
    for (const Json& s : save["saves"][0]["stages"])
        if (s["id"] == r.stage) {
            saved = true;
            EXPECT_NEAR(s["speedRunTime"].get<double>(), RunClock(best), 0.002) << "the run's time is the record";
        }
    EXPECT_TRUE(saved);
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const SpeedRun& r : kRuns)
        for (const char* language : {"English", "Chinese"}) out.push_back({r, language});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSpeedRun, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.run.stage + "_" + info.param.language; });

// Each long replay is made of the levels' own speed-run replays (scripts/join-replays.py), one
// part for every level of its stage.
TEST(StageSpeedRunReplay, EachLevelPartIsThatLevelsSpeedRunReplay) {
    for (const SpeedRun& r : kRuns) {
        SCOPED_TRACE(r.input);
        std::map<std::string, std::vector<std::string>> parts;
        Names order;
        std::string scene;
        for (const std::string& line : replay::Lines(r.input)) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string verb, name;
            if (words >> verb >> name && verb == "scene") {
                scene = line.find("# speed run") != std::string::npos ? name : "";
                if (!scene.empty()) order.push_back(scene);
                continue;
            }
            if (!scene.empty()) parts[scene].push_back(line);
        }
        EXPECT_EQ(order, r.levels);
        for (auto& [name, lines] : parts) {
            SCOPED_TRACE(name);
            while (!lines.empty() && lines.back().empty()) lines.pop_back();
            EXPECT_EQ(lines, replay::Lines(name + "-speedrun.input"));
        }
    }
}

}  // namespace
