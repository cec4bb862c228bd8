// The sinking level: the push on the living boy, scaled with time, and the opening monologue at
// every life whatever the checkpoint.
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "edition/GameTipsStop.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/store/Files.hpp"
#include "screens/GUIControl.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/Level1b.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

// Loads the sinking level in a normal run, gets its offer panel out of the way, and measures the
// push by calling the level's Update by hand between simulated frames. Monologues and hints are
// checked through the trace lines, which run on from the load.
class Level1bTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        EngineTest::SetUp();
        FreshGameData(data.path());
        StartGameMode("normal", "SceneLevel1b");
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow("SceneLevel1b", &error)) << error;
        Frames(30, kDt);
        manager = QAVLevelManager::InstanceQAV();
        // A fatal assertion in SetUp makes the test framework skip the test body, so the tests use
        // these pointers without checking them again.
        ASSERT_NE(manager, nullptr);
        // the level's offer panel, declined as the replay does
        if (manager->gametis) manager->gametis->Level2bNoInfo();
        Frames(1, kDt);
        boy = manager->player.get();
        level = GameObject::Find("LevelManagers")->GetComponent<Level1b>();
        ASSERT_TRUE(boy && level);
    }
    void TearDown() override {
        // This state is reached through static calls and outlives the fixture, so it is cleared
        // here to keep it from the next test.
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    // How far one extra step of the script moves the boy down.
    float Push() {
        const float y = boy->transform().position().y;
        // Called outside the frame loop, so nothing else moves the boy between the two readings,
        // and deltaTime is still that of the last frame. A positive result means down.
        level->Update();
        return y - boy->transform().position().y;
    }
    int Monologues(const std::string& key) const {
        int n = 0;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "monologue" && j.value("key", "") == key) ++n;
        }
        return n;
    }
    TempDir data;
    QAVLevelManager* manager = nullptr;
    VovivCharacter* boy = nullptr;
    Level1b* level = nullptr;
};

TEST_F(Level1bTest, ThePushFollowsTheTimeScaleAndStopsWhileTheBoyIsDead) {
    // At normal speed one step is 0.8 / 60, about 0.0133 units.
    EXPECT_NEAR(Push(), 0.8f * Time::deltaTime(), 1e-5f);
    EXPECT_NEAR(Push(), 0.8f * kDt, 1e-4f);
    QAVGameManager::InstanceQAV()->SetTimeScale(0.5f);
    // A new time scale reaches deltaTime with the next frame, so one frame must pass before
    // measuring. At half speed the step is 0.4 / 60, about 0.0067 units.
    Frames(1, kDt);
    EXPECT_NEAR(Push(), 0.4f * kDt, 1e-4f);
    QAVGameManager::InstanceQAV()->SetTimeScale(0);
    Frames(1, kDt);
    EXPECT_NEAR(Push(), 0.f, 1e-6f);
    // Normal time is restored first, so the missing push below comes from the death and not from
    // the stopped clock.
    QAVGameManager::InstanceQAV()->SetTimeScale(1);
    manager->KillPlayer(nullptr);
    Frames(1, kDt);
    EXPECT_EQ(Push(), 0.f);
}

TEST_F(Level1bTest, EveryLifeStartsWithTheOpeningMonologueAtAnyCheckpoint) {
    EXPECT_EQ(Monologues("level1b1"), 1);
    manager->KillPlayer(nullptr);
    Frames(240, kDt);
    EXPECT_EQ(Monologues("level1b1"), 2);
    // Moves the respawn off the first checkpoint, index 0.
    manager->currentCheckPointIndex(1);
    manager->KillPlayer(nullptr);
    Frames(240, kDt);
    EXPECT_EQ(Monologues("level1b1"), 3) << "no first-checkpoint rule here";
}

TEST_F(Level1bTest, EveryLifeShowsTheHorizontalMoveHintForTwoSeconds) {
    GUIControl* hint = QAVGUIManager::Instance()->GUIControl.get();
    ASSERT_NE(hint, nullptr) << "the scene has its hint panel";
    // the scene started half a second ago; the level's offer panel may have held the time since
    EXPECT_TRUE(hint->isShown);
    EXPECT_TRUE(hint->content->activeSelf());
    // With the half second from SetUp this reaches about 1.9 s, just inside the two seconds; the
    // next wait goes to about 2.6 s.
    Frames(int(1.4 / kDt), kDt);
    EXPECT_TRUE(hint->isShown);
    Frames(int(0.7 / kDt), kDt);
    EXPECT_FALSE(hint->isShown);
    manager->currentCheckPointIndex(1);
    manager->KillPlayer(nullptr);
    // One scaled second at half speed lasts two real ones, so 2.3 s lands about 0.3 s into the new
    // life.
    Frames(int(2.3 / kDt), kDt);  // the respawn: a second of the halved time after the death
    EXPECT_TRUE(hint->isShown);
    Frames(int(2.0 / kDt), kDt);
    EXPECT_FALSE(hint->isShown);
    Json shown;
    int kinds = 0;
    for (auto& line : traces) {
        shown = Json::parse(line, nullptr, false);
        if (shown.is_object() && shown.value("event", "") == "control_hint" && shown.value("shown", false)) {
            // The default of -1 makes a hint traced without a kind fail here.
            EXPECT_EQ(shown.value("kind", -1), static_cast<int>(GUIControl::Kind::MoveHor));
            ++kinds;
        }
    }
    EXPECT_EQ(kinds, 2);
}

}  // namespace
