// The moving obstacle: its motion stepped each physics step along a path or a line, the looks
// before and after, its chain of prerequisites, the reset to its exact start, and the
// degenerate content it must survive.
#include <cmath>
#include <set>

#include "hazards/ArcObstaclePath.hpp"
#include "hazards/ArcObstaclePathNode.hpp"
#include "hazards/MovingObstacle.hpp"
#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "hazards/Snake.hpp"
#include "hazards/SnakeBody.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Random.hpp"
#include "tests/hazards/obstacle_kinds_fixture.hpp"

namespace {

// Builds moving obstacles from code and steps the physics by hand, so positions can be predicted
// from speed and step count. Straight and OnPath create an obstacle with its motion set up, a test
// triggers it through SensorTriggered, advances it with Steps, and checks the moving part, the
// finish flags, the messages, the sounds and the trace. The trigger itself takes the first motion
// step, so a trigger followed by nine steps means ten steps of travel.
class Moving : public ObstacleKinds {
protected:
    // On a straight line from the origin to `to`.
    MovingObstacle* Straight(Vector2 to, float speed, const std::function<void(MovingObstacle&)>& more = {}) {
        GameObject* target = GameObject::Create("Destination");
        target->transform().SetPosition(to);
        // The fields are set inside the callback because the obstacle uses them at creation: it is
        // placed on its path, draws its spin and logs its warnings before Make returns.
        return Make<MovingObstacle>("Boulder", [&](MovingObstacle& m, GameObject&) {
            m.destination = &target->transform();
            m.speed = speed;
            if (more) more(m);
        });
    }
    MovingObstacle* OnPath(ObstaclePath* path, float speed, const std::function<void(MovingObstacle&)>& more = {}) {
        return Make<MovingObstacle>("Saw", [&](MovingObstacle& m, GameObject&) {
            m.path = path;
            m.speed = speed;
            if (more) more(m);
        });
    }
    // The part is what travels and what the looks switch on and off; the obstacle's root object is
    // a different one.
    static GameObject* Part(MovingObstacle* m) { return m->obstacleObject->gameObject(); }
};

// Compares world positions with a small tolerance, since they come from accumulated float
// arithmetic. It also works for children of a moving object.
void ExpectAt(const GameObject* go, Vector2 want) {
    const Vector3 p = go->transform().position();
    EXPECT_NEAR(p.x, want.x, 1e-4f);
    EXPECT_NEAR(p.y, want.y, 1e-4f);
}

TEST_F(Moving, APathIsWalkedOneStepPerPhysicsStepWithEachNodesEffectsOnce) {
    // Segments of 3 and 1 at 10 units a second: 20 steps of 0.02 s.
    ObstaclePath* path = MakePath({{0, 0}, {3, 0}, {3, 1}}, [](ObstaclePath& p) {
        p.SFXs = {"sfx_jump", "sfx_hit", "sfx_ui_click_1"};
        p.CallbackFunctions = {"NodeA", "NodeB", "NodeC"};
    });
    MovingObstacle* saw = OnPath(path, 10, [](MovingObstacle& m) {
        m.SFXStartMoving = "sfx_obstacle_move";
        m.SFXEndMoving = "sfx_obstacle_stop";
        m.finishType = Obstacle::FinishType::Stay;
    });
    auto* heard = saw->gameObject()->AddComponent<NodeMessages>();
    Steps(2);
    ExpectAt(Part(saw), {0, 0});

    saw->SensorTriggered();  // the first step is taken at once
    EXPECT_TRUE(saw->isMoving);
    // 10 units a second times 0.02 s is 0.2 units, covered within the trigger call itself.
    ExpectAt(Part(saw), {0.2f, 0});
    EXPECT_EQ(heard->heard, (std::vector<std::string>{"NodeA"}));
    Steps(9);  // t = 0.2: ratio 0.5
    ExpectAt(Part(saw), {2, 0});
    // Sixteen steps cover 3.2 units: 3 along the first segment and 0.2 up the second. The second
    // node has been passed by then, so its message must have arrived.
    Steps(6);  // t = 0.32: ratio 0.8, on the second segment
    ExpectAt(Part(saw), {3, 0.2f});
    EXPECT_EQ(heard->heard, (std::vector<std::string>{"NodeA", "NodeB"}));
    Steps(4);  // t = 0.4: ratio 1, still waiting for the step after it
    ExpectAt(Part(saw), {3, 1});
    EXPECT_FALSE(saw->isFinished);
    // Reaching the end and finishing are separate: the twentieth step puts the part on the last
    // point, and the next one raises isFinished and clears isMoving.
    Steps(1);
    EXPECT_TRUE(saw->isFinished);
    EXPECT_FALSE(saw->isMoving);
    EXPECT_EQ(heard->heard, (std::vector<std::string>{"NodeA", "NodeB", "NodeC"}));
    // The order matters as well as the set: the start sound, one sound per node, then the end
    // sound.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_obstacle_move", "sfx_jump", "sfx_hit", "sfx_ui_click_1",
                                                         "sfx_obstacle_stop"}));
    EXPECT_EQ(Count("obstacle_triggered", "Saw"), 1);
    // With the Stay finish, further physics steps must leave the part where it stopped.
    Steps(5);
    ExpectAt(Part(saw), {3, 1});
}

