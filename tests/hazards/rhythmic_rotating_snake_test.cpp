// The rhythmic beat, the rotating turn held at its target, the camera-shaking companion, and the
// snake's growth, gap and history.
#include <cmath>

#include "hazards/MaskBehaviour.hpp"
#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "hazards/RhythmicObstacle.hpp"
#include "hazards/RotatingObstacle.hpp"
#include "hazards/ShakingCameraObstacle.hpp"
#include "hazards/Snake.hpp"
#include "hazards/SnakeBody.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/hazards/obstacle_kinds_fixture.hpp"

namespace {

using Kinds = ObstacleKinds;
// Valid only after the obstacle's first start, which fills obstacleObject; before a frame has run
// the pointer is null.
GameObject* Part(Obstacle* o) { return o->obstacleObject->gameObject(); }

TEST_F(Kinds, TheRhythmicBeatShowsAndHidesFromTheStartAndKillsOnlyWhileShown) {
    for (auto type : {RhythmicObstacle::Type::SceneObject, RhythmicObstacle::Type::Animator}) {
        SCOPED_TRACE(static_cast<int>(type));
        Engine::Get().ResetForTests();
        // Traces belong to the fixture and are cleared apart from the engine, or the sounds of the
        // first type would be counted again for the second.
        traces.clear();
        Animator* animator = nullptr;
        GameObject* cover = nullptr;
        auto* beat = Make<RhythmicObstacle>("Beat", [&](RhythmicObstacle& r, GameObject& part) {
            r.type = type;
            r.sfxShow = AudioClip::Find("sfx_obstacle_show");
            r.sfxHide = AudioClip::Find("sfx_obstacle_hide");
            cover = Child(r.gameObject(), "Cover");
            r.hidingObject = cover;
            animator = Child(&part, "Look")->AddComponent<Animator>();
            std::string error;
            ASSERT_TRUE(animator->SetController("animators/RhythmicObstacle.json", &error)) << error;
        });
        VovivCharacter* boy = MakeBoy();
        // The two types show themselves differently: the animator type sets a bool on its
        // controller, the scene-object type switches the part on and off. One lambda lets the same
        // timeline check both.
        auto shown = [&] {
            return type == RhythmicObstacle::Type::Animator ? animator->GetBool("isShown") : Part(beat)->activeSelf();
        };
        Frames(1, 0.1);  // the first start: hidden, then shown at once
        if (type == RhythmicObstacle::Type::Animator) {
            ASSERT_EQ(beat->animator.get(), animator);
            ASSERT_TRUE(animator->HasParameter("isShown"));
        }
        EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_obstacle_hide", "sfx_obstacle_show"}));
        struct At {
            int frame;  // of 0.1 s
            bool shown;
        };
        int frame = 1;
        // The beat turns about every 1.2 s, near frames 12, 24 and 36. The samples lie on either
        // side of those frames and never on them, where rounding in the summed 0.1 s steps could
        // decide the answer.
        for (At at : {At{6, true}, At{11, true}, At{13, false}, At{23, false}, At{25, true}, At{35, true},
                      At{37, false}}) {
            // The table holds absolute frame numbers, so only the difference is run: from 6 to 11
            // is five frames.
            Frames(at.frame - frame, 0.1);
            frame = at.frame;
            SCOPED_TRACE(frame);
            EXPECT_EQ(beat->isShown, at.shown);
            EXPECT_EQ(shown(), at.shown);
            if (type == RhythmicObstacle::Type::SceneObject) { EXPECT_EQ(cover->activeSelf(), !at.shown); }
        }
        // The timeline ends at frame 37 in the hidden half, so this touch must do nothing even
        // though it skips physics.
        beat->ObjectTouched(boy);  // hidden
        EXPECT_FALSE(Damaged(boy));

        traces.clear();
        beat->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);  // the beat starts over, shown
        EXPECT_TRUE(beat->isShown);
        EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_obstacle_hide", "sfx_obstacle_show"}));
        EXPECT_EQ(Count("obstacle_reset", "Beat"), 1);
        // The respawn must replace the running beat. A second coroutine left over from before
        // would hide and show the obstacle out of step with the new one.
        EXPECT_EQ(beat->RunningCoroutines("DoRhytmicMove"), 1u);
        // Eleven frames are 1.1 s, just short of the first turn of the restarted beat, so the
        // obstacle is still shown and the same touch now kills.
        Frames(11, 0.1);
        EXPECT_TRUE(beat->isShown);
        beat->ObjectTouched(boy);
        EXPECT_TRUE(Damaged(boy));
        beat->SensorTriggered();
        EXPECT_TRUE(beat->isTriggered);
    }
}

