/*
 * Steps a camera controller by hand and compares its position, zoom and rumble calls with
 * worked-out numbers. The main fixture sets up a target whose own components are switched off, so
 * a test writes its position and speed directly, steps, and reads the camera back. Follow,
 * look-ahead, bounds, shake and timed moves all act on that one camera, so tests pin or switch off
 * whichever would blur the one they measure. The last fixture instead loads real levels and
 * compares a view guessed before loading with the one after the first frame.
 */
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/IVibrationDevice.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "app/GameModeStart.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// A rumble pad that writes down what it is asked.
class RecordingPad : public InputDevice, public IVibrationDevice {
public:
    // Calls in the order received, so a test can compare the whole sequence and catch an extra or
    // missing one.
    std::vector<std::string> calls;
    bool vibrating = false;
    bool Vibrate(float amplitude) override {
        // Cut to four characters so that amplitudes compare as short text: 0.03 prints as 0.030000
        // and is kept as 0.03.
        calls.push_back("vibrate " + std::to_string(amplitude).substr(0, 4));
        vibrating = true;
        return true;
    }
    bool IsVibrating() override { return vibrating; }
    bool StopVibration() override {
        calls.push_back("stop");
        vibrating = false;
        return true;
    }
    bool PauseVibration() override {
        // Pausing leaves `vibrating` as it is, since a paused rumble has not ended.
        calls.push_back("pause");
        return true;
    }
    bool UnPauseVibration() override {
        calls.push_back("unpause");
        return true;
    }
};

// A camera over a still target in a wide bounds box; one frame is one physics step.
class CameraTest : public EngineTest {
protected:
    // Seconds per step, so 50 steps make one second; the step counts in the tests follow from
    // this.
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        bounds = Box("Bounds", {0, 0}, {400, 200});
        bounds->gameObject()->tag = "LevelBounds";

        GameObject* t = GameObject::Create("Player");
        t->tag = "Player";
        t->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        controller = t->AddComponent<RaycastController>();
        auto* character = t->AddComponent<CharacterBehaviour>();
        // The tests move the target and set its speed themselves.
        character->SetEnabled(false);
        controller->SetEnabled(false);
        target = t;
        QAVGameManager::InstanceQAV()->Player = character;

