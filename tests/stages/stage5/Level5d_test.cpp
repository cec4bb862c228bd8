// Level 5d on its real scene: the health its boss paths count, the sweeps' pairs, what a respawn
// starts or frees per run kind and checkpoint, the zoom re-pin, and the scene refused with too
// few sweep projectiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/EventCenter.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "stages/stage5/BossZazovove.hpp"
#include "stages/stage5/BossZazovoveBorder.hpp"
#include "stages/stage5/BossZazovoveBorders.hpp"
#include "stages/stage5/Level5d.hpp"
#include "stages/stage5/ZazovoveObstaclePath.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class Level5dTest : public Stage2LevelTest<Level5d> {
protected:
    // The event centre is static and outlives a test. It is emptied after the base set-up and
    // again before the base tear-down, so no listener or event passes from one test to the next.
    void SetUp() override {
        Stage2LevelTest<Level5d>::SetUp();
        EventCenter::ResetForTests();
    }
    void TearDown() override {
        EventCenter::ResetForTests();
        Stage2LevelTest<Level5d>::TearDown();
    }
    // The obstacles the trace saw triggered whose names start with `prefix`, in order.
    std::vector<std::string> Triggered(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& line : traces) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.value("event", "") != "obstacle_triggered") continue;
            const std::string name = j.value("name", "");
            // Searching backwards from position 0 can match only at the start, which makes this a
            // starts-with test. The prefix is cut off, so "Sweep16" is returned as "16".
            if (name.rfind(prefix, 0) == 0) out.push_back(name.substr(prefix.size()));
        }
        return out;
    }
};

TEST_F(Level5dTest, TheBossPathsCountTheHealthTheFightExpects) {
    Play("SceneLevel5d", "normal");
    ASSERT_TRUE(level->bossZazovove);
    // the boss sits under the script, so its path messages reach it
    EXPECT_EQ(level->bossZazovove->GetComponentInParent<Level5d>(), level);
    ASSERT_EQ(level->bossZazovove->paths.size(), 3u);
    std::vector<int> damage, snakes;
    for (auto& path : level->bossZazovove->paths) {
        ASSERT_TRUE(path);
        const auto& names = path->CallbackFunctions;
        // One count of damage messages and one of snake attacks for each path. The loop below
        // compares i + 1 with the sizes, since subtracting one from the size of an empty list
        // would wrap round to a huge number.
        int d = 0, s = 0;
        // the last node ends a charge and acts on nothing
        for (size_t i = 0; i + 1 < names.size() && i + 1 < path->nodes.size(); ++i) {
            d += names[i] == "ZazovoveDamaged";
            s += names[i] == "BossSnakesAttack";
        }
        damage.push_back(d);
        snakes.push_back(s);
    }
    // A phase starts with the damage still to come: 9 + 8 + 10 = 27 for the first, 8 + 10 = 18 for
    // the second and 10 for the last. Adding or removing a damage node in the scene therefore
    // moves these totals too.
    EXPECT_EQ(damage, (std::vector<int>{9, 8, 10}));
    EXPECT_GE(snakes[1], 1);
    // The sweeps reach index 7 + 24 = 31, so fewer than 32 projectiles would leave the last ones
    // without a target.
    EXPECT_GE(level->bossProjectiles2.size(), Level5d::kSweepProjectiles);
    EXPECT_EQ(level->StartHP(0), 27);
    EXPECT_EQ(level->StartHP(1), 18);
    EXPECT_EQ(level->StartHP(2), 10);
    level->bossZazovoveHP = 18;
    // The fraction is taken of the whole fight's 27, not of the current phase's start, so 18 left
    // is two thirds.
    EXPECT_FLOAT_EQ(level->HealthFraction(), 18.f / 27.f);
}

TEST_F(Level5dTest, TheFirstPhaseTakesNineHitsAndSweepsInPairsSixteenApart) {
    Play("SceneLevel5d", "speedrun");
    // The boss is shown, given his health and set going by hand, which starts the fight without
    // walking the boy to it.
    level->bossZazovove->gameObject()->SetActive(true);
    level->bossZazovoveHP = 27;
    level->StartCoroutine("BossCo", level->BossCo());
    Seconds(15.2);  // the phase, up to the second charge
    // 27 less the nine hits of the first path leaves 18, the same value StartHP gives for the
    // second phase.
    EXPECT_EQ(level->bossZazovoveHP, 18) << "charge 0 sends nine damage messages";
    std::vector<std::string> want;
    // The first sweep runs upward in pairs: 0 and 16, 1 and 17, up to 7 and 23.
    for (int i = 0; i <= 7; ++i) want.insert(want.end(), {std::to_string(i), std::to_string(i + 16)});
    // The second runs downward through the other half: 15 and 31, 14 and 30, down to 8 and 24.
    // Together the two fire each of the 32 projectiles once, and the comparison below checks the
    // order as well.
    for (int i = 7; i >= 0; --i) want.insert(want.end(), {std::to_string(i + 8), std::to_string(i + 24)});
    EXPECT_EQ(Triggered("Sweep"), want);
    EXPECT_EQ(Triggered("Volley0Shot").size(), 4u);
    EXPECT_EQ(Triggered("Volley1Shot").size(), 4u);
    // a death ends the choreography where it stands
    manager->KillPlayer(nullptr);
    // Health is read straight after the death and again 8 s later. A fight routine still running
    // would go on to its second charge in that time, lowering the health or firing a Strike.
    const int hp = level->bossZazovoveHP;
    Seconds(8);
    EXPECT_EQ(level->bossZazovoveHP, hp);
    EXPECT_TRUE(Triggered("Strike").empty()) << "no second charge after the death";
}

