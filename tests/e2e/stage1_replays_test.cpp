// The stage-1 replays under tests/replays, played on the real binary in normal mode: each one
// takes its level from the first spawn to its finish.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/NrbfString.hpp"
#include "tests/support/ReplayRun.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

struct Replay {
    std::string scene;
    std::string input;
    std::string mode;
    std::string next;
    int deaths;
    int respawnCheckpoint;               // where each respawn puts the boy
    std::vector<std::string> started;    // cut-scenes, in this order
    std::vector<std::string> completed;  // played through with B (a speed run skips them)
    std::string language = "";           // the default one when empty
};

const std::vector<std::string> kLevel1aScenes = {"level1a_doublejump", "level1a_doublejump2", "level1a_zombro"};

class Stage1Replay : public ::testing::TestWithParam<Replay> {
protected:
    // The run stops at the hand-over's loading scene: a replay plays its own level only.
    std::vector<Json> Play(const Replay& r, int frames, const std::string& extra = "",
                           const std::string& untilScene = "SceneLoadingLevel") {
        replay::Result run = replay::Run(dir.path(), replay::Path(r.input),
                                         "--scene " + r.scene + " --mode " + r.mode + extra +
                                             (r.language.empty() ? "" : " --language " + r.language) + " --frames " +
                                             std::to_string(frames) + " --until-scene " + untilScene);
        EXPECT_TRUE(run.ok) << r.input;
        return run.events;
    }
    TempDir dir;
};

TEST_P(Stage1Replay, PlaysFromTheFirstSpawnToTheNextLevel) {
    const Replay& r = GetParam();
    const std::vector<Json> events = Play(r, 3000);
    int deaths = 0, finished = 0;
    std::vector<std::string> requests, started, completed;
    for (const Json& e : events) {
        const std::string ev = e["event"];
        if (ev == "death") ++deaths;
        if (ev == "level_finished") ++finished;
        if (ev == "scene_request") requests.push_back(e["next"]);
        if (ev == "respawn") EXPECT_EQ(e["checkpoint"], r.respawnCheckpoint);
        if (ev == "cutscene" && e["state"] == "started") started.push_back(e["id"]);
        if (ev == "cutscene" && e["state"] == "completed") completed.push_back(e["id"]);
    }
    EXPECT_EQ(deaths, r.deaths);
    EXPECT_EQ(finished, 1) << "level_finished in the trace";
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], r.next);
    EXPECT_EQ(started, r.started);
    EXPECT_EQ(completed, r.completed);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Stage1Replay,
    ::testing::Values(Replay{"SceneLevel1a", "SceneLevel1a.input", "normal", "SceneLevel1b", 0, -1, kLevel1aScenes,
                             kLevel1aScenes},
                      // one death past the reaper checkpoint, a respawn there, then on to the end
                      Replay{"SceneLevel1a", "SceneLevel1a-death.input", "normal", "SceneLevel1b", 1, 1,
                             kLevel1aScenes, kLevel1aScenes},
                      // the reaper's scenes skip themselves and the zombie lift plays none
                      Replay{"SceneLevel1a", "SceneLevel1a-speedrun.input", "speedrun", "SceneLevel1b", 0, -1,
                             {"level1a_doublejump", "level1a_doublejump2"}, {}},
                      Replay{"SceneLevel1b", "SceneLevel1b.input", "normal", "SceneLevel1c", 0, -1, {}, {}},
                      Replay{"SceneLevel1c", "SceneLevel1c.input", "normal", "SceneLevel1d", 0, -1,
                             {"level1c_zombro"}, {"level1c_zombro"}},
                      // into the first pit before any checkpoint but the start, then on to the end
                      Replay{"SceneLevel1c", "SceneLevel1c-death.input", "normal", "SceneLevel1d", 1, 0,
                             {"level1c_zombro"}, {"level1c_zombro"}},
                      // the shorter lines type out sooner: one B a line still ends each scene
                      Replay{"SceneLevel1a", "SceneLevel1a.input", "normal", "SceneLevel1b", 0, -1, kLevel1aScenes,
                             kLevel1aScenes, "Chinese"},
                      Replay{"SceneLevel1c", "SceneLevel1c.input", "normal", "SceneLevel1d", 0, -1,
                             {"level1c_zombro"}, {"level1c_zombro"}, "Chinese"}),
    [](const auto& info) {
        std::string name = info.param.input.substr(0, info.param.input.find('.'));
        for (char& c : name)
            if (c == '-') c = '_';
        return name + "_" + info.param.mode + (info.param.language.empty() ? "" : "_" + info.param.language);
    });

