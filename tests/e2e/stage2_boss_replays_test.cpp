// The stage-2 boss level's replays, played on the real binary in normal mode: the platform row,
// the twin snakes' four waves, the mummy and the secret gate, to the hand-over.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

// Each entry pairs an input recording with the outcome it must produce. Play runs the game on that
// recording in a temporary directory and returns the trace events. The test walks the events once,
// tallying deaths, waves, openings and scene requests, and only then compares the tallies with the
// entry.
struct BossReplay {
    std::string input;
    int deaths;
    std::vector<int> waves;  // the waves fought, in order, over every life
};

class Stage2BossReplay : public ::testing::TestWithParam<BossReplay> {
protected:
    // Uses EXPECT because gtest's ASSERT macros need a void function, so a failed run still
    // returns the events it has.
    std::vector<Json> Play(const std::string& input) {
        replay::Result run = replay::Run(dir.path(), replay::Path(input),
                                         "--scene SceneLevel2d --mode normal --frames 9000 --until-scene SceneLoadingLevel");
        EXPECT_TRUE(run.ok) << input;
        return run.events;
    }
    TempDir dir;
};

TEST_P(Stage2BossReplay, FightsTheSnakesAndLeavesThroughTheSecretGate) {
    const BossReplay& r = GetParam();
    const std::vector<Json> events = Play(r.input);
    int deaths = 0, finished = 0;
    std::vector<int> waves;
    // Gates and completed cut-scenes share the one list, so their order relative to each other is
    // checked too.
    std::vector<std::string> order, requests, bridgesLeft;
    for (const Json& e : events) {
        const std::string ev = e["event"];
        if (ev == "death") {
            ++deaths;
            EXPECT_EQ(e["record"], "fire1") << "killed by the fires of wave 2";
        }
        if (ev == "respawn") {
            EXPECT_EQ(e["checkpoint"], 2);
        }
        if (ev == "boss_wave") {
            waves.push_back(e["wave"]);
            // Converted to a string here, so the trace must carry the bridges as a JSON string; a
            // number would throw.
            bridgesLeft.push_back(e["bridges"]);
        }
        if (ev == "gate" && e["open"] == true) order.push_back(e["name"]);
        if (ev == "cutscene" && e["state"] == "completed") order.push_back(e["id"]);
        if (ev == "level_finished") ++finished;
        if (ev == "scene_request") requests.push_back(e["next"]);
    }
    EXPECT_EQ(deaths, r.deaths);
    EXPECT_EQ(waves, r.waves);
    // ASSERT, because back() on an empty vector is undefined.
    ASSERT_GE(bridgesLeft.size(), 4u);
    EXPECT_EQ(bridgesLeft.back(), "5") << "one bridge is left standing after the last wave";
    EXPECT_EQ(order, (std::vector<std::string>{"gateLeft", "level2d_mummy", "secretGate"}));
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], "SceneLevel2e");
}

// Test names come from the death count and must be unique, so another entry needs a naming rule
// that tells it apart.
INSTANTIATE_TEST_SUITE_P(Replays, Stage2BossReplay,
                         ::testing::Values(BossReplay{"SceneLevel2d.input", 0, {0, 1, 2, 3}},
                                           // dies under the fires of wave 2 and fights again from wave 0
                                           BossReplay{"SceneLevel2d-death.input", 1, {0, 1, 0, 1, 2, 3}}),
                         [](const auto& info) { return info.param.deaths == 0 ? std::string("Normal") : std::string("DeathInWave2"); });

}  // namespace
