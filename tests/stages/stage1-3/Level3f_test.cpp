// The windy canopy: the camera trembles for exactly as long as the boy is on a moving glider,
// any of them; the Jite's two conversations; a speed run has none.
#include "gameplay/QAVCameraController.hpp"
#include "stages/stage1-3/GliderSystem.hpp"
#include "stages/stage1-3/Level3f.hpp"
#include "tests/stages/stage1-3/Stage3LevelTest.hpp"

namespace {

class Level3fTest : public Stage3LevelTest<Level3f> {
protected:
    // The gliders' two flags as a frame would find them; the boy stays off every glider's
    // sensor, so nothing else changes them.
    void Set(int glider, bool moving, bool on) {
        level->gliders[glider]->isGliderMoving = moving;
        level->gliders[glider]->isPlayerOnIt = on;
    }
    bool Shaking() const { return ShakeProbe::Of(level->camera.get()).x > 0; }
};

TEST_F(Level3fTest, TheCameraTremblesWhileTheBoyIsOnAnyMovingGlider) {
    Play("SceneLevel3f", "normal");
    Seconds(0.5);
    ASSERT_EQ(level->gliders.size(), 3u);
    struct Step {
        int glider;
        bool moving, on, shaking;
        const char* what;
    };
    const Step steps[] = {
        {0, true, false, false, "a moving glider without him"},
        {0, false, true, false, "on a glider that waits"},
        {1, true, true, true, "on the second of two moving gliders"},
        {1, true, false, false, "he jumped off"},
        {1, true, true, true, "and landed on it again"},
        {1, false, true, false, "the ride ended under him"},
    };
    Set(0, true, false);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Set(s.glider, s.moving, s.on);
        Frames(1, kDt);
        EXPECT_EQ(level->isPlayerOnGlider, s.shaking);
        EXPECT_EQ(Shaking(), s.shaking);
        if (s.shaking) {
            const Vector3 shake = ShakeProbe::Of(level->camera.get());
            EXPECT_NEAR(shake.x, 0.01f * QAVCameraController::SHAKE_MULTIPLIER, 1e-5f);
            EXPECT_GT(shake.y, 99);
        }
    }
}

TEST_F(Level3fTest, TheJitesTwoConversationsThenTheBoyGoesOn) {
    Play("SceneLevel3f", "normal");
    Seconds(0.5);
    traces.clear();
    level->SensorCutsceneJiteTriggered();
    Frames(2, kDt);
    EXPECT_FALSE(CanMove());
    EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{8, 1, 0}));
    ASSERT_TRUE(Until("level3f_jite", "completed", 8, true));
    Seconds(2.9);
    EXPECT_EQ(Count("monologue", "key", "mark_speechless"), 1);
    EXPECT_EQ(Count("cutscene", "state", "started"), 1) << "3 s between the two";
    ASSERT_TRUE(Until("level3f_jite2", "completed", 8, true));
    Frames(2, kDt);
    EXPECT_EQ(level->camera->fixedLookAhead, Vector3{});
    EXPECT_FALSE(level->camera->isCinematicMode);
    EXPECT_TRUE(CanMove());
}

}  // namespace
