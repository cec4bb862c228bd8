// The stage-1 replays under tests/replays, played on the real binary in normal mode: each one
// takes its level from the first spawn to its finish.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReplayPath(const std::string& name) {
    return std::string(VOVIV_TEST_FIXTURES) + "/../replays/" + name;
}

struct Replay {
    std::string scene;
    std::string input;
    std::string mode;
    std::string next;
    int deaths;
    std::vector<std::string> cutScenes;  // completed, in this order
};

class Stage1Replay : public ::testing::TestWithParam<Replay> {
protected:
    std::vector<Json> Play(const Replay& r, int frames) {
        const std::string trace = dir.path() + "/trace.jsonl";
        const std::string cmd = "cd " + Quote(dir.path()) + " && timeout 120 " + Quote(VOVIV_BINARY) +
                                " --headless --scene " + r.scene + " --mode " + r.mode + " --input " +
                                Quote(ReplayPath(r.input)) + " --trace " + Quote(trace) + " --frames " +
                                std::to_string(frames) + " --seed 1 --data-dir " + Quote(dir.path() + "/data") +
                                " --app-dir " + Quote(dir.path() + "/app") + " >out.txt 2>err.txt";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << r.input;
        std::vector<Json> events;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) events.push_back(Json::parse(line));
        return events;
    }
    TempDir dir;
};

TEST_P(Stage1Replay, PlaysFromTheFirstSpawnToTheNextLevel) {
    const Replay& r = GetParam();
    const std::vector<Json> events = Play(r, 3000);
    int deaths = 0, finished = 0;
    std::vector<std::string> requests, cutScenes;
    for (const Json& e : events) {
        const std::string ev = e["event"];
        if (ev == "death") ++deaths;
        if (ev == "level_finished") ++finished;
        if (ev == "scene_request") requests.push_back(e["next"]);
        if (ev == "cutscene" && e["state"] == "completed") cutScenes.push_back(e["id"]);
    }
    EXPECT_EQ(deaths, r.deaths);
    EXPECT_EQ(finished, 1) << "level_finished in the trace";
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], r.next);
    EXPECT_EQ(cutScenes, r.cutScenes);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Stage1Replay,
    ::testing::Values(Replay{"SceneLevel1a", "SceneLevel1a.input", "normal", "SceneLevel1b", 0,
                             {"level1a_doublejump", "level1a_doublejump2", "level1a_zombro"}}),
    [](const auto& info) { return info.param.scene + "_" + info.param.mode; });

}  // namespace
