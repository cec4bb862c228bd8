// The fly power-up: the opening keeps the stalagmite sensors off, lifts the boy two units and
// ends with the flap hint and the memo; a respawn at the start after it shows only the hint; a
// speed run plays the opening (its scene ends at once) but not the reaper's second scene.
#include "gameplay/VovivPowerUpFly.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "screens/GUIControl.hpp"
#include "stages/stage5/Level5c.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

class Level5cTest : public Stage2LevelTest<Level5c> {
protected:
    bool SensorsOn() const {
        for (auto& s : level->sensorStalagmits)
            if (!s || !s->activeSelf()) return false;
        return !level->sensorStalagmits.empty();
    }
    int Hints(bool shown) const {
        int n = 0;
        for (auto& t : traces) {
            nlohmann::json j = nlohmann::json::parse(t, nullptr, false);
            if (j.is_object() && j.value("event", "") == "control_hint" && j.value("shown", !shown) == shown &&
                (!shown || j.value("kind", -1) == int(GUIControl::Kind::MoveFlap)))
                ++n;
        }
        return n;
    }
};

TEST_F(Level5cTest, TheOpeningLiftsTheBoyAndEndsWithTheFlapHint) {
    Play("SceneLevel5c", "normal");
    EXPECT_FALSE(SensorsOn());
    EXPECT_FALSE(boy->spriteRenderer->enabled());
    GameObject* fly = level->vovivPowerUpFly->gameObject();
    const float y0 = fly->transform().position().y;
    ASSERT_TRUE(Until("level5c_grim0", "started", 6, false));
    ASSERT_TRUE(Until("level5c_grim0", "completed", 10, true));
    Seconds(0.7);
    EXPECT_TRUE(boy->spriteRenderer->enabled()) << "shown once the figure has flown";
    Seconds(3);
    EXPECT_NEAR(fly->transform().position().y, y0 + 2, 0.05) << "the overlay rose two units";
    EXPECT_TRUE(level->vovivPowerUpAnimator->GetBool("fly"));
    EXPECT_FALSE(CanMove());
    Seconds(2.2);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(MemoUnlocked("level5c1"));
    EXPECT_EQ(Hints(true), 1);
    EXPECT_FALSE(SensorsOn()) << "a second after the hint";
    Seconds(1);
    EXPECT_TRUE(SensorsOn());
    EXPECT_FALSE(level->isFirstTimeCutscene);
    Seconds(3.2);
    EXPECT_EQ(Hints(false), 1) << "the hint stays 4 s";
    // a death at the start: no opening, the hint again, the sensors on at once
    traces.clear();
    DieAndRespawn();
    EXPECT_TRUE(SensorsOn());
    EXPECT_TRUE(CanMove());
    EXPECT_EQ(Hints(true), 1);
    EXPECT_EQ(Count("cutscene"), 0);
}

TEST_F(Level5cTest, ASpeedRunPlaysTheOpeningButNotTheReapersSecondScene) {
    Play("SceneLevel5c", "speedrun");
    Seconds(14);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(MemoUnlocked("level5c1"));
    traces.clear();
    level->SensorCutSceneGrim1Triggered();
    Seconds(1);
    EXPECT_TRUE(CanMove());
    EXPECT_EQ(Count("cutscene"), 0);
    EXPECT_FALSE(MemoUnlocked("level5c2"));
}

TEST_F(Level5cTest, TheReapersSecondSceneHoldsTheBoyInTheAirAndLeavesItsMemo) {
    Play("SceneLevel5c", "normal");
    ASSERT_TRUE(Until("level5c_grim0", "completed", 16, true));
    Seconds(7);
    ASSERT_TRUE(CanMove());
    level->SensorCutSceneGrim1Triggered();
    EXPECT_FALSE(CanMove());
    ASSERT_TRUE(Until("level5c_grim1", "started", 5, false));
    EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{6, 3, 0}));
    ASSERT_TRUE(Until("level5c_grim1", "completed", 10, true));
    EXPECT_FALSE(MemoUnlocked("level5c2"));
    Seconds(4.2);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(MemoUnlocked("level5c2"));
    EXPECT_EQ(level->camera->fixedLookAhead, Vector3{});
}

}  // namespace
