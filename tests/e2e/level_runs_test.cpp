// Whole-level runs: the intro level through the binary, as a player starts it, and the fixture
// level in-process, one run per behaviour of the level loop.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/QAVPathFollow.hpp"
#include "gameplay/QAVSensor.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "gameplay/VovivDeadBody.hpp"
#include "gameplay/VovivDeadHead.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/IRespawnListener.hpp"
#include "platform/store/Files.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenDead.hpp"
#include "state/Globals.hpp"
#include "state/LevelData.hpp"
#include "state/ObstacleData.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/FixtureLevelTest.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

std::vector<Json> ParseTrace(const std::vector<std::string>& lines) {
    std::vector<Json> out;
    for (auto& line : lines) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object()) out.push_back(j);
    }
    return out;
}

std::vector<Json> Only(const std::vector<Json>& all, const std::string& event) {
    std::vector<Json> out;
    for (auto& j : all)
        if (j.value("event", "") == event) out.push_back(j);
    return out;
}

// --- the intro level, through the binary ---

TEST(IntroLevelRun, WalkIntoThePitThenTheIntroCinematic) {
    TempDir dir;
    const std::string input = dir.Write("walk.input", "0.5 down Right\n1.0 tap J\n");
    const std::string trace = dir.path() + "/trace.jsonl", shot = dir.path() + "/frame60.png";
    std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene SceneLevel0 --mode normal --input " + input +
                      " --trace " + trace + " --frames 900 --screenshot " + shot + " --at-frame 60 --data-dir " +
                      dir.path() + "/data --app-dir " + dir.path() + "/app >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<std::string> lines;
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<Json> all = ParseTrace(lines);
    std::vector<Json> story;  // the level loop's events, in order
    for (auto& j : all) {
        std::string e = j.value("event", "");
        if (e == "spawn" || e == "death" || e == "respawn" || e == "scene_request") story.push_back(j);
    }
    ASSERT_GE(story.size(), 4u);
    EXPECT_EQ(story[0]["event"], "spawn");
    ASSERT_EQ(story[1]["event"], "death");
    EXPECT_EQ(story[1]["lives"], 2);
    EXPECT_EQ(story[1]["obstacle"], "Pit");
    ASSERT_EQ(story[2]["event"], "respawn");
    ASSERT_EQ(story[3]["event"], "scene_request");
    EXPECT_EQ(story[3]["next"], "SceneCinematicIntro");
    EXPECT_TRUE(story[3]["loading"].is_null());  // a direct load

    const double death = story[1]["time"], respawn = story[2]["time"], request = story[3]["time"];
    EXPECT_LT(request, 15.0);
    EXPECT_NEAR(respawn - death, 2.0, 0.05);  // 1 s scaled at half speed
    EXPECT_NEAR(request - death, 4.0, 0.05);  // then 2 s at the restored scale
    ASSERT_FALSE(Only(all, "scene").empty());
    EXPECT_EQ(Only(all, "scene").back()["name"], "SceneCinematicIntro");
    // The jump key did nothing: one death only, and the boy never left the ground before it.
    EXPECT_EQ(Only(all, "death").size(), 1u);
    ASSERT_EQ(Only(all, "art_fallback").size(), 1u);
    EXPECT_EQ(Only(all, "art_fallback")[0]["count"], 0) << "every sprite drawn from its art";

    // Frame 60 shows the drawn boy, the stage's ground and the obstacle in the warning colour.
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    auto count = [&](int r, int g, int b) {
        int c = 0;
        for (int i = 0; i < w * h; ++i)
            if (std::abs(px[3 * i] - r) < 8 && std::abs(px[3 * i + 1] - g) < 8 && std::abs(px[3 * i + 2] - b) < 8) ++c;
        return c;
    };
    EXPECT_GT(count(0xF3, 0xE4, 0xD0), 80) << "the boy's skin";
    EXPECT_GT(count(0x6E, 0x5A, 0x4A), 50000) << "the ground";
    EXPECT_GT(count(0xE8, 0x40, 0x2A), 80) << "the obstacle";
    stbi_image_free(px);
}

