// Glider cliff: the boy gets up once per scene load; the ride starts only from the glider's
// perch, with the rumble that its arrival replaces; the reaper's two conversations leave the
// memo; a speed run keeps the ride and drops the reaper.
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVPathFollow.hpp"
#include "gameplay/QAVSensor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "stages/stage1-3/GliderSystem.hpp"
#include "stages/stage1-3/Level3e.hpp"
#include "story/CharacterGrim.hpp"
#include "tests/stages/stage1-3/Stage3LevelTest.hpp"

namespace {

class Level3eTest : public Stage3LevelTest<Level3e> {
protected:
    bool PerchShown() const { return level->gliderRigidPlatform->activeSelf(); }
    bool ReaperShown() const { return level->grimReaper->gameObject()->activeSelf(); }
    bool Raising() const { return boy->vovivRaiseAnimation && boy->vovivRaiseAnimation->activeInHierarchy(); }
    void ExpectShake(Vector3 asked, const char* what) {
        const Vector3 s = ShakeProbe::Of(level->camera.get());
        EXPECT_NEAR(s.x, asked.x * QAVCameraController::SHAKE_MULTIPLIER, 1e-5f) << what;
        EXPECT_LE(s.y, asked.y) << what;
        EXPECT_GT(s.y, asked.y - 0.3f) << what;
    }
    // What every reset leaves, whatever the checkpoint.
    void ExpectResetState() {
        EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{0, 3, 0}));
        EXPECT_FALSE(level->sensorGlider->gameObject()->activeSelf());
        EXPECT_FALSE(PerchShown());
        EXPECT_FALSE(level->isGliderActivated);
        EXPECT_FALSE(ReaperShown());
    }
    // The boy set down on the glider's deck, the perch's sensor touched.
    void OntoTheGlider(float above) {
        QAVPathFollow* follower = level->glider->glider.get();
        boy->transform().SetPosition(follower->transform().position() + Vector3{0, above, 0});
        level->SensorGliderBecomeRigidTriggered();
    }
};

TEST_F(Level3eTest, TheBoyGetsUpOnceThenTheFirstCheckpointGivesTheMonologueAndLaterOnesNothing) {
    Play("SceneLevel3e", "normal");
    // the first life: the get-up, the title after it
    EXPECT_TRUE(Raising());
    EXPECT_EQ(Count("growl", "kind", "level"), 0);
    Seconds(4.2);
    EXPECT_EQ(Count("growl", "kind", "level"), 1);
    EXPECT_EQ(Count("monologue", "key", "level3e1"), 1);
    ExpectResetState();
    // again at the first checkpoint: the monologue at once, no get-up
    traces.clear();
    DieAndRespawn();
    EXPECT_FALSE(Raising());
    EXPECT_TRUE(CanMove());
    EXPECT_EQ(Count("monologue", "key", "level3e1"), 1);
    ExpectResetState();
    // at the landing's checkpoint: nothing
    ReachCheckpoint(1);
    traces.clear();
    DieAndRespawn();
    EXPECT_EQ(Count("monologue", "key", "level3e1"), 0);
    EXPECT_TRUE(CanMove());
    ExpectResetState();
}

TEST_F(Level3eTest, TheRideStartsFromThePerchWithItsRumbleAndTheArrivalReplacesIt) {
    Play("SceneLevel3e", "normal");
    Seconds(5);
    traces.clear();
    OntoTheGlider(0.05f);
    EXPECT_TRUE(PerchShown());
    Frames(3, kDt);
    EXPECT_TRUE(level->isGliderActivated);
    EXPECT_TRUE(level->glider->isGliderMoving);
    ExpectShake({0.01f, 100, 1}, "the rumble");
    Seconds(0.3);
    EXPECT_EQ(Count("sfx", "clip", "sfx_glider"), 1) << "the level sound, 0.2 s in";
    // a second touch of the perch's sensor starts nothing more
    level->SensorGliderBecomeRigidTriggered();
    for (int i = 0; i < 600 && !level->glider->glider->isFinished; ++i) Frames(1, kDt);
    Frames(1, kDt);
    EXPECT_EQ(Count("level_message", "name", "QAVPathFollowFinished"), 1);
    ExpectShake({0.05f, 0.4f, 1}, "the arrival's bump");
    EXPECT_EQ(Count("glider", "state", "started"), 1);
}

TEST_F(Level3eTest, LandingBelowThePerchTakesItAwayAndTheGliderWaitsForTheNextLife) {
    Play("SceneLevel3e", "normal");
    Seconds(5);
    traces.clear();
    // down in the chasm on a ledge of rock below the perch's height
    GameObject* ledge = GameObject::Create("LowLedge");
    ledge->layer = 8;  // Platforms
    ledge->transform().SetPosition({24, -2.5f, 0});
    ledge->AddComponent<BoxCollider2D>()->size = {4, 1};
    boy->transform().SetPosition(Vector3{24, -1.9f, 0});
    Seconds(0.5);
    ASSERT_TRUE(boy->controller()->IsGrounded());
    level->SensorGliderBecomeRigidTriggered();
    Seconds(0.5);
    EXPECT_FALSE(PerchShown());
    EXPECT_FALSE(level->isGliderActivated);
    EXPECT_FALSE(level->glider->isGliderMoving);
    EXPECT_EQ(Count("glider", "state", "started"), 0);
    Destroy(ledge);
    DieAndRespawn();
    OntoTheGlider(0.05f);
    Frames(3, kDt);
    EXPECT_TRUE(level->glider->isGliderMoving) << "the next life tries again";
}

TEST_F(Level3eTest, TheReapersTwoConversationsLeaveTheMemo) {
    Play("SceneLevel3e", "normal");
    Seconds(5);
    ReachCheckpoint(1);
    traces.clear();
    level->SensorCutsceneGrimTriggered();
    Seconds(0.2);
    EXPECT_FALSE(boy->isFacingRight());
    EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{-6, 1.5f, 0}));
    EXPECT_TRUE(ReaperShown());
    EXPECT_NEAR(level->grimReaper->transform().position().x, boy->transform().position().x - 8, 0.01f);
    ASSERT_TRUE(Until("level3e_grim1", "completed", 8, true));
    Frames(6, kDt);
    EXPECT_EQ(Count("monologue", "key", "mark_swt"), 1);
    ASSERT_TRUE(Until("level3e_grim2", "completed", 10, true));
    EXPECT_FALSE(MemoUnlocked("level3e"));
    Seconds(1.8);
    EXPECT_EQ(Count("monologue", "key", "level3e2"), 1);
    EXPECT_TRUE(MemoUnlocked("level3e"));
    EXPECT_EQ(Count("growl", "kind", "memo"), 1);
    EXPECT_TRUE(CanMove());
    EXPECT_FALSE(level->camera->isCinematicMode);
}

TEST_F(Level3eTest, ASpeedRunKeepsTheRide) {
    Play("SceneLevel3e", "speedrun");
    Seconds(5);
    OntoTheGlider(0.05f);
    Frames(3, kDt);
    EXPECT_TRUE(level->glider->isGliderMoving);
}

}  // namespace
