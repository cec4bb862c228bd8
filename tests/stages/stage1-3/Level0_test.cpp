// The intro level on its own scene: no jump, no HUD, and the first death leaves for the intro
// cinematic at normal speed, once however often the boy dies before it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/store/Files.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/Level0.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

class Level0Test : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        EngineTest::SetUp();
        FreshGameData(data.path());
        StartGameMode(Mode(), "SceneLevel0");
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow("SceneLevel0", &error)) << error;
        Frames(30, kDt);  // started and landed
        manager = QAVLevelManager::InstanceQAV();
        ASSERT_NE(manager, nullptr);
        boy = manager->player.get();
        level = GameObject::Find("LevelManagers")->GetComponent<Level0>();
        pit = GameObject::Find("Pit")->GetComponent<Obstacle>();
    }
    virtual std::string Mode() const { return "normal"; }
    void TearDown() override {
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == event) ++n;
        }
        return n;
    }
    TempDir data;
    QAVLevelManager* manager = nullptr;
    VovivCharacter* boy = nullptr;
    Level0* level = nullptr;
    Obstacle* pit = nullptr;
};

TEST_F(Level0Test, TheBoyWalksButCannotJumpAndTheHudIsHidden) {
    ASSERT_TRUE(boy && level);
    EXPECT_FALSE(boy->JumpEnabled);
    EXPECT_FALSE(QAVGUIManager::Instance()->GUI->gameObject()->activeSelf());
    const float y = boy->transform().position().y;
    Input::TapKey(KeyCode::J);
    Frames(30, kDt);
    EXPECT_TRUE(boy->controller()->IsGrounded());
    EXPECT_FLOAT_EQ(boy->transform().position().y, y);
}

TEST_F(Level0Test, LaterDeathsBeforeTheCinematicStartNothingNew) {
    ASSERT_TRUE(boy && pit);
    manager->KillPlayer(pit);
    Frames(1, kDt);
    EXPECT_TRUE(level->isKilled);
    // Respawned one second of scaled time later, he dies again before the scene changes.
    Frames(150, kDt);
    ASSERT_FALSE(boy->isKilled());
    manager->KillPlayer(pit);
    EXPECT_EQ(Count("death"), 2);
    bool left = false;
    for (int i = 0; i < 600 && !left; ++i) {
        Frames(1, kDt);
        left = SceneManager::ActiveSceneName() == "SceneCinematicIntro";
    }
    ASSERT_TRUE(left);
    EXPECT_EQ(Count("scene_request"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);  // although the last death halved it
    Frames(300, kDt);
    EXPECT_EQ(Count("scene_request"), 1);
}

class Level0RealityRunTest : public Level0Test {
protected:
    std::string Mode() const override { return "reality"; }
};

// The intro's record belongs to no stage: its scripted death does not end a reality run, the
// intro cinematic carries the run on into the story.
TEST_F(Level0RealityRunTest, TheIntroDeathCarriesTheRunOnIntoTheStory) {
    ASSERT_TRUE(boy && pit);
    manager->KillPlayer(pit);
    Frames(8 * 60, kDt);
    std::vector<std::string> next;
    for (auto& line : traces) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "scene_request") next.push_back(j.value("next", ""));
    }
    EXPECT_EQ(next, std::vector<std::string>{"SceneCinematicIntro"});
    EXPECT_EQ(Globals::gameType, Globals::GameType::RealityRunMode);
}

}  // namespace