TEST_F(Moving, AnArcPathFiresEachNodeOnceAcrossItsFlattenedPoints) {
    auto* path = MakePath<ArcObstaclePath>({{0, 0}, {2, 0}, {2, 1}}, [this](ArcObstaclePath& p) {
        // The control point belongs to the first node, so the segment from (0,0) to (2,0) bends
        // toward (1,2) while the second one stays straight. The curve is split into more points
        // than there are nodes, and those extra points must not send messages of their own.
        GameObject* control = Child(p.gameObject(), "Control");
        control->transform().SetPosition({1, 2});
        p.nodes[0]->gameObject()->AddComponent<ArcObstaclePathNode>()->controlPoint = &control->transform();
        p.CallbackFunctions = {"NodeA", "NodeB", "NodeC"};
    });
    MovingObstacle* saw = OnPath(path, 4, [](MovingObstacle& m) { m.finishType = Obstacle::FinishType::Stay; });
    auto* heard = saw->gameObject()->AddComponent<NodeMessages>();
    Steps(1);
    saw->SensorTriggered();
    // The arc's length is not worked out here, so the loop waits for the finish, with a bound. 200
    // steps are 4 s or 16 units, far more than this path of under 6 units needs.
    for (int i = 0; i < 200 && !saw->isFinished; ++i) Steps(1);
    ASSERT_TRUE(saw->isFinished);
    EXPECT_EQ(heard->heard, (std::vector<std::string>{"NodeA", "NodeB", "NodeC"}));
    ExpectAt(Part(saw), {2, 1});
}

TEST_F(Moving, AStraightMoveBlendsTowardTheFinishAngleTheShortWay) {
    GameObject* finish = GameObject::Create("Landed");
    finish->transform().SetEulerAngles({0, 0, 350});  // -10: the short way from 0 is down
    MovingObstacle* boulder = Straight({4, 0}, 10, [&](MovingObstacle& m) {
        m.finishType = Obstacle::FinishType::OtherObject;
        m.finishOtherObject = finish;
    });
    Steps(1);
    EXPECT_FALSE(finish->activeSelf());
    boulder->SensorTriggered();
    // Ten of twenty steps are done, so the angle is halfway from 0 to -10, which is -5 or 355.
    // Turning the long way round would give 175 instead.
    Steps(9);  // halfway
    ExpectAt(Part(boulder), {2, 0});
    const float z = Part(boulder)->transform().eulerAngles().z;
    // Adding 360 before the modulo gives the same value whether the engine reports -5 or 355.
    EXPECT_NEAR(std::fmod(z + 360, 360), 355, 1e-3);
    // Ten more steps reach the end and one more finishes, which swaps the part for the finish
    // object at the place where the part stopped.
    Steps(11);
    EXPECT_TRUE(boulder->isFinished);
    EXPECT_FALSE(Part(boulder)->activeSelf());
    EXPECT_TRUE(finish->activeSelf());
    ExpectAt(finish, {4, 0});
}