// After the death the body and its blood stay where he died, drawn, with no stand-in shape.
TEST(IntroLevelRun, TheDeadBodyAndBloodAreDrawnWhereHeDied) {
    TempDir dir;
    const std::string input = dir.Write("walk.input", "0.5 down Right\n");
    const std::string trace = dir.path() + "/trace.jsonl", shot = dir.path() + "/dead.png";
    std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene SceneLevel0 --mode normal --input " + input +
                      " --trace " + trace + " --frames 320 --screenshot " + shot + " --data-dir " + dir.path() +
                      "/data --app-dir " + dir.path() + "/app >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<std::string> lines;
    std::ifstream in(trace);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<Json> all = ParseTrace(lines);
    ASSERT_EQ(Only(all, "death").size(), 1u) << "the walk ends in the pit before frame 320";
    ASSERT_EQ(Only(all, "art_fallback").size(), 1u);
    EXPECT_EQ(Only(all, "art_fallback")[0]["count"], 0);

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    // Inside the pit (its right half on screen): the body's skin and the blood's colours.
    auto count = [&](int r, int g, int b) {
        int c = 0;
        for (int y = h / 2; y < h; ++y)
            for (int x = w / 2; x < w; ++x) {
                const unsigned char* p = px + 3 * (static_cast<size_t>(y) * w + x);
                if (std::abs(p[0] - r) < 10 && std::abs(p[1] - g) < 10 && std::abs(p[2] - b) < 10) ++c;
            }
        return c;
    };
    EXPECT_GT(count(0xF3, 0xE4, 0xD0) + count(0xD9, 0xC2, 0xA6), 40) << "the dead body";
    EXPECT_GT(count(0x8E, 0x0F, 0x1A) + count(0x5E, 0x08, 0x10), 20) << "blood";
    stbi_image_free(px);
}

// --- the fixture level, in-process ---

// Writes into a shared list the order in which respawns reset it.
class ResetOrderProbe : public Component, public IRespawnListener {
    VOVIV_COMPONENT(ResetOrderProbe, Component)
public:
    static inline std::vector<std::string> order;
    void onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) override {
        order.push_back(gameObject()->name);
    }
};

class FixtureLevelRun : public FixtureLevelTest {
protected:
    FixtureLevelRun() : FixtureLevelTest(std::string(VOVIV_TEST_FIXTURES) + "/level/LevelFixture.json") {}
    void SetUp() override {
        FixtureLevelTest::SetUp();
        ResetOrderProbe::order.clear();
    }

    // Starts the fixture level in `mode` as the command line does, with two reset probes
    // that are active at level start.
    void Play(const std::string& mode) {
        StartGameMode(mode, FixtureLevelContent::kScene);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(FixtureLevelContent::kScene, &error)) << error;
        for (const char* name : {"ProbeA", "ProbeB"}) GameObject::Create(name)->AddComponent<ResetOrderProbe>();
        manager = QAVLevelManager::InstanceQAV();
        ASSERT_NE(manager, nullptr);
        Frames(1, kDt);
        boy = manager->player.get();
        ASSERT_NE(boy, nullptr);
        Frames(20, kDt);  // landed
    }
    using FixtureLevelTest::Hold;
    bool Hold(KeyCode key, double seconds) {
        return Hold(key, seconds, [] { return false; });
    }
    bool Dead() const { return boy->isKilled(); }
    std::vector<Json> Events(const std::string& name) const { return Only(ParseTrace(traces), name); }
    // Runs frames until the event `name` has been traced `count` times; the seconds it took.
    double FramesUntil(const std::string& name, size_t count, double limit) {
        double t = 0;
        while (Events(name).size() < count && t < limit) {
            Frames(1, kDt);
            t += kDt;
        }
        return t;
    }
};