TEST_F(Kinds, ARotationIsHeldAtItsTargetOnTheFrameItPassesAndFinishesOnTheNext) {
    auto* door = Make<RotatingObstacle>("Door", [](RotatingObstacle& r, GameObject&) {
        r.targetRotation = -90;
        r.rotationSpeed = 180;
        r.SFXStartRotating = "sfx_obstacle_rotate";
    });
    const double dt = 0.021;  // 3.78 degrees a frame: the 24th step passes -90
    Frames(1, dt);
    door->SensorTriggered();  // the first step at once
    EXPECT_TRUE(door->isRotating);
    EXPECT_NEAR(door->obstacleRotation, -3.78f, 1e-3);
    // The trigger has already made one step, so 22 more frames make 23 steps, or 86.94 degrees.
    // The next would reach 90.72 and is cut back to 90.
    Frames(22, dt);
    EXPECT_NEAR(door->obstacleRotation, -3.78f * 23, 1e-3);
    // The angle reads back negative, as it was set, and is not wrapped into the range from 0 to
    // 360.
    EXPECT_NEAR(Part(door)->transform().localEulerAngles.z, -3.78f * 23, 1e-3);
    Frames(1, dt);
    EXPECT_EQ(door->obstacleRotation, -90.f);  // held at the target
    // Compared exactly, since the target is assigned and not reached by adding steps.
    EXPECT_EQ(Part(door)->transform().localEulerAngles.z, -90.f);
    EXPECT_TRUE(door->isRotating);
    EXPECT_FALSE(door->isFinished);
    Frames(1, dt);
    EXPECT_TRUE(door->isFinished);
    EXPECT_FALSE(door->isRotating);
    EXPECT_FALSE(Part(door)->activeSelf());  // finish type Hidden
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_obstacle_rotate"}));

    door->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_TRUE(Part(door)->activeSelf());
    EXPECT_EQ(Part(door)->transform().localEulerAngles.z, 0.f);
    EXPECT_EQ(door->obstacleRotation, 0.f);
    EXPECT_FALSE(door->isFinished || door->isTriggered);

    // Turning away from the target: there on the first frame, finished on the next.
    door->isClockWise = true;
    door->targetRotation = 45;
    door->SensorTriggered();
    // One step is only 3.78 degrees, so 45 straight after the trigger means that the angle was set
    // to the target and not turned there.
    EXPECT_EQ(door->obstacleRotation, 45.f);
    Frames(1, dt);
    EXPECT_TRUE(door->isFinished);
}

TEST_F(Kinds, RotatingWaitsForItsPrerequisitesAndTheCompanionMirrorsATrigger) {
    auto* first = Make<RotatingObstacle>("First", [](RotatingObstacle& r, GameObject&) {
        r.targetRotation = -10;
        // At 1000 degrees a second a frame of 0.01 s or longer already covers the 10 degrees, so
        // this one is finished within the two frames given below.
        r.rotationSpeed = 1000;
    });
    auto* second = Make<RotatingObstacle>("Second", [&](RotatingObstacle& r, GameObject&) {
        r.prequisiteFinishedObstacles = {first};
        r.gameObject()->AddComponent<ShakingCameraObstacle>();
    });
    auto* companion = second->GetComponent<ShakingCameraObstacle>();
    Frames(1);
    // Its prerequisite has not finished, so the trigger is refused and isTriggered stays false.
    // The test sends it again once the first is done.
    second->SensorTriggered();
    EXPECT_FALSE(second->isTriggered);
    first->SensorTriggered();
    Frames(2);
    ASSERT_TRUE(first->isFinished);
    second->SensorTriggered();
    EXPECT_TRUE(second->isTriggered);
    EXPECT_FALSE(companion->isTriggered);
    // The companion copies the trigger during its frame update, so it lags the obstacle by up to a
    // frame.
    Frames(1);
    EXPECT_TRUE(companion->isTriggered);
    companion->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    // The obstacle has to be reset as well: if it were still triggered, the companion would copy
    // that again in the next frame.
    second->Reset();
    Frames(1);
    EXPECT_FALSE(companion->isTriggered);
}

class Snakes : public ObstacleKinds {
protected:
    // A snake of `authored` segments (each with a sprite, a mask, blood and "legs").
    Snake* MakeSnake(int authored, int wanted, int maskId = 0) {
        GameObject* go = GameObject::Create("Snake");
        // The snake grows to bodiesLength on activation, so the root stays off until its settings
        // and the list of authored segments are complete.
        go->SetActive(false);
        auto* snake = go->AddComponent<Snake>();
        snake->bodiesLength = wanted;
        snake->bloodSplatMaskId = maskId;
        for (int i = 0; i < authored; ++i) {
            // The last authored segment is named Tail so that a test can tell it from the copies.
            // The temporary string lives until the call to Child ends, which keeps the c_str
            // pointer valid for it.
            GameObject* s = Child(go, i == authored - 1 ? "Tail" : ("Body" + std::to_string(i)).c_str());
            s->AddComponent<SpriteRenderer>();
            s->AddComponent<MaskBehaviour>();
            s->AddComponent<ObstacleBloodSplatBehaviour>();
            Child(s, "legs");
            snake->bodies.push_back(s->AddComponent<SnakeBody>());
        }
        go->SetActive(true);
        return snake;
    }
};