TEST_F(Moving, FinishLooks) {
    // partOn tells whether the moving part is still shown after the finish, and touchKills whether
    // a touch reported to the finished obstacle still hurts the boy.
    struct Case {
        Obstacle::FinishType finish;
        bool partOn, touchKills;
    };
    const Case cases[] = {{Obstacle::FinishType::Stay, true, true},
                          {Obstacle::FinishType::Hidden, false, false},
                          {Obstacle::FinishType::OtherObject, false, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.finish));
        Engine::Get().ResetForTests();
        GameObject* finish = GameObject::Create("Rubble");
        finish->SetActive(false);
        auto* chained = finish->AddComponent<MovingObstacle>();  // reset along with it
        finish->SetActive(true);
        MovingObstacle* boulder = Straight({2, 1}, 10, [&](MovingObstacle& m) {
            m.finishType = k.finish;
            m.finishOtherObject = finish;
            // A spinning part ends at an angle other than its start, so comparing the finish
            // object's angle with it below is a real check.
            m.rotationSpeed = 90;
            m.rotationDirection = 1;
            m.standbyType = Obstacle::StandbyType::Hidden;
        });
        VovivCharacter* boy = MakeBoy();
        Steps(1);
        // Blood already on the part moves with the finish look.
        auto* blood = Part(boulder)->AddComponent<ObstacleBloodSplatBehaviour>();
        GameObject* splat = GameObject::Create("Splat");
        blood->splats.push_back(splat);
        EXPECT_FALSE(Part(boulder)->activeSelf());  // standby hidden
        // Set by hand, so that the reset below has something to clear on the obstacle that sits on
        // the finish object.
        chained->isTriggered = true;

        boulder->SensorTriggered();
        EXPECT_TRUE(Part(boulder)->activeSelf());
        // The line is about 2.24 units long, so the end comes on the twelfth step and the finish
        // on the one after; twenty leave room.
        Steps(20);
        ASSERT_TRUE(boulder->isFinished);
        EXPECT_EQ(Part(boulder)->activeSelf(), k.partOn);
        const bool other = k.finish == Obstacle::FinishType::OtherObject;
        // The finish object takes over position, angle and the blood already splashed, so the swap
        // does not show.
        if (other) {
            EXPECT_TRUE(finish->activeSelf());
            ExpectAt(finish, XY(Part(boulder)));
            EXPECT_FLOAT_EQ(finish->transform().eulerAngles().z, Part(boulder)->transform().eulerAngles().z);
            EXPECT_EQ(splat->transform().parent(), &finish->transform());
        }
        // Called directly, because in two of the cases the part is switched off and could not be
        // touched through physics. With OtherObject the danger passes to the finish look, while a
        // hidden finish is harmless.
        boulder->ObjectTouched(boy);
        EXPECT_EQ(Damaged(boy), k.touchKills);

        boulder->Reset();
        if (other) {
            EXPECT_FALSE(finish->activeSelf());
            EXPECT_FALSE(chained->isTriggered);
        }
        EXPECT_FALSE(boulder->isFinished);
    }
}