TEST_F(FixtureLevelRun, ACountedDeathRespawnsAtTheFurthestCheckpointWithEveryListenerReset) {
    Play("normal");
    auto* sensor = GameObject::Find("LevelManagers/Sensor")->GetComponent<QAVSensor>();
    auto spikes = RecordLibrary::Get<ObstacleData>("obstacles/spikes1");
    ASSERT_TRUE(spikes);
    const int deathsBefore = QAVDataManager::Instance()->playerData->numTotalDeaths;

    // Past the sensor to the second checkpoint, then back to the first: the index stays.
    ASSERT_TRUE(Hold(KeyCode::RightArrow, 3, [&] { return manager->currentCheckPointIndex() == 1; }));
    EXPECT_TRUE(sensor->isTriggered);
    ASSERT_TRUE(Hold(KeyCode::LeftArrow, 3, [&] { return X() < -1; }));
    EXPECT_EQ(manager->currentCheckPointIndex(), 1);
    EXPECT_EQ(Events("checkpoint").size(), 1u);

    // Into the spikes beyond the second checkpoint.
    ResetOrderProbe::order.clear();
    ASSERT_TRUE(Hold(KeyCode::RightArrow, 6, [&] { return Dead(); }));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(Globals::gameNumDeaths, 2);
    EXPECT_EQ(Globals::levelNumDeaths, 1);
    EXPECT_TRUE(spikes->isUnlocked);
    EXPECT_EQ(QAVDataManager::Instance()->playerData->numTotalDeaths, deathsBefore + 1);
    EXPECT_TRUE(manager->deadBody->gameObject()->activeSelf());
    EXPECT_TRUE(manager->deadHead->gameObject()->activeSelf());
    auto death = Events("death");
    ASSERT_EQ(death.size(), 1u);
    EXPECT_EQ(death[0]["record"], "spikes1");
    EXPECT_EQ(death[0]["counted"], true);

    // One second of scaled time (two of real time) later: back at the second checkpoint.
    double waited = FramesUntil("respawn", 1, 5);
    EXPECT_NEAR(waited, 2.0, 0.1);
    EXPECT_FALSE(Dead());
    EXPECT_NEAR(X(), 8, 0.01);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(sensor->isTriggered);  // re-armed
    EXPECT_EQ(ResetOrderProbe::order, (std::vector<std::string>{"ProbeA", "ProbeB"}));
    EXPECT_FALSE(manager->deadBody->gameObject()->activeSelf());
    EXPECT_FALSE(manager->deadHead->gameObject()->activeSelf());

    // The re-armed sensor fires again in the next life.
    Hold(KeyCode::LeftArrow, 1, [&] { return sensor->isTriggered; });
    EXPECT_TRUE(sensor->isTriggered);
}

TEST_F(FixtureLevelRun, AnUncountedObstacleTakesALifeButUnlocksNothing) {
    Play("normal");
    auto rock = RecordLibrary::Get<ObstacleData>("obstacles/spikes2");
    ASSERT_TRUE(rock);
    const int deathsBefore = QAVDataManager::Instance()->playerData->numTotalDeaths;
    ASSERT_TRUE(Hold(KeyCode::LeftArrow, 3, [&] { return Dead(); }));
    EXPECT_EQ(Globals::gameNumDeaths, 2);
    EXPECT_EQ(Globals::levelNumDeaths, 1);
    EXPECT_FALSE(rock->isUnlocked);
    EXPECT_EQ(QAVDataManager::Instance()->playerData->numTotalDeaths, deathsBefore);
    EXPECT_EQ(Events("death").at(0)["counted"], false);
}

TEST_F(FixtureLevelRun, TheLastLifeOpensTheDeathScreenInsteadOfARespawn) {
    Play("normal");
    Globals::gameNumDeaths = 1;
    ASSERT_TRUE(Hold(KeyCode::LeftArrow, 3, [&] { return Dead(); }));
    EXPECT_EQ(Globals::gameNumDeaths, 0);
    ScreenDead* screen = QAVGUIManager::Instance()->screenDead.get();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isShown());
    FramesUntil("respawn", 1, 4);
    EXPECT_TRUE(Events("respawn").empty() && Dead()) << "no respawn while the death screen waits";
    // Space once the certificate has settled restarts at the current checkpoint.
    Input::TapKey(KeyCode::Space);
    Frames(2, kDt);
    EXPECT_FALSE(screen->isShown());
    EXPECT_FALSE(Dead());
}

TEST_F(FixtureLevelRun, ANarrativeRunCountsNothingAndRespawnsAtOnce) {
    Play("narrative");
    const int lives = Globals::gameNumDeaths;
    const int deathsBefore = QAVDataManager::Instance()->playerData->numTotalDeaths;
    // The boy is invincible to the spikes; only the rock, which ignores that, kills him.
    ASSERT_FALSE(Hold(KeyCode::RightArrow, 3, [&] { return Dead(); }));
    EXPECT_GT(X(), 13);
    ASSERT_TRUE(Hold(KeyCode::LeftArrow, 6, [&] { return Dead(); }));
    EXPECT_EQ(Globals::gameNumDeaths, lives);
    EXPECT_EQ(Globals::levelNumDeaths, 0);
    EXPECT_EQ(QAVDataManager::Instance()->playerData->numTotalDeaths, deathsBefore);
    EXPECT_FALSE(RecordLibrary::Get<ObstacleData>("obstacles/spikes1")->isUnlocked);
    EXPECT_FALSE(manager->deadBody->gameObject()->activeSelf());
    EXPECT_FALSE(manager->deadHead->gameObject()->activeSelf());
    double waited = FramesUntil("respawn", 1, 2);
    EXPECT_LT(waited, 0.4);
    EXPECT_FALSE(Dead());
}

