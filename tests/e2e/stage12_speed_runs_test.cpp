// The speed runs of the first two stages from a completed save, each in one replay from the world
// map's special node: every level of the stage with no cut-scene played through, the speed run's
// results with a new record kept in the save, and the map again; in English and in Chinese.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using replay::Json;
using replay::Names;

// Every level beaten, every stage open and the game completed.
void Completed(Json& slot) {
    replay::BeatLevels(slot, "", false);
    replay::OpenStages(slot, "stage6");
    slot["playerData"]["hasCompletedGame"] = true;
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
    replay::PrepareSlot(dir.path(), Completed);
    const replay::Result run =
        replay::Run(dir.path(), replay::Path(r.input),
                    "--scene SceneMap --mode normal --slot 0 --frames " + std::to_string(r.frames) + " --language " +
                        GetParam().language,
                    600);
    ASSERT_TRUE(run.ok);
    const Json results = replay::ExpectSpeedRun(run.events, r.index, r.levels);
    EXPECT_EQ(replay::Count(run.events, "pause"), 0) << "no key meant for a cut-scene opened the journal";
    EXPECT_EQ(replay::Count(run.events, "death"), 0);
    const std::string best = results.value("best", "");
    ASSERT_FALSE(best.empty()) << "the speed run's results show the time";
    const Json slot = replay::ReadSlot(dir.path());
    const Json* stage = replay::Entry(slot, "stages", r.stage);
    ASSERT_NE(stage, nullptr);
    EXPECT_NEAR((*stage)["speedRunTime"].get<double>(), RunClock(best), 0.002) << "the run's time is the record";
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
    for (const SpeedRun& r : kRuns) replay::ExpectLevelPartsAreSpeedRunReplays(r.input, r.levels);
}

}  // namespace
