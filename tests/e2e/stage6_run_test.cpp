// The end of the game in one replay: on a slot with stages 1 to 5 beaten, from the world map's
// stage-6 island through the title card, the last cinematic, the walk under the stars, the final
// certificate, the credits and the completion back to the world map. The save then holds the last
// level beaten and the game completed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/NrbfString.hpp"
#include "tests/support/ReplayRun.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

constexpr const char* kReplay = "Stage6-fromMap.input";
constexpr int kFrames = 9000;

Json ReadSave(const std::string& dir) {
    std::string text;
    EXPECT_TRUE(NrbfString::Unwrap(replay::ReadAll(dir + "/data/vorlanquist_1.dat"), text));
    return Json::parse(text, nullptr, false);
}

// Slot 0 gets a new game, then every level of stages 1 to 5 is beaten and every stage opened.
void PrepareSave(const std::string& dir) {
    const std::string common = " --data-dir " + dir + "/data --app-dir " + dir + "/app";
    ASSERT_EQ(std::system((std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --frames 1" +
                           common + " >/dev/null 2>&1")
                              .c_str()),
              0);
    Json file = ReadSave(dir);
    Json& slot = file["saves"][0];
    for (Json& l : slot["levels"])
        if (std::string id = l["id"]; id >= "level1a" && id <= "level5g") {
            l["isBeaten"] = true;
            l["isBeatenWithoutGoldfish"] = true;
            l["bestPlayTime"] = 61.5;
            l["totalPlayTime"] = 200.0;
        }
    for (Json& s : slot["stages"]) s["isUnlocked"] = true;
    std::ofstream(dir + "/data/vorlanquist_1.dat", std::ios::binary) << NrbfString::Wrap(file.dump());
}

TEST(Stage6Run, PlaysFromTheMapThroughTheWalkTheCertificateAndTheCreditsToTheGameCompleted) {
    TempDir dir;
    PrepareSave(dir.path());
    const replay::Result run = replay::Run(dir.path(), replay::Path(kReplay),
                                           "--scene SceneMap --mode normal --slot 0 --until-scene "
                                           "SceneCinematicDrowning1 --frames " +
                                               std::to_string(kFrames),
                                           600);
    ASSERT_TRUE(run.ok);

    std::vector<std::string> scenes;
    int finished = 0;
    std::string runStart;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "run_start") runStart = e["type"];
        if (ev == "scene" && std::string(e["name"]).rfind("SceneLoading", 0) != 0) scenes.push_back(e["name"]);
        if (ev == "level_finished") {
            ++finished;
            EXPECT_EQ(e["level"], "level6a");
            EXPECT_EQ(e["deaths"], 0);
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMap", "ScenePreLevel", "SceneCinematicInTheEnd", "SceneLevel6a",
                                                "SceneEndingEnding", "SceneCredits", "SceneAllGameEnding",
                                                "SceneMap", "SceneCinematicDrowning1"}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(runStart, "reality") << "the completed game's map offers the reality run";

    const Json slot = ReadSave(dir.path())["saves"][0];
    EXPECT_TRUE(slot["playerData"]["hasCompletedGame"].get<bool>());
    bool beaten = false;
    for (const Json& l : slot["levels"])
        if (l["id"] == "level6a") beaten = l["isBeaten"].get<bool>() && l["totalDeaths"] == 0;
    EXPECT_TRUE(beaten) << "the last level beaten, without a death";
    bool memo = false;
    for (const Json& m : slot["memos"])
        if (m["id"] == "cinematicintheend") memo = m["isUnlocked"].get<bool>();
    EXPECT_TRUE(memo) << "the last cinematic's memo";
    for (const Json& s : slot["stages"])
        if (s["id"] == "stage6") EXPECT_TRUE(s["isUnlocked"].get<bool>());
}

// A reality run that reaches the last level's end: the final certificate passes it on to the reality
// run's own, which counts it a success and leads through the completion to the world map.
TEST(Stage6Run, ARealityRunEndsThroughItsOwnCertificateInTheGameCompleted) {
    TempDir dir;
    const replay::Result run = replay::Run(dir.path(), replay::Path("SceneLevel6a-reality.input"),
                                           "--scene SceneLevel6a --mode reality --slot 0 --until-scene SceneMap "
                                           "--frames 6000");
    ASSERT_TRUE(run.ok);
    std::vector<std::string> scenes;
    bool successful = false;
    for (const Json& e : run.events) {
        if (e["event"] == "scene" && std::string(e["name"]).rfind("SceneLoading", 0) != 0) scenes.push_back(e["name"]);
        if (e["event"] == "results") successful = e["kind"] == "realityrun" && e["successful"] == true;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneLevel6a", "SceneEndingEnding", "SceneEndingRealityRun",
                                                "SceneAllGameEnding", "SceneMap"}))
        << "no credits in a reality run";
    EXPECT_TRUE(successful);
    const Json slot = ReadSave(dir.path())["saves"][0];
    EXPECT_TRUE(slot["playerData"]["hasCompletedGame"].get<bool>());
    EXPECT_TRUE(slot["playerData"]["realityRun"]["isSuccessful"].get<bool>());
    bool unlocked = false;
    for (const Json& a : slot["achievements"])
        if (a["id"] == "realityrun") unlocked = a["isUnlocked"].get<bool>();
    EXPECT_TRUE(unlocked);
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
