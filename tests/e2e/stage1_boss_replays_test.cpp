// The stage-1 boss level's replays, played on the real binary: through the pipes and the three
// rounds to the portal, once cleanly and once dying in round 1 of a goldfish run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

class BossReplay : public ::testing::Test {
protected:
    // The run stops at the loading scene of the hand-over to the stage's results.
    std::vector<Json> Play(const std::string& input, const std::string& mode) {
        replay::Result run = replay::Run(dir.path(), replay::Path(input),
                                         "--scene SceneLevel1d --mode " + mode + " --frames 6000 --until-scene SceneLoading");
        EXPECT_TRUE(run.ok) << input;
        return run.events;
    }
    static std::vector<std::string> Names(const std::vector<Json>& events) {
        // the boss's states and the level's milestones, in order
        std::vector<std::string> out;
        for (const Json& e : events) {
            const std::string ev = e["event"];
            if (ev == "boss") {
                std::string s = e["state"];
                if (s == "mirror") continue;
                if (e.contains("round")) s += std::to_string(int(e["round"]));
                if (s.rfind("crash", 0) == 0) s += "@" + std::to_string(int(std::lround(double(e["bar"]) * 1000)));
                out.push_back(s);
            } else if (ev == "death" || ev == "celebration" || ev == "level_finished") {
                out.push_back(ev);
            } else if (ev == "memo") {
                out.push_back("memo " + std::string(e["id"]));
            } else if (ev == "scene_request") {
                out.push_back("next " + std::string(e["next"]));
            }
        }
        return out;
    }
    TempDir dir;
};

TEST_F(BossReplay, NormalRunBeatsTheBossInThreeCrashesAndLeavesThroughThePortal) {
    const std::vector<Json> events = Play("SceneLevel1d.input", "normal");
    EXPECT_EQ(Names(events),
              (std::vector<std::string>{"evolving", "title", "round0", "charge0", "crash0@667", "round1", "charge1",
                                        "crash1@333", "round2", "charge2", "crash2@0", "defeated", "celebration",
                                        "memo level1d", "level_finished", "next SceneEnding"}));
}

TEST_F(BossReplay, GoldfishDeathInRoundOneResumesThatRoundWithTheVoiceAndNoTitle) {
    const std::vector<Json> events = Play("SceneLevel1d-death.input", "goldfish");
    EXPECT_EQ(Names(events),
              (std::vector<std::string>{"evolving", "title", "round0", "charge0", "crash0@667", "round1", "charge1",
                                        "death", "reentry", "round1", "charge1", "crash1@333", "round2", "charge2",
                                        "crash2@0", "defeated", "celebration", "memo level1d", "level_finished",
                                        "next SceneEnding"}));
    // the re-entry speaks with the boss's voice; each new round is reported once
    int intro = 0, reports = 0;
    for (const Json& e : events) {
        if (e["event"] == "sfx" && e.value("clip", "") == "vo_boss_intro") ++intro;
        if (e["event"] == "sfx" && e.value("name", "") == "sfx_checkpoint") ++reports;
    }
    EXPECT_EQ(intro, 1);
    EXPECT_EQ(reports, 1 + 2 + 1) << "the arena checkpoint, rounds 1 and 2, the checkpoint after the arena";
}

}  // namespace