// The boy gets up off the street once per scene load: the first life's monologue waits for the
// get-up, the life after the death at the first checkpoint starts with it at once.
TEST_F(Stage1Replay, TheBongoLevelOpensWithTheGetUpOnlyOnce) {
    const Replay r{"SceneLevel1c", "SceneLevel1c-death.input", "normal", "SceneLevel1d", 1, 0, {}, {}};
    const std::vector<Json> events = Play(r, 3000);
    std::vector<double> spawns, monologues;
    for (const Json& e : events) {
        if (e["event"] == "spawn" || e["event"] == "respawn") spawns.push_back(e["time"]);
        if (e["event"] == "monologue" && e["key"] == "level1c1") monologues.push_back(e["time"]);
    }
    ASSERT_EQ(spawns.size(), 2u);
    ASSERT_EQ(monologues.size(), 2u);
    EXPECT_GT(monologues[0] - spawns[0], 3.9) << "after the get-up";
    EXPECT_LT(monologues[1] - spawns[1], 0.2) << "no second get-up";
}

// Played in a save slot, the first level's replay goes on through the between-levels loading
// scene, which saves: the slot then holds the double jump and both memos of the level.
TEST_F(Stage1Replay, TheFirstLevelSavesTheDoubleJumpAndBothMemos) {
    const Replay r{"SceneLevel1a", "SceneLevel1a.input", "normal", "SceneLevel1b", 0, -1, {}, {}};
    const std::vector<Json> events = Play(r, 3600, " --slot 0", "SceneLevel1b");
    bool saved = false;
    for (const Json& e : events)
        if (e["event"] == "save_written" && e["slot"] == 0) saved = true;
    ASSERT_TRUE(saved) << "the loading scene saves slot 0";
    std::ifstream in(dir.path() + "/data/vorlanquist_1.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text, error;
    ASSERT_TRUE(NrbfString::Unwrap(bytes, text, &error)) << error;
    const Json slot = Json::parse(text)["saves"][0];
    auto unlocked = [&](const char* list, const std::string& id) {
        for (const Json& item : slot[list])
            if (item["id"] == id) return item["isUnlocked"].get<bool>();
        return false;
    };
    EXPECT_TRUE(unlocked("talents", "doublejump"));
    EXPECT_TRUE(unlocked("memos", "level1a1"));
    EXPECT_TRUE(unlocked("memos", "level1a2"));
}

}  // namespace

// The offer panel at the start of the sinking level, closed on its "No": one press closes it
// and does nothing else (no pause, no second entry), whether it comes before the panel has
// stopped the level, after, or as a click on the button; the next Space pauses.
struct PanelPress {
    const char* name;
    const char* input;
};

class Level1bPanel : public ::testing::TestWithParam<PanelPress> {
protected:
    TempDir dir;
};

TEST_P(Level1bPanel, OnePressClosesTheOfferAndTheNextSpacePauses) {
    const std::string input = dir.path() + "/panel.input";
    {
        std::ofstream out(input);
        out << GetParam().input << "\n1.5 tap Space\n";
    }
    replay::Result run = replay::Run(dir.path(), input, "--scene SceneLevel1b --mode normal --frames 120");
    ASSERT_TRUE(run.ok);
    int declines = 0, menus = 0;
    double closed = -1, paused = -1;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "menu" && e["handler"] != "") ++menus;
        if (ev == "menu" && e["handler"] == "Level2bNoInfo") ++declines;
        if (ev == "screen" && e["name"] == "GameTips" && e["state"] == "hidden") closed = e["time"];
        if (ev == "pause" && paused < 0) paused = e["time"];
    }
    EXPECT_EQ(declines, 1);
    EXPECT_EQ(menus, 1) << "the press acted on the panel only";
    EXPECT_GE(closed, 0) << "the panel closed";
    EXPECT_NEAR(paused, 1.5, 0.02) << "no pause until the second Space";
}

INSTANTIATE_TEST_SUITE_P(Presses, Level1bPanel,
                         ::testing::Values(PanelPress{"SpaceBeforeTheStop", "0.05 tap Space"},
                                           PanelPress{"SpaceOnceStopped", "0.5 tap Space"},
                                           PanelPress{"ClickOnNo", "0.5 click 800 437"}),
                         [](const auto& info) { return std::string(info.param.name); });
