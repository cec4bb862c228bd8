// The replays of stage 2's last levels under tests/replays, played on the real binary in normal
// mode: each one takes its level from the first spawn to its hand-over.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
};

class Stage2EndReplay : public ::testing::TestWithParam<Replay> {
protected:
    // The run stops at the hand-over's loading scene: a replay plays its own level only.
    std::vector<Json> Play(const Replay& r, int frames) {
        replay::Result run = replay::Run(dir.path(), replay::Path(r.input),
                                         "--scene " + r.scene + " --mode " + r.mode + " --frames " + std::to_string(frames) +
                                             " --until-scene SceneLoadingLevel");
        EXPECT_TRUE(run.ok) << r.input;
        return run.events;
    }
    TempDir dir;
};

TEST_P(Stage2EndReplay, PlaysFromTheFirstSpawnToTheNextLevel) {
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
    Levels, Stage2EndReplay,
    ::testing::Values(Replay{"SceneLevel2e", "SceneLevel2e.input", "normal", "SceneLevel2f", 0, -1, {}, {}},
                      // the camel wins once; the respawn is at the second checkpoint
                      Replay{"SceneLevel2e", "SceneLevel2e-death.input", "normal", "SceneLevel2f", 1, 1, {}, {}},
                      Replay{"SceneLevel2f", "SceneLevel2f.input", "normal", "SceneLevel2f2", 0, -1, {}, {}},
                      Replay{"SceneLevel2f2", "SceneLevel2f2.input", "normal", "SceneEnding", 0, -1,
                             {"level2f2_grim"}, {"level2f2_grim"}}),
    [](const auto& info) {
        std::string name = info.param.input.substr(0, info.param.input.find('.'));
        for (char& c : name)
            if (c == '-') c = '_';
        return name + "_" + info.param.mode;
    });

}  // namespace