TEST_F(Level5dTest, EachRespawnEitherStartsTheOpeningTalkOrFreesTheBoy) {
    struct Case {
        const char* name;
        const char* mode;
        int checkpoint;
        bool talkDone;
        bool talks;
    };
    const std::vector<Case> cases = {
        {"the first life", "normal", 0, false, true},
        {"at the start after the talk", "normal", 0, true, false},
        {"at a later checkpoint", "normal", 1, false, false},
        // a speed run never plays the talk, and must not leave the boy frozen either
        {"a speed run at the start", "speedrun", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play("SceneLevel5d", c.mode);
        Globals::gameNumDeaths = 3;
        // The flag means the talk is still to come, so it is the opposite of talkDone.
        level->isFirstTimeScene = !c.talkDone;
        if (c.checkpoint > 0) {
            level->SensorChangeLevelBound1Touched();  // out of the opening's bounds
            Seconds(0.6);
            ReachCheckpoint(c.checkpoint);
        }
        // frozen as the fight's opening freezes him
        QAVGameManager::InstanceQAV()->FreezeCharacter(true);
        // Only what the respawn itself causes is to be counted. The boy was frozen just before, so
        // finding him able to move afterwards proves that the respawn freed him.
        traces.clear();
        DieAndRespawn();
        EXPECT_EQ(Count("monologue", "key", "level5d1"), c.talks ? 1 : 0);
        // Talking and moving exclude each other: the talk keeps him frozen, and without it nothing
        // else would release him.
        EXPECT_EQ(CanMove(), !c.talks);
        EXPECT_EQ(Count("music", "clip", "music_s5d_approach"), 0) << "the approach music is never restarted";
        // The boss and his borders are hidden after a respawn in all four cases, whether or not
        // the talk plays.
        EXPECT_FALSE(level->bossZazovove->gameObject()->activeSelf());
        for (auto& b : level->bossZazovoveBorders->borders) EXPECT_FALSE(b->gameObject()->activeSelf());
    }
}

TEST_F(Level5dTest, LevelResPinsTheZoomAtFivePointFour) {
    Play("SceneLevel5d", "speedrun");
    // The zoom is first moved away from 5.4 so that the event has something to undo. Both limits
    // have to come back too, or a later zoom could leave the pinned value.
    level->camera->SetCameraZoom(8.1f);
    EventCenter::send(EventTypes::LevelRes);
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 5.4f);
    EXPECT_FLOAT_EQ(level->camera->MinimumZoom, 5.4f);
    EXPECT_FLOAT_EQ(level->camera->MaximumZoom, 5.4f);
}

// A scene of the script and its sweep projectiles alone.
std::string SweepScene(int shots) {
    // Two lists grow together: the obstacles, each with itself as destination, and the paths by
    // which the script refers to them. The comma goes before each entry but the first, as JSON
    // allows none at the end.
    std::string objects, refs;
    for (int i = 0; i < shots; ++i) {
        objects += std::string(i ? "," : "") + "{\"name\": \"S" + std::to_string(i) +
                   "\", \"components\": [{\"type\": \"MovingObstacle\", \"destination\": \"/S" + std::to_string(i) + "\"}]}";
        refs += std::string(i ? "," : "") + "\"/S" + std::to_string(i) + "\"";
    }
    return "{\"scene\": \"TestSweeps\", \"objects\": [" + objects +
           ", {\"name\": \"Script\", \"components\": [{\"type\": \"Level5d\", \"bossProjectiles2\": [" + refs + "]}]}]}";
}

// Has no fixture, so it resets the engine and the scene manager itself before each load; what the
// 31-shot case leaves behind must not reach the 32-shot one.
TEST(Level5dScene, FewerThanThirtyTwoSweepProjectilesIsRefusedWithTheScene) {
    TempDir content;
    content.Write("layers.json", "{\"layers\": {\"0\": \"Default\"}}");
    for (int shots : {31, 32}) {
        SCOPED_TRACE(shots);
        Engine::Get().ResetForTests();
        SceneManager::ResetForTests();
        Content::SetRoot(content.path());
        content.Write("scenes/TestSweeps.json", SweepScene(shots));
        std::string error;
        const bool loaded = SceneManager::LoadNow("TestSweeps", &error);
        // 31 and 32 stand on either side of the limit. The refusal has to name the object, the
        // component and the count found, so that the scene's author can locate it.
        EXPECT_EQ(loaded, shots >= 32) << error;
        if (!loaded) {
            EXPECT_NE(error.find("Script (Level5d)"), std::string::npos) << error;
            EXPECT_NE(error.find("31 sweep projectiles"), std::string::npos) << error;
        }
    }
    // The content root has to return to the game's folder before the temporary one is removed at
    // the end of this scope, or later tests would load from a folder that is gone.
    Engine::Get().ResetForTests();
    SceneManager::ResetForTests();
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
}

}  // namespace
