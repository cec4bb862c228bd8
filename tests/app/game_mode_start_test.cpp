// --mode: play starts in a game mode at the scene's stage and level, as from the world map.
#include "app/CommandLine.hpp"
#include "app/GameModeStart.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class GameModeStart : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Folders::SetPersistentData(dir.path());
        Folders::SetApplicationData(dir.path());
        Globals::ResetForTests();
    }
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
    };
    for (auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_EQ(ParseCommandLine(c.args, o, error), c.error.empty()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
