// --mode: play starts in a game mode at the scene's stage and level, as from the world map.
#include "app/CommandLine.hpp"
#include "app/GameModeStart.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class GameModeStart : public EngineTest {
protected:
    // Both folders point into the temporary directory before a test touches the data manager, so
    // saves are written there and each test begins without any.
    void SetUp() override {
        EngineTest::SetUp();
        Folders::SetPersistentData(dir.path());
        Folders::SetApplicationData(dir.path());
        Globals::ResetForTests();
    }
    // Globals are static and would carry one test's mode and stage into the next.
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }
    TempDir dir;
};

TEST_F(GameModeStart, SetsTheGameTypeFlavourStageAndLevelBeforeTheScene) {
    using T = Globals::GameType;
    struct Case {
        const char* mode;
        const char* scene;
        T type;
        StoryModeType flavour;
        // The stage is the scene's digit less one, and the level counts its letter from b:
        // SceneLevel2c gives 1 and 1, SceneLevel3b gives 2 and 0, and an "a" scene gives level -1.
        int stage, level;
    } cases[] = {
        {"normal", "SceneLevel1b", T::StoryMode, StoryModeType::Normal, 0, 0},
        {"goldfish", "SceneLevel2c", T::StoryMode, StoryModeType::GoldFish, 1, 1},
        {"narrative", "SceneLevel1a", T::StoryMode, StoryModeType::Narrative, 0, -1},
        {"speedrun", "SceneLevel3b", T::SpeedRunMode, StoryModeType::Normal, 2, 0},
        {"reality", "SceneLevel0", T::RealityRunMode, StoryModeType::Normal, 0, -1},  // the intro: no stage
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Globals::ResetForTests();
        // Both values differ from the 3 and 0 expected below, so the checks pass only if
        // StartGameMode sets them itself. They have to be set after the reset.
        Globals::gameNumDeaths = 0;
        Globals::levelTimer = 9;
        StartGameMode(c.mode, c.scene);
        EXPECT_EQ(Globals::gameType, c.type);
        EXPECT_EQ(Globals::storyModeType, c.flavour);
        EXPECT_EQ(Globals::currentStageIndex, c.stage);
        EXPECT_EQ(Globals::currentLevelIndex, c.level);
        EXPECT_EQ(Globals::gameNumDeaths, 3);
        EXPECT_EQ(Globals::levelTimer, 0);
    }
}

// Covers two runs in slot 1: the first finds it empty and must fill it without touching slots 0
// and 2, the second must find what the first one saved.
TEST_F(GameModeStart, ASlotRunRecordsInItsSlot) {
    QAVDataManager* data = QAVDataManager::Instance();
    ASSERT_FALSE(data->saves[1].isActive);
    // The slot is chosen before the mode starts, so that the mode's flavour ends up in that slot.
    StartInSaveSlot(1);
    StartGameMode("goldfish", "SceneLevel1b");
    EXPECT_EQ(data->currentSaveDataId, 1);
    EXPECT_TRUE(data->saves[1].isActive) << "an empty slot gets a new game";
    EXPECT_FALSE(data->saves[0].isActive);
    EXPECT_FALSE(data->saves[2].isActive);
    EXPECT_EQ(Globals::storyModeType, StoryModeType::GoldFish) << "--mode sets the flavour of the run";

    // What play changes is saved into the slot, and the next run in it continues from there.
    auto level = data->GetLevel(data->levels.at(1)->id);
    level->isBeaten = true;
    data->SaveData();
    // The reset stands for quitting between the two runs. The manager is then asked for again
    // instead of using the earlier pointer, and the slot must be active before StartInSaveSlot
    // opens it.
    Engine::Get().ResetForTests();
    data = QAVDataManager::Instance();
    ASSERT_TRUE(data->saves[1].isActive);
    StartInSaveSlot(1);
    EXPECT_TRUE(data->GetLevel(level->id)->isBeaten);
    // The slot keeps the flavour as a number, hence the cast.
    EXPECT_EQ(data->saves[1].storyMode, uint32_t(StoryModeType::GoldFish));
}

// Uses a plain TEST because parsing needs no engine. The slot cases sit just outside both ends of
// the range, 3 and -1; the latter also looks like a flag but must be read as the value.
TEST(GameModeFlag, NeedsAKnownModeAndAScene) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    } cases[] = {
        {{"--scene", "SceneLevel0", "--mode", "reality"}, ""},
        {{"--mode", "normal"}, "--mode needs --scene NAME"},
        {{"--scene", "SceneLevel0", "--mode", "hard"},
         "--mode expects normal, goldfish, narrative, speedrun or reality, got 'hard'"},
        {{"--scene", "SceneLevel0", "--mode"}, "--mode needs a value"},
        {{"--scene", "SceneLevel1a", "--mode", "normal", "--slot", "2"}, ""},
        {{"--scene", "SceneLevel1a", "--mode", "normal", "--slot", "3"}, "--slot expects 0, 1 or 2, got '3'"},
        {{"--scene", "SceneLevel1a", "--mode", "normal", "--slot", "-1"}, "--slot expects 0, 1 or 2, got '-1'"},
        {{"--scene", "SceneLevel1a", "--slot", "0"}, "--slot needs --scene NAME and --mode MODE"},
    };
    for (auto& c : cases) {
        Options o;
        std::string error;
        // The result and the message are checked together: an accepted line must return true and
        // leave error empty, a refused one must return false with exactly this text.
        EXPECT_EQ(ParseCommandLine(c.args, o, error), c.error.empty()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
