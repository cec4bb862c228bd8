/*
 * Checks the global game state: the mode predicates, what starting a game resets, the scene
 * mapping, the detection of slow frames, and the switches read from config.txt. That state is
 * static and outlives a test, so the fixture resets it both before and after each one. The
 * configuration tests build on the same fixture and also swap the application data folder for a
 * temporary one, and they set the story mode themselves because it can override what the file
 * says.
 */
#include <gtest/gtest.h>

#include "edition/GameCesData.hpp"
#include "edition/SingletonComponent.hpp"
#include "platform/core/Time.hpp"
#include "platform/store/Files.hpp"
#include "state/GameConfig.hpp"
#include "state/GeneralUtil.hpp"
#include "state/Globals.hpp"
#include "state/LevelData.hpp"
#include "state/ObstacleData.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class GlobalsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Globals::ResetForTests();
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }
};

using GT = Globals::GameType;
using SM = StoryModeType;

// The plain predicates look at one setting each, while the two Run predicates combine several. A
// goldfish run needs StoryMode as well as the GoldFish story. A narrative run means, in StoryMode,
// the Narrative story with ZhonDian off; in the other two game types it follows Wudi instead, so
// SpeedRunMode with the Normal story and Wudi on counts as one.
TEST_F(GlobalsTest, ModePredicates) {
    struct Row {
        GT type;
        SM story;
        bool wudi, zhonDian;
        bool goldfish, narrative, speed, reality, goldfishRun, narrativeRun;
    };
    const Row rows[] = {
        {GT::StoryMode, SM::Normal, false, false, false, false, false, false, false, false},
        {GT::StoryMode, SM::GoldFish, false, false, true, false, false, false, true, false},
        {GT::StoryMode, SM::Narrative, false, false, false, true, false, false, false, true},
        {GT::StoryMode, SM::Narrative, false, true, false, true, false, false, false, false},
        {GT::StoryMode, SM::Narrative, true, true, false, true, false, false, false, false},
        {GT::SpeedRunMode, SM::GoldFish, false, false, true, false, true, false, false, false},
        {GT::SpeedRunMode, SM::Narrative, false, false, false, true, true, false, false, false},
        {GT::SpeedRunMode, SM::Normal, true, false, false, false, true, false, false, true},
        {GT::RealityRunMode, SM::Normal, true, false, false, false, false, true, false, true},
        {GT::RealityRunMode, SM::GoldFish, false, false, true, false, false, true, false, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Each row sets all four inputs, because whatever it left alone would keep the value of
        // the row before.
        Globals::gameType = r.type;
        Globals::storyModeType = r.story;
        Globals::ZhonDian = r.zhonDian;
        SingletonComponent<GameCesData>::Instance()->Wudi = r.wudi;
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(Globals::isGoldfishMode(), r.goldfish);
        EXPECT_EQ(Globals::isNarrativeMode(), r.narrative);
        EXPECT_EQ(Globals::isSpeedRunMode(), r.speed);
        EXPECT_EQ(Globals::isRealityRunMode(), r.reality);
        EXPECT_EQ(Globals::isGoldfishModeRun(), r.goldfishRun);
        EXPECT_EQ(Globals::isNarrativeModeRun(), r.narrativeRun);
    }
}

TEST_F(GlobalsTest, StartsInNarrativeFlavour) {
    EXPECT_TRUE(Globals::isNarrativeMode());
    EXPECT_EQ(Globals::currentStageIndex, -1);
    EXPECT_EQ(Globals::lastFaderColor, Color::white());
}

TEST_F(GlobalsTest, InitGameResetsTheRunOnly) {
    // Every field gets a value before the call, so that the checks below can tell a reset field
    // from one that was left alone.
    Globals::gameNumDeaths = 0;
    Globals::gameTimer = 12;
    Globals::levelTimer = 3;
    Globals::levelNumDeaths = 4;
    Globals::realityRun_level = std::make_shared<LevelData>();
    Globals::realityRun_obstacle = std::make_shared<ObstacleData>();
    Globals::storyModeType = StoryModeType::GoldFish;
    Globals::nextSceneName = "SceneMap";
    Globals::leve2bVideo = true;
    Globals::Level4Speen = 0.5f;

    Globals::InitGame(GT::RealityRunMode, 2, -1);

    // A new run starts this counter at 3, unlike levelNumDeaths, which starts at 0.
    EXPECT_EQ(Globals::gameNumDeaths, 3);
    EXPECT_EQ(Globals::gameTimer, 0);
    EXPECT_EQ(Globals::levelTimer, 0);
    EXPECT_EQ(Globals::levelNumDeaths, 0u);
    EXPECT_EQ(Globals::realityRun_level, nullptr);
    EXPECT_EQ(Globals::realityRun_obstacle, nullptr);
    EXPECT_EQ(Globals::gameType, GT::RealityRunMode);
    EXPECT_EQ(Globals::currentStageIndex, 2);
    EXPECT_EQ(Globals::currentLevelIndex, -1);
    // From here on the values must survive: the story mode, the next scene and the two level flags
    // belong to more than one run.
    EXPECT_EQ(Globals::storyModeType, StoryModeType::GoldFish);
    EXPECT_EQ(Globals::nextSceneName, "SceneMap");
    EXPECT_TRUE(Globals::leve2bVideo);
    EXPECT_EQ(Globals::Level4Speen, 0.5f);
}

// A name without an entry comes back unchanged, and the match is case-sensitive, so scenelevel1a
// does not find the entry of SceneLevel1a.
TEST(GlobalsMapping, Table) {
    const std::pair<const char*, const char*> rows[] = {
        {"SceneLevel1a", "SceneCinematicDrowning1"}, {"SceneLevel2a", "SceneCinematicDrowning2"},
        {"SceneLevel3a", "SceneCinematicDrowning3"}, {"SceneLevel4a", "ScenePreLevel"},
        {"SceneLevel5a", "SceneCinematicVuraviFall"}, {"SceneLevel5g", "SceneLevel5f"},
        {"SceneLevel6a", "ScenePreLevel"},           {"SceneLevel1b", "SceneLevel1b"},
        {"scenelevel1a", "scenelevel1a"},            {"", ""},
    };
    for (auto& [from, to] : rows) EXPECT_EQ(Globals::GetSceneMapping(from), to) << from;
}

TEST_F(GlobalsTest, FrameDroppingAtHalfASecond) {
    // A lower cap would shorten the 0.5 s frame before the check sees it. Exactly half a second
    // already counts as dropping, 0.49 s does not.
    Time::SetMaximumDeltaTime(1);
    Frames(1, 0.5);
    EXPECT_TRUE(GeneralUtil::IsFrameDropping());
    Frames(1, 0.49);
    EXPECT_FALSE(GeneralUtil::IsFrameDropping());
}

class GameConfigTest : public GlobalsTest {
protected:
    void SetUp() override {
        GlobalsTest::SetUp();
        saved = Folders::applicationDataPath();
        Folders::SetApplicationData(app.path());
    }
    void TearDown() override {
        Folders::SetApplicationData(saved);
        GlobalsTest::TearDown();
    }
    GameConfig* Fresh() { return GameObject::Create("Config")->AddComponent<GameConfig>(); }
    TempDir app;
    std::string saved;
};

TEST_F(GameConfigTest, ReadsTheSwitches) {
    struct Row {
        const char* file;  // nullptr: no file
        bool unlock, invincible, warned;
    };
    // A missing file is normal and stays silent, but a file that is there and does not hold a JSON
    // object gives a warning and leaves both switches off. A value of the wrong type, such as
    // "yes", reads as false without a warning, and unknown keys are ignored.
    const Row rows[] = {
        {nullptr, false, false, false},
        {R"({"invincibleMode": true})", false, true, false},
        {R"({"unlockAllFeatures": true, "invincibleMode": true, "other": 1})", true, true, false},
        {R"({"unlockAllFeatures": "yes"})", false, false, false},
        {R"({"unlockAllFeatures": true,)", false, false, true},
        {"[true, true]", false, false, true},
        {"", false, false, true},
    };
    // After the reset the story mode is Narrative, which turns invincibleMode on by itself and
    // would hide what the file says.
    Globals::storyModeType = StoryModeType::Normal;
    for (auto& r : rows) {
        SCOPED_TRACE(r.file ? r.file : "(none)");
        // The row without a file must not find the one written by the row before, and an earlier
        // warning must not count for this row.
        Files::Remove(app.path() + "/config.txt");
        if (r.file) app.Write("config.txt", r.file);
        logs.clear();
        GameConfig* c = Fresh();
        c->Init();
        EXPECT_TRUE(c->isInited);
        EXPECT_EQ(c->unlockAllFeatures(), r.unlock);
        EXPECT_EQ(c->invincibleMode(), r.invincible);
        EXPECT_EQ(Logged("config.txt", LogLevel::Warning), r.warned);
        Destroy(c->gameObject());
        Frames(1);
    }
}

TEST_F(GameConfigTest, ReadsOnceAndFollowsNarrativeRuns) {
    app.Write("config.txt", R"({"invincibleMode": false})");
    Globals::storyModeType = StoryModeType::Normal;
    GameConfig* c = GameConfig::Instance();
    Frames(1);  // first start reads the file
    ASSERT_TRUE(c->isInited);
    app.Write("config.txt", R"({"invincibleMode": true, "unlockAllFeatures": true})");
    // The component is already initialized, so this second call must not pick up the changed file.
    c->Init();
    EXPECT_FALSE(c->unlockAllFeatures());
    EXPECT_FALSE(c->invincibleMode());
    Globals::storyModeType = StoryModeType::Narrative;
    // The answer is worked out at each call, so a change of story mode shows at once although the
    // file that was read says false.
    EXPECT_TRUE(c->invincibleMode());
}

}  // namespace