        GameObject* c = GameObject::Create("Camera");
        c->tag = "MainCamera";
        c->transform().SetPosition({0, 0, -10});
        engineCamera = c->AddComponent<Camera>();
        camera = c->AddComponent<QAVCameraController>();
        // Equal limits pin the zoom at 5, half the view's height, so the target's speed cannot
        // change the framing unless a test sets them apart.
        camera->MinimumZoom = camera->MaximumZoom = 5;
        camera->CameraSpeed = 0;  // follows at once unless a test asks otherwise
        camera->ZoomSpeed = 0.05f;
        camera->HorizontalLookDistance = 2;
        camera->LookAheadTrigger = 0.05f;
        camera->ResetSpeed = 1;
    }
    void TearDown() override {
        // A test's pad lives on its own stack and is gone by now, so the device pointer is cleared
        // before the engine is torn down.
        VirtualInput::SetCurrentDevice(nullptr);
        EngineTest::TearDown();
    }

    // `size` is the full extent: a box of 40 by 20 at the origin reaches 20 to each side and 10 up
    // and down.
    LevelLimitsBox* Box(const char* name, Vector2 centre, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({centre.x, centre.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        return go->AddComponent<LevelLimitsBox>();
    }
    void Step(int n = 1) { Frames(n, kStep); }
    void MoveTarget(float x, float y) { target->transform().SetPosition({x, y, 0}); }
    Vector3 CameraPosition() const { return camera->transform().position(); }

    LevelLimitsBox* bounds = nullptr;
    GameObject* target = nullptr;
    RaycastController* controller = nullptr;
    Camera* engineCamera = nullptr;
    QAVCameraController* camera = nullptr;
};

// The zoom settles at the minimum plus the span times |speed| / 10. At speed 20 that is 5 + 2 x 2
// = 9, beyond MaximumZoom, which sets the slope and is no cap. With equal limits the span is 0 and
// speed has no effect. Each case starts from the zoom the last one left, so both directions are
// covered.
TEST_F(CameraTest, SpeedZoomConvergesWithoutAnUpperLimit) {
    struct Case {
        float speed, minZoom, maxZoom, expected;
    } cases[] = {{0, 5, 7, 5}, {10, 5, 7, 7}, {20, 5, 7, 9}, {-10, 5, 7, 7}, {10, 4, 4, 4}};
    Step();
    for (const Case& k : cases) {
        camera->MinimumZoom = k.minZoom;
        camera->MaximumZoom = k.maxZoom;
        controller->Speed = {k.speed, 0};
        Step(150);
        EXPECT_NEAR(engineCamera->orthographicSize, k.expected, 1e-3f) << "speed " << k.speed;
    }
    // A pinned zoom holds at any speed.
    camera->SetCameraZoom(7.02f);
    EXPECT_EQ(camera->cameraZoom(), 7.02f);
    EXPECT_EQ(camera->MinimumZoom, 7.02f);
    EXPECT_EQ(camera->MaximumZoom, 7.02f);
    controller->Speed = {15, 0};
    Step(150);
    EXPECT_NEAR(engineCamera->orthographicSize, 7.02f, 1e-3f);
}

TEST_F(CameraTest, LookAheadLeadsTheMotionThenReturns) {
    Step();
    float x = 0;
    // Each step moves 0.1, above the 0.05 trigger, so the full lead of 2 is reached.
    for (int i = 0; i < 10; ++i) {
        MoveTarget(x += 0.1f, 0);
        Step();
    }
    EXPECT_NEAR(CameraPosition().x, x + 2, 1e-3f);
    // Standing still, the lead shrinks at the reset speed (1 unit a second).
    Step(50);
    // One second at 1 unit a second takes the lead from 2 to 1; the tolerance allows for about one
    // step of 0.02.
    EXPECT_NEAR(CameraPosition().x, x + 1, 0.03f);
    Step(60);
    EXPECT_NEAR(CameraPosition().x, x, 1e-3f);
    // A movement below the trigger does not engage it.
    MoveTarget(x += 0.04f, 0);
    Step();
    EXPECT_NEAR(CameraPosition().x, x, 1e-3f);

    // A fixed look-ahead replaces it and slows the follow to 0.3 s.
    camera->fixedLookAhead = {3, 1, 0};
    Step(200);
    EXPECT_NEAR(CameraPosition().x, x + 3, 1e-2f);
    EXPECT_NEAR(CameraPosition().y, 1, 1e-2f);
    // The controller writes CameraSpeed itself here; the fixture had set it to 0.
    EXPECT_EQ(camera->CameraSpeed, 0.3f);
}

TEST_F(CameraTest, FollowingAgainJumpsToTheFramingAndNeverLosesAFallingPlayer) {
    camera->CameraSpeed = 1;  // a slow glide
    camera->HorizontalLookDistance = 0;
    Step();
    // The step after switching off lets the controller see that following has stopped; the jump is
    // expected on the change back.
    camera->FollowsPlayer = false;
    Step();
    MoveTarget(30, 0);
    Step(5);
    EXPECT_NEAR(CameraPosition().x, 0, 1e-4f);
    camera->FollowsPlayer = true;
    Step();
    EXPECT_NEAR(CameraPosition().x, 30, 1e-4f);  // no glide in the first step

    // A fast fall: the camera stays at most 2 units above the player.
    float y = 0;
    // The target falls 1 unit a step, or 50 a second, far faster than a glide of speed 1 can
    // track, so the limit of 2 has to pull the camera down.
    for (int i = 0; i < 30; ++i) {
        MoveTarget(30, y -= 1.f);
        Step();
        EXPECT_LE(CameraPosition().y, y + 2 + 1e-4f);
    }
    camera->isAvoidCharLostOnJumpDown = false;
    // With the limit off, a drop of 10 leaves the camera gliding behind, more than 2 units above.
    MoveTarget(30, y -= 10.f);
    Step();
    EXPECT_GT(CameraPosition().y, y + 2);
}

TEST_F(CameraTest, CameraStaysInsideItsBoundsAndTakesNewBoundsAtOnce) {
    Step();
    camera->ChangeLevelBounds(Box("Small", {0, 0}, {40, 20}));
    MoveTarget(100, 100);
    Step();
    // orthographicSize is half the height, so half the width is that times the aspect. The view
    // must fit whole: the top at 10 less 5 gives y = 5, and x stops half a width short of the
    // right edge at 20.
    const float halfWidth = 5 * engineCamera->aspect();
    EXPECT_NEAR(CameraPosition().x, 20 - halfWidth, 1e-3f);
    EXPECT_NEAR(CameraPosition().y, 5, 1e-3f);
}

TEST_F(CameraTest, DeathShakeRumblesAndShakesAStillCamera) {
    RecordingPad pad;
    VirtualInput::SetCurrentDevice(&pad);
    Step();
    ASSERT_EQ(camera->_VibrationDevice, &pad);
    // Following is off so that `rest` stays a fixed point and any offset comes from the shake
    // alone.
    camera->FollowsPlayer = false;
    Step();
    const Vector3 rest = CameraPosition();

    camera->Shake({0.03f, 0.4f, 1});
    // The rumble starts inside Shake, before any step has run.
    EXPECT_EQ(pad.calls, std::vector<std::string>{"vibrate 0.03"});
    int shaken = 0;
    float largest = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        float offset = Vector3::Distance(CameraPosition(), rest);
        largest = std::max(largest, offset);
        if (offset > 1e-5f) ++shaken;
    }
    // 0.4 s / 0.02 s is 20 steps; one either way is allowed for rounding at the ends.
    EXPECT_NEAR(shaken, 20, 1);           // 0.4 s of steps
    EXPECT_LE(largest, 0.045f + 1e-6f);   // 0.03 x 1.5, never decayed
    EXPECT_GT(largest, 0.015f);
    EXPECT_LT(Vector3::Distance(CameraPosition(), rest), 1e-5f);  // and back where it was
    EXPECT_EQ(pad.calls.back(), "stop");

    // An empty shake only stops the rumble.
    pad.calls.clear();
    // Zero intensity must not send a vibrate call of amplitude 0, nor move the camera in the steps
    // after it.
    camera->Shake({0, 0.4f, 1});
    Step(3);
    EXPECT_EQ(pad.calls, std::vector<std::string>{"stop"});
    EXPECT_LT(Vector3::Distance(CameraPosition(), rest), 1e-5f);

    camera->Pause();
    camera->UnPause();
    EXPECT_EQ(pad.calls, (std::vector<std::string>{"stop", "pause", "unpause"}));
}