TEST_F(Snakes, TheGapFollowsTheSpeedRoundingHalvesToEven) {
    Snake* snake = MakeSnake(2, 2);
    struct Case {
        float speed;
        int gap;
    };
    // The values follow 40 divided by the speed, with a minimum of 1. A speed of 16 gives 2.5,
    // which rounds to the even 2; 80 gives 0.5, which rounds to 0 and is raised to 1.
    for (Case k : {Case{5, 8}, Case{10, 4}, Case{16, 2}, Case{3, 13}, Case{80, 1}, Case{200, 1}}) {
        SCOPED_TRACE(k.speed);
        snake->SetSpeed(k.speed);
        EXPECT_EQ(snake->positionGap, k.gap);
        EXPECT_EQ(snake->speed(), k.speed);
    }
    snake->SetSpeed(10);
    // Zero would divide by zero and a negative speed would give a negative gap, so both are
    // refused and the earlier speed and gap stay.
    for (float bad : {0.f, -3.f}) {
        snake->SetSpeed(bad);
        EXPECT_EQ(snake->positionGap, 4);
        EXPECT_EQ(snake->speed(), 10);
    }
    EXPECT_TRUE(Logged("needs a positive speed", LogLevel::Warning));
}

TEST_F(Snakes, GrowsFromItsSecondSegmentKeepingTheTailLastWithLegsAndMasks) {
    Snake* snake = MakeSnake(3, 8, 10);
    ASSERT_EQ(snake->bodies.size(), 8u);
    EXPECT_EQ(snake->bodies.back()->gameObject()->name, "Tail");
    for (size_t i = 0; i < snake->bodies.size(); ++i) {
        SCOPED_TRACE(i);
        GameObject* body = snake->bodies[i]->gameObject();
        // Legs show on segments 0, 1, 4 and 7. The index is unsigned and i - 1 would wrap at 0, so
        // the head is tested first.
        const bool legs = i == 0 || (i - 1) % 3 == 0;
        EXPECT_EQ(body->transform().Find("legs")->gameObject()->activeSelf(), legs);
        auto* blood = body->GetComponent<ObstacleBloodSplatBehaviour>();
        // Mask ids count up from the snake's base, here 10 to 17. Each segment's blood lists the
        // masks of all eight segments in body order, so entry i is its own.
        EXPECT_EQ(blood->maskIdOffset, 10 + static_cast<int>(i));
        ASSERT_EQ(blood->components.size(), 8u);
        EXPECT_EQ(blood->components[i].get(), body->GetComponent<MaskBehaviour>());
    }
    Frames(1);  // first start links the segments
    EXPECT_EQ(snake->bodies[3]->prevBody.get(), snake->bodies[2].get());

    // Growth copies the second segment, so a snake with one has nothing to copy: it stays at one
    // and warns.
    Snake* stub = MakeSnake(1, 5);
    EXPECT_EQ(stub->bodies.size(), 1u);
    EXPECT_TRUE(Logged("needs two segments", LogLevel::Warning));
}

TEST_F(Snakes, TheHistoryIsCappedAndSegmentsAppearAsItGrows) {
    Snake* snake = MakeSnake(6, 6);
    Frames(1);
    ASSERT_EQ(snake->positionGap, 8);
    // Segment i takes the entry 8 x i places behind the newest. Forty entries reach back to 39,
    // enough for segment 4 at 32 but not for segment 5 at 40, which stays hidden.
    for (int i = 0; i < 40; ++i) snake->AddPosition({static_cast<float>(i), 0});
    snake->UpdateBodies(0.02f);
    EXPECT_FALSE(snake->bodies[5]->gameObject()->activeSelf());
    EXPECT_TRUE(snake->bodies[4]->gameObject()->activeSelf());
    snake->AddPosition({40, 0});  // 41 entries: the entry 40 exists
    snake->UpdateBodies(0.02f);
    EXPECT_TRUE(snake->bodies[5]->gameObject()->activeSelf());
    EXPECT_EQ(XY(snake->bodies[5]->gameObject()), (Vector2{0, 0}));
    EXPECT_EQ(XY(snake->gameObject()), (Vector2{40, 0}));
    for (int i = 41; i < 80; ++i) snake->AddPosition({static_cast<float>(i), 0});
    // The farthest entry in use is 40, for the last segment, so the cap of 47 drops only positions
    // that no segment reads. Angles are trimmed alongside, keeping the two lists the same length.
    EXPECT_EQ(snake->positions.size(), 47u);  // 8 x 6 - 1
    EXPECT_EQ(snake->angles.size(), 47u);

    snake->Reset();
    EXPECT_TRUE(snake->positions.empty());
    EXPECT_TRUE(snake->isFirstUpdate);
    EXPECT_EQ(snake->bodies[2]->transform().localPosition, (Vector3{0, 0, 0.2f}));
}

TEST_F(Snakes, HeadingsAreSignedByWhichWayTheHeadWent) {
    EXPECT_NEAR(Snake::AngleTo({0, 0}, {1, 1}), 45, 1e-4);
    EXPECT_NEAR(Snake::AngleTo({0, 0}, {1, -1}), -45, 1e-4);
    EXPECT_NEAR(Snake::AngleTo({1, 1}, {0, 1}), 180, 1e-4);
    // Two equal points have no direction, so the heading is defined as 0.
    EXPECT_EQ(Snake::AngleTo({2, 2}, {2, 2}), 0);
}

}  // namespace
