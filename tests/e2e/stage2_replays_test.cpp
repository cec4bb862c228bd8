// The replays of stage 2's first three levels, played on the real binary in normal mode: each one
// takes its level from the first spawn to its finish; the levels with a reaper leave their memo
// in the save that the loading scene writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

struct Replay {
    std::string scene;
    std::string input;
    std::string next;
    int deaths;
    std::vector<std::string> started;  // cut-scenes, in this order
    std::string memo;                  // unlocked in the save, or none
    int gliderRides;                   // "GliderTriggered" in the trace
};

class Stage2Replay : public ::testing::TestWithParam<Replay> {
protected:
    // Without `frames` the run stops at the hand-over's loading scene; with it the run goes on
    // in save slot 0 for that many frames, through the loading scene's save.
    std::vector<Json> Play(const Replay& r, int frames = 0) {
        replay::Result run = replay::Run(
            dir.path(), replay::Path(r.input),
            "--scene " + r.scene + " --mode normal" +
                (frames ? " --slot 0 --frames " + std::to_string(frames) : " --frames 4000 --until-scene SceneLoadingLevel"));
        EXPECT_TRUE(run.ok) << r.input;
        return run.events;
    }
    Json SavedSlot() {
        std::ifstream in(dir.path() + "/data/vorlanquist_1.dat", std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        std::string text;
        if (!NrbfString::Unwrap(ss.str(), text)) return nullptr;
        Json file = Json::parse(text, nullptr, false);
        return file.is_object() && !file["saves"].empty() ? file["saves"][0] : Json();
    }
    TempDir dir;
};

TEST_P(Stage2Replay, PlaysFromTheFirstSpawnToTheNextLevel) {
    const Replay& r = GetParam();
    const std::vector<Json> events = Play(r);
    int deaths = 0, finished = 0, rides = 0, arrivals = 0;
    int64_t loadingFrame = 0;
    std::vector<std::string> requests, started;
    std::vector<double> gliderResets;
    for (const Json& e : events) {
        const std::string ev = e["event"];
        if (ev == "death") ++deaths;
        if (ev == "level_finished") ++finished;
        if (ev == "scene_request") requests.push_back(e["next"]);
        if (ev == "scene" && e["name"] == "SceneLoadingLevel") loadingFrame = e["frame"];
        if (ev == "cutscene" && e["state"] == "started") started.push_back(e["id"]);
        if (ev == "level_message" && e["name"] == "GliderTriggered") ++rides;
        if (ev == "level_message" && e["name"] == "QAVPathFollowFinished") ++arrivals;
        if (ev == "glider" && e["state"] == "reset") gliderResets.push_back(e["x"]);
    }
    EXPECT_EQ(deaths, r.deaths);
    EXPECT_EQ(finished, 1) << "level_finished in the trace";
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], r.next);
    EXPECT_EQ(started, r.started);
    EXPECT_EQ(rides, r.gliderRides);
    if (r.gliderRides) {
        EXPECT_EQ(arrivals, 1) << "one arrival, after the last ride";
        // every spawn puts the glider back on its first point
        ASSERT_EQ(gliderResets.size(), size_t(1 + r.deaths));
        for (double x : gliderResets) EXPECT_DOUBLE_EQ(x, gliderResets[0]);
    }
    if (r.memo.empty()) return;
    // again in a save slot, on through the loading scene's save
    ASSERT_GT(loadingFrame, 0);
    Play(r, int(loadingFrame) + 170);
    Json slot = SavedSlot();
    ASSERT_TRUE(slot.is_object());
    bool unlocked = false;
    for (auto& m : slot["memos"])
        if (m["id"] == r.memo) unlocked = m["isUnlocked"] == true;
    EXPECT_TRUE(unlocked) << r.memo;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Stage2Replay,
    ::testing::Values(Replay{"SceneLevel2a", "SceneLevel2a.input", "SceneLevel2b", 0, {"level2a_grim"}, "level2a", 0},
                      Replay{"SceneLevel2b", "SceneLevel2b.input", "SceneLevel2c", 0, {}, "", 1},
                      // off the glider over the spikes, a respawn at the chamber, a second ride
                      Replay{"SceneLevel2b", "SceneLevel2b-death.input", "SceneLevel2c", 1, {}, "", 2},
                      Replay{"SceneLevel2c", "SceneLevel2c.input", "SceneLevel2d", 0,
                             {"level2c_oldman", "level2c_oldman2", "level2c_grim"}, "level2c", 0}),
    [](const auto& info) {
        std::string name = info.param.input.substr(0, info.param.input.find('.'));
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

}  // namespace