// With no device both Shake and Pause have to pass over the rumble, while the camera's own offset
// still applies.
TEST_F(CameraTest, ShakeWithoutARumblePadStillMovesTheCamera) {
    Step();
    ASSERT_EQ(camera->_VibrationDevice, nullptr);
    camera->Shake({0.5f, 0.1f, 1});
    Step();
    EXPECT_GT(Vector3::Distance(CameraPosition(), {0, 0, -10}), 0);
    camera->Pause();  // nothing to pause
}

TEST_F(CameraTest, CinematicModeHoldsThePlayersIdleTimeout) {
    GameObject* go = GameObject::Create("Boy");
    go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
    go->AddComponent<RaycastController>();
    auto* boy = go->AddComponent<VovivCharacter>();
    QAVGameManager::InstanceQAV()->Player = boy;
    Step();
    EXPECT_FALSE(camera->isCinematicMode);
    camera->StartCinematicMode(1);
    EXPECT_TRUE(camera->isCinematicMode);
    EXPECT_FALSE(boy->isIdleTimeoutEnabled());
    camera->StopCinematicMode(false);
    EXPECT_FALSE(camera->isCinematicMode);
    // Leaving cinematic mode with false ends the mode but keeps the idle timeout held; it comes
    // back only when true is passed, as below.
    EXPECT_FALSE(boy->isIdleTimeoutEnabled());
    camera->StartCinematicMode(1);
    camera->StopCinematicMode(true);
    EXPECT_TRUE(boy->isIdleTimeoutEnabled());
}

// A one-second move is cut into 60 equal parts although a step here lasts 0.02 s, so it spans 60
// steps and not 50. The first position, set inside MoveTo, is still the start; after 30 steps x is
// 6 x 30 / 60 = 3.
TEST_F(CameraTest, MoveToTakesSixtyOneStepsAndOwnsTheCamera) {
    Step();
    MoveTarget(-50, 0);  // the follow would pull the camera left
    std::vector<Vector3> seen{CameraPosition()};
    camera->MoveTo({6, 3, 0}, 1.f);
    seen.push_back(CameraPosition());
    for (int i = 0; i < 70 && camera->isMoveAnimation; ++i) {
        Step();
        // The step that clears the flag is left out, as the follow may already be pulling towards
        // the player at -50.
        if (camera->isMoveAnimation) seen.push_back(CameraPosition());
    }
    EXPECT_FALSE(camera->isMoveAnimation);
    ASSERT_EQ(seen.size(), 62u);  // the start and 61 positions
    for (size_t j = 1; j < seen.size(); ++j) {
        EXPECT_NEAR(seen[j].x, 6.f * float(j - 1) / 60.f, 1e-4f) << j;
        EXPECT_NEAR(seen[j].y, 3.f * float(j - 1) / 60.f, 1e-4f) << j;
    }
    EXPECT_EQ(seen.back().x, 6.f);
    EXPECT_EQ(seen.back().y, 3.f);
    // The goal's z of 0 is ignored: the camera keeps its own depth.
    EXPECT_EQ(seen.back().z, -10.f);

    // Shorter than one step: at the goal at once.
    camera->FollowsPlayer = false;
    // No step follows, so the goal must be reached within the call.
    camera->MoveTo({1, 1, 0}, 0.01f);
    EXPECT_EQ(CameraPosition().x, 1.f);
    EXPECT_EQ(CameraPosition().y, 1.f);
}

