// The end of the game in one replay: on a slot with stages 1 to 5 beaten, from the world map's
// stage-6 island through the title card, the last cinematic, the walk under the stars, the final
// certificate, the credits and the completion back to the world map. The save then holds the last
// level beaten and the game completed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using replay::Json;
using replay::Names;

constexpr const char* kReplay = "Stage6-fromMap.input";
constexpr int kFrames = 9000;

TEST(Stage6Run, PlaysFromTheMapThroughTheWalkTheCertificateAndTheCreditsToTheGameCompleted) {
    TempDir dir;
    // every level of stages 1 to 5 beaten, every stage open
    replay::PrepareSlot(dir.path(), replay::BeatenUpTo("level5g", "stage6"));
    const replay::Result run = replay::Run(dir.path(), replay::Path(kReplay),
                                           "--scene SceneMap --mode normal --slot 0 --until-scene "
                                           "SceneCinematicDrowning1 --frames " +
                                               std::to_string(kFrames),
                                           600);
    ASSERT_TRUE(run.ok);

    const replay::Events finished = replay::Of(run.events, "level_finished");
    for (const Json& e : finished) {
        EXPECT_EQ(e["level"], "level6a");
        EXPECT_EQ(e["deaths"], 0);
    }
    EXPECT_EQ(replay::Scenes(run.events),
              (Names{"SceneMap", "ScenePreLevel", "SceneCinematicInTheEnd", "SceneLevel6a", "SceneEndingEnding",
                     "SceneCredits", "SceneAllGameEnding", "SceneMap", "SceneCinematicDrowning1"}));
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(replay::Last(run.events, "run_start").value("type", ""), "reality")
        << "the completed game's map offers the reality run";

    const Json slot = replay::ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    EXPECT_TRUE(slot["playerData"]["hasCompletedGame"].get<bool>());
    const Json* level = replay::Entry(slot, "levels", "level6a");
    EXPECT_TRUE(level && (*level)["isBeaten"] == true && (*level)["totalDeaths"] == 0)
        << "the last level beaten, without a death";
    EXPECT_TRUE(replay::Unlocked(slot, "memos", "cinematicintheend")) << "the last cinematic's memo";
    EXPECT_TRUE(replay::Unlocked(slot, "stages", "stage6"));
}

// A reality run that reaches the last level's end: the final certificate passes it on to the reality
// run's own, which counts it a success and leads through the completion to the world map.
TEST(Stage6Run, ARealityRunEndsThroughItsOwnCertificateInTheGameCompleted) {
    TempDir dir;
    const replay::Result run = replay::Run(dir.path(), replay::Path("SceneLevel6a-reality.input"),
                                           "--scene SceneLevel6a --mode reality --slot 0 --until-scene SceneMap "
                                           "--frames 6000");
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(replay::Scenes(run.events), (Names{"SceneLevel6a", "SceneEndingEnding", "SceneEndingRealityRun",
                                                 "SceneAllGameEnding", "SceneMap"}))
        << "no credits in a reality run";
    const Json results = replay::Last(run.events, "results");
    EXPECT_TRUE(results.value("kind", "") == "realityrun" && results.value("successful", false));
    const Json slot = replay::ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    EXPECT_TRUE(slot["playerData"]["hasCompletedGame"].get<bool>());
    EXPECT_TRUE(slot["playerData"]["realityRun"]["isSuccessful"].get<bool>());
    EXPECT_TRUE(replay::Unlocked(slot, "achievements", "realityrun"));
}

// The final certificate takes fingers as the other sheets do: the pad's right arrow moves the
// stamp, its tick stamps, and the credits follow.
TEST(Stage6Run, TheFinalCertificateIsStampedWithFingers) {
    TempDir dir;
    const std::string input = dir.path() + "/fingers.input";
    std::ofstream(input) << "5.0 press 0 216 590\n5.6 release 0\n6.0 press 1 1190 620\n6.1 release 1\n";
    const replay::Result run =
        replay::Run(dir.path(), input, "--scene SceneEndingEnding --mode normal --until-scene SceneCredits --frames 900");
    ASSERT_TRUE(run.ok);
    bool stamped = false, credits = false;
    for (const Json& e : run.events) {
        stamped |= e["event"] == "stamp" && e["approved"] == true;
        credits |= e["event"] == "scene" && e["name"] == "SceneCredits";
    }
    EXPECT_TRUE(stamped);
    EXPECT_TRUE(credits);
}

}  // namespace