TEST_F(Moving, AResetMidMotionReturnsToTheExactStartAndStopsEverything) {
    // The path is 8 units long, 80 steps at this speed, so ten steps after the trigger the saw is
    // still well inside it.
    ObstaclePath* path = MakePath({{1, 1}, {5, 1}, {5, 5}});
    GameObject* waiting = GameObject::Create("Shadow");
    MovingObstacle* saw = OnPath(path, 5, [&](MovingObstacle& m) {
        m.isRotationFollowPath = true;  // a turning tween is under way at every step
        m.standbyType = Obstacle::StandbyType::OtherObject;
        m.standbyOtherObject = waiting;
        m.SFXStartMoving = "sfx_obstacle_move";
        m.transform().Find("Part")->SetEulerAngles({0, 0, 30});
    });
    Steps(1);
    // Taken from the part after creation, so the later comparison uses the start the obstacle
    // really had.
    const Vector3 startAngles = Part(saw)->transform().eulerAngles();
    ExpectAt(Part(saw), {1, 1});  // placed on the path's start on creation
    EXPECT_FALSE(Part(saw)->activeSelf());
    EXPECT_TRUE(waiting->activeSelf());

    saw->SensorTriggered();
    Steps(10);  // mid-path, the start sound still playing
    ASSERT_TRUE(saw->isMoving);
    AudioSource* start = saw->audioSource.get();
    ASSERT_NE(start, nullptr);

    // The reset goes through the respawn callback, as in play. Both arguments are null here, so
    // the obstacle must reset without them.
    saw->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FALSE(start->isPlaying());
    EXPECT_FALSE(saw->isMoving || saw->isTriggered || saw->isFinished);
    EXPECT_EQ(saw->RunningCoroutines("Moving"), 0u);
    EXPECT_EQ(Count("obstacle_reset", "Saw"), 1);
    // The first pass checks the state right after the reset; the second comes ten steps later and
    // would show a leftover tween or coroutine that still moves or turns the part.
    for (int step = 0; step < 2; ++step) {  // and it stays there: nothing carries on
        ExpectAt(Part(saw), {1, 1});
        EXPECT_NEAR(Part(saw)->transform().eulerAngles().z, startAngles.z, 1e-4);
        EXPECT_FALSE(Part(saw)->activeSelf());
        EXPECT_TRUE(waiting->activeSelf());
        Steps(10);
    }
    // A reset of an obstacle that never moved is not traced.
    saw->Reset();
    EXPECT_EQ(Count("obstacle_reset", "Saw"), 1);
}

TEST_F(Moving, PathFacingOnTheLastStepIsTheOffsetAlone) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        Engine::Get().ResetForTests();
        // The path leads straight up, a direction of 90 degrees, so a facing that follows the path
        // can be told apart from the bare offset at the end.
        ObstaclePath* path = MakePath({{0, 0}, {0, 2}});
        MovingObstacle* saw = OnPath(path, 10, [&](MovingObstacle& m) {
            m.isRotationFollowPath = true;
            m.isRotationFollowPathReversed = reversed;
            // Turns at once instead of by a tween, so the angle can be checked right after the
            // trigger.
            m.sharpRotation = true;
            m.finishType = Obstacle::FinishType::Stay;
        });
        Steps(1);
        saw->SensorTriggered();
        const float offset = reversed ? 180.f : 0.f;
        // The first step faces along the path plus the offset: 90 normally, 270 when reversed.
        EXPECT_NEAR(std::fmod(Part(saw)->transform().eulerAngles().z + 360, 360), std::fmod(90 + offset, 360), 1e-3);
        // The path takes ten steps, the first of them within the trigger, and the tenth step here
        // is the finishing one. No direction is left at the end, so the angle falls to 0, or 180
        // when reversed.
        Steps(10);
        ASSERT_TRUE(saw->isFinished);
        EXPECT_NEAR(std::fmod(Part(saw)->transform().eulerAngles().z + 360, 360), offset, 1e-3);
    }
}