TEST_F(FixtureLevelRun, ARealityRunDeathHandsOverToTheCertificateAfterSixSeconds) {
    Play("reality");
    // A reality run keeps only the first checkpoint.
    EXPECT_FALSE(GameObject::Find("LevelManagers/CheckPoints/Second"));
    ASSERT_TRUE(Hold(KeyCode::RightArrow, 6, [&] { return Dead(); }));
    double deathAt = Events("death").at(0)["time"];
    FramesUntil("scene_request", 1, 8);
    auto request = Events("scene_request");
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0]["next"], "SceneEndingRealityRun");
    EXPECT_EQ(request[0]["loading"], "SceneLoadingBlank");
    EXPECT_NEAR(double(request[0]["time"]) - deathAt, 6.0, 0.1);
    EXPECT_TRUE(Events("respawn").empty()) << "no respawn in a reality run";
}

TEST_F(FixtureLevelRun, TouchingTheFinishRecordsTheLevelAndHandsOver) {
    Play("normal");
    auto level = RecordLibrary::Get<LevelData>("levels/level1a");
    ASSERT_TRUE(level);
    ASSERT_FALSE(level->isBeaten);
    // One death first, so the record's deaths show it.
    ASSERT_TRUE(Hold(KeyCode::LeftArrow, 3, [&] { return Dead(); }));
    FramesUntil("respawn", 1, 4);
    // Under the ledge, then up through it, since the boy passes it from below, into the finish.
    ASSERT_TRUE(Hold(KeyCode::RightArrow, 2, [&] { return X() > 2.3f; }));
    Input::SetKey(KeyCode::J, true);
    Frames(40, kDt);
    Input::SetKey(KeyCode::J, false);
    Frames(60, kDt);
    auto finished = Events("level_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["deaths"], 1);
    EXPECT_TRUE(level->isBeaten);
    EXPECT_EQ(level->totalDeaths, 1u);
    EXPECT_GT(level->totalPlayTime, 0.f);
    auto request = Events("scene_request");
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0]["next"], "SceneLevel1b");
    EXPECT_EQ(Globals::nextSceneName, "SceneLevel1b");
}

TEST_F(FixtureLevelRun, ThePathFollowerRunsToItsLastPointWhenSwitchedOn) {
    Play("normal");
    auto* mover = GameObject::Find("Mover")->GetComponent<QAVPathFollow>();
    EXPECT_FALSE(mover->isEnabled);
    Frames(30, kDt);
    EXPECT_NEAR(mover->transform().position().x, 24, 0.01);  // still until switched on
    mover->isEnabled = true;
    Frames(90, kDt);  // 4 units at 4 units a second
    EXPECT_TRUE(mover->isFinished);
    EXPECT_NEAR(mover->transform().position().x, 28, 0.1);  // within its goal distance
}

}  // namespace

REGISTER_COMPONENT(ResetOrderProbe);

// The first picture of the intro level is the settled one: the camera already frames the boy
// and no checkpoint effect stands over him.
TEST(IntroLevelRun, TheFirstFrameShowsTheSettledCamera) {
    TempDir dir;
    auto shoot = [&](int frame) {
        const std::string shot = dir.path() + "/frame" + std::to_string(frame) + ".png";
        std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene SceneLevel0 --frames " + std::to_string(frame) +
                          " --screenshot " + shot + " --data-dir " + dir.path() + "/data --app-dir " + dir.path() +
                          "/app >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return shot;
    };
    struct Picture {
        int groundTop = -1;  // first row of the ground in the left column
        int effectPixels = 0;
    };
    auto look = [](const std::string& shot) {
        Picture p;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
        if (!px) return p;
        auto near = [&](int i, int r, int g, int b) {
            return std::abs(px[3 * i] - r) < 8 && std::abs(px[3 * i + 1] - g) < 8 && std::abs(px[3 * i + 2] - b) < 8;
        };
        // The ground's lit earth is the first warm row below the sky in the left column.
        for (int y = h / 3; y < h && p.groundTop < 0; ++y) {
            const unsigned char* c = px + 3 * (y * w + 20);
            if (c[0] > 120 && c[0] > c[2] + 30) p.groundTop = y;
        }
        // The cores of the three checkpoint sparks.
        for (int i = 0; i < w * h; ++i)
            p.effectPixels += near(i, 0x4F, 0xBF, 0x73) || near(i, 0x3F, 0xB6, 0xE8) || near(i, 0xF2, 0xC2, 0x30);
        stbi_image_free(px);
        return p;
    };
    Picture first = look(shoot(1)), settled = look(shoot(10));
    ASSERT_GE(settled.groundTop, 0);
    EXPECT_EQ(first.groundTop, settled.groundTop);
    EXPECT_EQ(first.effectPixels, 0);
}