TEST_F(CameraTest, ZoomToPinsTheZoomAtOnceOrStepByStep) {
    Step();
    camera->ZoomTo(3, 0, false);
    EXPECT_EQ(engineCamera->orthographicSize, 3.f);
    EXPECT_EQ(camera->cameraZoom(), 3.f);
    EXPECT_FALSE(camera->isZoomAnimation);

    // Unlike MoveTo, this counts physics steps: 2 units over 50 steps is 0.04 each, so 25 steps
    // give 4. The 30 after that leave five to spare.
    camera->ZoomTo(5, 1.f, false);  // 50 physics steps from 3 to 5
    EXPECT_TRUE(camera->isZoomAnimation);
    Step(25);
    EXPECT_NEAR(engineCamera->orthographicSize, 4.f, 1e-4f);
    Step(30);
    EXPECT_FALSE(camera->isZoomAnimation);
    EXPECT_EQ(engineCamera->orthographicSize, 5.f);
    // Both limits end at the goal, so the speed zoom cannot drift away once the animation is over.
    EXPECT_EQ(camera->MinimumZoom, 5.f);
    EXPECT_EQ(camera->MaximumZoom, 5.f);
}

TEST_F(CameraTest, AnimatedBoundsChangeGlidesIntoTheNewBox) {
    Step();
    // The box spans 85 to 115 across and 6 up and down. At zoom 4 the view fits its height, so y
    // stays 0, while the player at x = 0 lies left of it and the camera stops at the left edge.
    LevelLimitsBox* next = Box("Next", {100, 0}, {30, 12});
    MoveTarget(0, 0);
    camera->ChangeLevelBounds(next, 4, 0.5f);
    EXPECT_TRUE(camera->isMoveAnimation);
    EXPECT_TRUE(camera->isZoomAnimation);
    Step(10);
    const float midway = CameraPosition().x;
    EXPECT_GT(midway, 5.f);
    EXPECT_LT(midway, 100.f);
    // With the ten before, 40 steps or 0.8 s, which leaves slack over the 0.5 s asked for.
    Step(30);
    EXPECT_FALSE(camera->isMoveAnimation);
    EXPECT_FALSE(camera->isZoomAnimation);
    EXPECT_EQ(camera->Bounds.get(), next);
    EXPECT_EQ(engineCamera->orthographicSize, 4.f);
    // Framed inside the new box: its left edge plus half the view.
    EXPECT_NEAR(CameraPosition().x, 85 + 4 * engineCamera->aspect(), 1e-3f);
    EXPECT_NEAR(CameraPosition().y, 0, 1e-3f);
    // The follow now keeps to the new box.
    Step(5);
    EXPECT_NEAR(CameraPosition().x, 85 + 4 * engineCamera->aspect(), 1e-3f);
}

// The art of a level is made while it loads, for the view its first frame shows: the guess
// at that view holds for levels that zoom out, zoom in, follow from their least zoom or start
// at another zoom than their camera's.
class CameraFirstViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FreshGameData(data.path());
    }
    void TearDown() override {
        // Globals and the record library outlive the engine's objects, so they are emptied here or
        // the next test would start with this one's state.
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    // Destroyed with the fixture, after TearDown has run, so the folder outlasts the cleanup.
    TempDir data;
};

TEST_F(CameraFirstViewTest, TheGuessedViewIsTheFirstFramesView) {
    for (const char* level : {"SceneLevel0", "SceneLevel1a", "SceneLevel2c", "SceneLevel3d", "SceneLevel4a", "SceneLevel4b"}) {
        SCOPED_TRACE(level);
        Camera::FirstView guess;
        bool guessed = false;
        std::string error;
        // The guess is taken from the level's root objects, before the level is loaded for play;
        // `guessed` stays false if no root carries the camera tag.
        ASSERT_TRUE(SceneManager::Inspect(level, [&](const std::vector<GameObject*>& roots) {
            for (GameObject* g : roots)
                if (g->CompareTag("MainCamera")) guessed = Camera::GuessFirstView(*g, guess);
        }, &error)) << error;
        ASSERT_TRUE(guessed);
        // The loop starts several levels in one test, so state from the previous one is cleared
        // before the game mode is set and the level loaded.
        Globals::ResetForTests();
        StartGameMode("normal", level);
        ASSERT_TRUE(SceneManager::LoadNow(level, &error)) << error;
        // One frame has to run first, because the comparison is with the view that frame leaves,
        // not with the camera's authored values.
        Frames(1);
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->orthographicSize, guess.orthographicSize, 1e-3f);
        EXPECT_NEAR(camera->transform().localScale.x, guess.scale.x, 1e-3f);
        EXPECT_NEAR(camera->transform().localScale.y, guess.scale.y, 1e-3f);
    }
}

}  // namespace