TEST_F(Moving, TriggersWaitForEveryPrerequisiteAndAreNotRemembered) {
    MovingObstacle* a = Straight({0.2f, 0}, 10);
    MovingObstacle* b = Straight({1, 0}, 10);
    // Both obstacles have to be finished before this one accepts a trigger. The first needs one
    // step to its end and the second five, so there is a time when just one of them is done.
    MovingObstacle* c = Straight({1, 0}, 10, [&](MovingObstacle& m) { m.prequisiteFinishedObstacles = {a, b}; });
    Steps(1);
    c->SensorTriggered();
    a->SensorTriggered();
    b->SensorTriggered();
    Steps(2);  // a has finished, b not yet
    ASSERT_TRUE(a->isFinished);
    ASSERT_FALSE(b->isFinished);
    // This trigger comes with one prerequisite met and the earlier one came with none; both are
    // dropped rather than queued.
    c->SensorTriggered();
    Steps(4);
    ASSERT_TRUE(b->isFinished);
    EXPECT_FALSE(c->isTriggered) << "the dropped triggers start nothing later";
    // With both prerequisites finished, a fresh trigger works at once, so the refused ones have
    // left nothing behind.
    c->SensorTriggered();
    EXPECT_TRUE(c->isTriggered && c->isMoving);
}

// A speed of 90 with an error of 10 must give a size between 80 and 100, with either sign. Twelve
// fixed seeds make the draws repeatable and are enough to show both signs. The draw belongs to the
// creation: a reset keeps it, so the obstacle spins the same way after each respawn.
TEST_F(Moving, TheSpinIsDrawnOnceOnCreationWithinItsErrorAndARandomSign) {
    std::set<int> signs;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        MovingObstacle* m = Straight({1, 0}, 1, [](MovingObstacle& o) {
            o.rotationSpeed = 90;
            o.rotationSpeedError = 10;
        });
        const float drawn = m->_rotationSpeed;
        EXPECT_GE(std::fabs(drawn), 80.f);
        EXPECT_LE(std::fabs(drawn), 100.f);
        signs.insert(drawn > 0 ? 1 : -1);
        m->Reset();
        EXPECT_EQ(m->_rotationSpeed, drawn);
    }
    EXPECT_EQ(signs.size(), 2u);
}

TEST_F(Moving, DegenerateMotionsEndAtOnceOrStayStillAndSay) {
    auto finite = [](const GameObject* go) {
        Vector3 p = go->transform().position();
        return std::isfinite(p.x) && std::isfinite(p.y);
    };
    // Destination on the start, and a path of length 0: the end at once, no NaN.
    MovingObstacle* here = Straight({0, 0}, 10);
    MovingObstacle* dot = OnPath(MakePath({{3, 3}}), 10);
    MovingObstacle* same = OnPath(MakePath({{4, 4}, {4, 4}}), 10);
    Steps(1);
    for (MovingObstacle* m : {here, dot, same}) {
        // The x position tells the three apart in a failure message: 0, 3 and 4.
        SCOPED_TRACE(m->obstacleObject->transform().position().x);
        m->SensorTriggered();
        EXPECT_TRUE(finite(Part(m)));
        Steps(1);
        EXPECT_TRUE(m->isFinished);
    }
    ExpectAt(Part(dot), {3, 3});
    ExpectAt(Part(same), {4, 4});

    // No destination, a path without points: one line each, the obstacle stays where it is.
    MovingObstacle* lost = Make<MovingObstacle>("Lost", [](MovingObstacle& m, GameObject&) { m.speed = 5; }, {7, 0});
    MovingObstacle* empty = OnPath(MakePath({}), 5);
    EXPECT_TRUE(Logged("no destination and no path", LogLevel::Warning));
    EXPECT_TRUE(Logged("its path has no points", LogLevel::Warning));
    Steps(1);
    for (MovingObstacle* m : {lost, empty}) {
        const Vector2 before = XY(Part(m));
        // The trigger starts no motion here, so the obstacle is neither moving nor finished
        // afterwards, unlike the zero-length cases above, which do finish.
        m->SensorTriggered();
        Steps(5);
        EXPECT_EQ(XY(Part(m)), before);
        EXPECT_FALSE(m->isMoving || m->isFinished);
    }

    // Speed 0 is kept, with a warning at creation: it never leaves its start.
    MovingObstacle* stuck = Straight({5, 0}, 0);
    EXPECT_TRUE(Logged("never reaches the end", LogLevel::Warning));
    Steps(1);
    stuck->SensorTriggered();
    // 50 steps are a full second. The motion is running, as isMoving shows, yet it makes no
    // progress and so does not come to a finish.
    Steps(50);
    ExpectAt(Part(stuck), {0, 0});
    EXPECT_TRUE(stuck->isMoving);
    EXPECT_FALSE(stuck->isFinished);
}

