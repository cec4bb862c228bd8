// The hazards fixture level through the binary, as a player would walk it: one death on each
// obstacle kind, each followed by the respawn and that obstacle's reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/FixtureLevelContent.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

// Runs the game binary headless on recorded input and judges the run by its exit code and the JSON
// trace it writes. The kept events are walked once, front to back, with one cursor, so the table
// of obstacles also fixes the order of the deaths. For each obstacle the expected chain is its
// trigger (where it has one), the death, the respawn and the reset.
TEST(HazardsFixtureRun, DiesOnceOnEachKindAndEachIsResetByTheRespawn) {
    TempDir dir;
    FixtureLevelContent content{std::string(VOVIV_TEST_FIXTURES) + "/hazards/HazardsFixture.json"};
    const std::string trace = dir.path() + "/trace.jsonl";
    const std::string cmd = std::string(VOVIV_BINARY) + " --headless --content " + content.root() + " --scene " +
                            FixtureLevelContent::kScene + " --mode narrative --input " + VOVIV_TEST_FIXTURES +
                            "/hazards/HazardsFixture.input --trace " + trace + " --frames 720 --data-dir " +
                            dir.path() + "/data --app-dir " + dir.path() + "/app >/dev/null 2>&1";
    // The call blocks until the binary exits, so the trace is complete before it is read.
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<Json> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a malformed line parses to a discarded value, which is not
        // an object and so falls through the filter below.
        Json j = Json::parse(line, nullptr, false);
        const std::string e = j.is_object() ? j.value("event", "") : "";
        if (e == "death" || e == "respawn" || e == "obstacle_triggered" || e == "obstacle_reset") events.push_back(j);
    }

    struct Kind {
        const char* name;
        const char* kind;  // null: no trigger, it strikes on its own beat
    };
    const Kind kinds[] = {{"Boulder", "MovingObstacle"},        {"Saw", "MovingObstacle"},
                          {"Snake", "MovingObstacle"},          {"Rock", "FallingObstacle"},
                          {"Spikes", "HiddenObstacle"},         {"Block", "PhysicFallingObstacle"},
                          {"Pounder", "TypeXObstacle"},         {"Beat", nullptr},
                          {"Gate", "RotatingObstacle"}};
    size_t at = 0;
    auto next = [&](const std::string& event, const std::string& key, const std::string& value) {
        // Stops on the match without stepping past it, so the caller can inspect events[at]; a
        // death skipped on the way there fails the test.
        while (at < events.size() && !(events[at]["event"] == event && events[at].value(key, "") == value)) {
            EXPECT_NE(events[at]["event"], "death") << "an unexpected death: " << events[at].dump();
            ++at;
        }
        return at < events.size();
    };
    int deaths = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        if (k.kind) {
            ASSERT_TRUE(next("obstacle_triggered", "name", k.name));
            EXPECT_EQ(events[at]["kind"], k.kind);
        }
        ASSERT_TRUE(next("death", "obstacle", k.name));
        ++deaths;
        // The respawn must be the very next kept event after the death, hence a step by one
        // instead of a search.
        ASSERT_LT(++at, events.size());
        EXPECT_EQ(events[at]["event"], "respawn");
        // Copied because the search for the reset moves the cursor on.
        const Json respawn = events[at];
        ASSERT_TRUE(next("obstacle_reset", "name", k.name));
        EXPECT_EQ(events[at]["frame"], respawn["frame"]) << "reset by that respawn";
    }
    int total = 0;
    // Counts over the whole trace, which also catches a death after the last reset, where the
    // cursor no longer looks.
    for (auto& e : events) total += e["event"] == "death";
    EXPECT_EQ(total, deaths);
}

}  // namespace