TEST_F(Moving, ATriggerRefusedInANarrativeRunStartsNoMotion) {
    Globals::storyModeType = StoryModeType::Narrative;
    MovingObstacle* m = Straight({5, 0}, 10, [](MovingObstacle& o) { o.isNotTriggeredInNarrativeMode = true; });
    Steps(1);
    // Triggered repeatedly because a refusal must hold for later attempts too, without a coroutine
    // being started or a trigger being traced.
    for (int i = 0; i < 3; ++i) m->SensorTriggered();
    EXPECT_EQ(m->RunningCoroutines("Moving"), 0u);
    Steps(5);
    ExpectAt(Part(m), {0, 0});
    EXPECT_EQ(Count("obstacle_triggered"), 0);
}

// The head's positions are recorded newest first, and segment i is placed on entry i times the
// gap. With a gap of 4 and 0.2 units per step, neighbouring segments are 0.8 units apart. A
// segment whose entry has not been recorded yet is hidden, so the body comes out of the start bit
// by bit.
TEST_F(Moving, ASnakePartIsDrivenHeadFirstWithItsBodyTrailing) {
    ObstaclePath* path = MakePath({{0, 0}, {20, 0}});
    std::vector<GameObject*> segments;
    MovingObstacle* m = Make<MovingObstacle, Snake>("Snake", [&](MovingObstacle& o, GameObject& head) {
        o.path = path;
        o.speed = 10;  // a gap of 4 entries
        auto* snake = head.GetComponent<Snake>();
        for (int i = 0; i < 3; ++i) {
            // The segments are children of the head, yet each must keep its own place on the
            // trail, so the checks below compare world positions.
            GameObject* s = Child(&head, ("Body" + std::to_string(i)).c_str());
            snake->bodies.push_back(s->AddComponent<SnakeBody>());
            segments.push_back(s);
        }
    });
    Steps(1);
    ASSERT_TRUE(m->isSnake);
    EXPECT_EQ(m->snake->positionGap, 4);
    m->SensorTriggered();
    Steps(5);  // six entries: segments 0 and 1 shown, segment 2 (entry 8) not yet
    EXPECT_EQ(m->snake->positions.size(), 6u);
    ExpectAt(Part(m), {1.2f, 0});
    ExpectAt(segments[0], {1.2f, 0});
    // Entry 4 lies four steps behind the head: 1.2 - 4 x 0.2 = 0.4.
    ExpectAt(segments[1], {0.4f, 0});
    EXPECT_FALSE(segments[2]->activeSelf());
    Steps(20);
    EXPECT_EQ(m->snake->positions.size(), 11u);  // capped at 4 x 3 - 1
    // The last segment uses entry 8, which is 8 x 0.2 = 1.6 units behind the head and still inside
    // the eleven entries that are kept.
    ExpectAt(segments[2], XY(Part(m)) - Vector2{1.6f, 0});

    // The trail has to be emptied, or the next run would place the body along the old path. The
    // segments are shown again, as they were before the trigger.
    m->Reset();
    EXPECT_TRUE(m->snake->positions.empty());
    for (GameObject* s : segments) EXPECT_TRUE(s->activeSelf());
    ExpectAt(Part(m), {0, 0});
}

}  // namespace
