// The raycast controller on small levels: ground, walls, one-way platforms, moving solids.
#include <cmath>

#include "platform/core/Time.hpp"
#include "platform/kit/GameManagerBase.hpp"
#include "platform/kit/KitLayers.hpp"
#include "platform/tween/Tween.hpp"
#include "tests/platform/kit_support.hpp"

namespace {

using KitController = KitTest;

// Counts the trigger callbacks of the object it sits on and keeps the last collider that entered,
// so a test can tell one clean pass from repeated or missing reports.
class TriggerProbe : public Component {
    VOVIV_COMPONENT(TriggerProbe, Component)
public:
    int enters = 0, exits = 0;
    Collider2D* last = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override {
        ++enters;
        last = other;
    }
    void OnTriggerExit2D(Collider2D*) override { ++exits; }
};

// Counts the frames in which JustGotGrounded is true. A total of 1 means that it holds for the
// landing frame alone and that the character does not bounce or flicker while resting.
TEST_F(KitController, FallsOntoAPlatformAndIsGroundedOnIt) {
    GameObject* ground = Box("Ground", 0, -0.5f, 20, 1);
    CharacterBehaviour* c = Character(0, 3);
    RaycastController* rc = c->Controller();
    int landings = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1, kDt);
        if (rc->JustGotGrounded()) ++landings;
    }
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(rc->IsGrounded());
    EXPECT_TRUE(rc->State().IsCollidingBelow);
    EXPECT_EQ(rc->StandingOn(), ground);
    EXPECT_NEAR(Feet(c), 0.f, 1e-3f);
    EXPECT_EQ(rc->Speed.y, 0.f);
}

TEST_F(KitController, WalksAtMovementSpeedStopsWithoutSlidingAndTurns) {
    Box("Ground", 0, -0.5f, 40, 1);
    CharacterBehaviour* c = Character(0, 0);
    Frames(2, kDt);
    c->SetHorizontalMove(1);
    Frames(60, kDt);
    // 60 frames are one second, so the distance walked equals the speed, less a little for getting
    // under way.
    EXPECT_NEAR(X(c), c->MovementSpeed, 0.15f);
    EXPECT_TRUE(c->IsFacingRight);

    c->SetHorizontalMove(0);
    // One frame is allowed for the stop to take effect; from then on x must not change at all,
    // hence the exact comparison.
    Frames(1, kDt);
    float stop = X(c);
    Frames(30, kDt);
    EXPECT_EQ(X(c), stop);
    EXPECT_EQ(c->Controller()->Speed.x, 0.f);

    c->SetHorizontalMove(-1);
    c->RunStart();
    Frames(30, kDt);
    EXPECT_FALSE(c->IsFacingRight);
    EXPECT_LT(c->transform().localScale.x, 0.f);
    // Running multiplies the walking speed by RunFactor, and the sign follows the direction of the
    // move.
    EXPECT_NEAR(c->Controller()->Speed.x, -c->MovementSpeed * KitTuning::RunFactor, 1e-4f);
    EXPECT_TRUE(c->Controller()->IsGrounded());
}

TEST_F(KitController, WallStopsTheCharacterFlush) {
    Box("Ground", 0, -0.5f, 40, 1);
    Box("Wall", 3, 1, 1, 2);  // left face at 2.5
    CharacterBehaviour* c = Character(0, 0);
    c->SetHorizontalMove(1);
    // Two seconds of walking against the wall: the right side of the box must rest on the wall's
    // face, and the pushing must not cost the character its ground contact.
    Frames(120, kDt);
    EXPECT_NEAR(c->Controller()->Box().max().x, 2.5f, 1e-3f);
    EXPECT_TRUE(c->Controller()->State().IsCollidingRight);
    EXPECT_TRUE(c->Controller()->IsGrounded());
}

// Goes up through two one-way platforms in one jump and then drops down one level at a time. Each
// drop may let go only of the platform stood on, so that the next one below still catches the
// character.
TEST_F(KitController, OneWayPlatformHoldsFromAboveOnlyAndDownJumpDropsThrough) {
    GameObject* ground = Box("Ground", 0, -0.5f, 20, 1);
    GameObject* step = Box("Step", 0, 0.9f, 4, 0.2f, kOneWay);   // top at 1.0
    GameObject* ledge = Box("Ledge", 0, 2, 4, 0.2f, kOneWay);    // top at 2.1
    CharacterBehaviour* c = Character(0, 0);
    Frames(2, kDt);

    c->JumpStart();  // up through both from below, landing on the higher
    Frames(90, kDt);
    EXPECT_NEAR(Feet(c), 2.1f, 1e-3f);
    EXPECT_EQ(c->Controller()->StandingOn(), ledge);
    EXPECT_TRUE(c->Controller()->IsStandingOnOneWayPlatform());

    // Down is held from here to the end of the test, so each later JumpStart is a down-jump too.
    c->SetVerticalMove(-1);
    c->JumpStart();
    Frames(1, kDt);
    EXPECT_LT(Feet(c), 2.1f);  // dropped, never rose
    Frames(90, kDt);
    EXPECT_EQ(c->Controller()->StandingOn(), step);  // the next one down still holds
    EXPECT_NEAR(Feet(c), 1.f, 1e-3f);

    c->JumpStart();
    Frames(90, kDt);
    EXPECT_EQ(c->Controller()->StandingOn(), ground);
    EXPECT_NEAR(Feet(c), 0.f, 1e-3f);

    // On solid ground down + jump is an ordinary jump.
    c->JumpStart();
    // Ten frames are enough to rise above 1 but too few to come down again.
    Frames(10, kDt);
    EXPECT_GT(Feet(c), 1.f);
}

// Plays the same jump under a ledge twice, changing only the list of one-way layers. Without that
// list the ledge is solid from below, so the character hits its head and lands on the ground
// again.
TEST_F(KitController, TheOneWayLayersAreTheOnesTheGameNamed) {
    const KitLayers game = KitLayers::Get();
    struct Case {
        std::vector<std::string> oneWay;
        bool passesFromBelow;
    } cases[] = {{game.oneWayPlatforms, true}, {{}, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.passesFromBelow ? "named one-way" : "no one-way layers");
        Engine::Get().ResetForTests();
        KitLayers layers = game;
        layers.oneWayPlatforms = k.oneWay;
        // Set before the level is built, so that the ledge and the character only ever meet this
        // case's layers.
        KitLayers::Set(layers);
        Box("Ground", 0, -0.5f, 20, 1);
        Box("Ledge", 0, 2, 4, 0.2f, kOneWay);  // top at 2.1, above the head
        CharacterBehaviour* c = Character(0, 0);
        Frames(2, kDt);
        c->JumpStart();
        Frames(90, kDt);
        EXPECT_NEAR(Feet(c), k.passesFromBelow ? 2.1f : 0.f, 1e-3f) << "up through it, or a bumped head";
    }
    // The layers are shared by the whole program, so the game's own are put back for the tests
    // that follow. The checks in the loop do not end the test when they fail, so this line is
    // still reached.
    KitLayers::Set(game);
}

// Moves its object by script each physics step, as path followers and tweens do.
class ScriptedMover : public Component {
    VOVIV_COMPONENT(ScriptedMover, Component)
public:
    // In units per second; each physics step adds its share to the position.
    Vector2 velocity;
    void FixedUpdate() override {
        Vector3 p = transform().position();
        float dt = Time::deltaTime();
        transform().SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    }
};

// Lets a platform carry a character that gives no input, and compares their distance before and
// after one second. The cases cover both ways a platform can move: by a kinematic body and by its
// transform.
TEST_F(KitController, RidesMovingPlatforms) {
    struct Case {
        const char* name;
        Vector2 velocity;
        bool scripted;  // moved by its transform instead of a kinematic body
    };
    const Case cases[] = {{"sideways", {3, 0}, false}, {"up", {0, 2}, false}, {"down", {0, -2}, false},
                          {"scripted sideways", {-3, 0}, true}, {"scripted up", {0, 2}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Engine::Get().ResetForTests();
        GameObject* lift = Box("Lift", 0, -0.25f, 3, 0.5f, kPlatforms, !k.scripted);
        CharacterBehaviour* c = Character(0, 0.5f);
        Frames(30, kDt);
        ASSERT_EQ(c->Controller()->StandingOn(), lift);
        // The rider's offset from the lift's centre. It must be the same after the ride, so
        // sliding shows up as well as being left behind.
        float x0 = X(c) - lift->transform().position().x;
        if (k.scripted)
            lift->AddComponent<ScriptedMover>()->velocity = k.velocity;
        else
            lift->GetComponent<Rigidbody2D>()->SetVelocity(k.velocity);
        int airborne = 0;
        // Ground contact is checked in each frame, because a rider that hops along on a sinking
        // lift could still end up in the right place.
        for (int i = 0; i < 60; ++i) {
            Frames(1, kDt);
            if (!c->Controller()->IsGrounded()) ++airborne;
        }
        Vector3 lp = lift->transform().position();
        // The lift starts at (0, -0.25) and moves along one axis for one second, so the sum of
        // both distances equals its speed. Without this check a lift that stood still would pass.
        EXPECT_NEAR(std::fabs(lp.x) + std::fabs(lp.y + 0.25f), k.velocity.magnitude(), 0.1f);  // it moved
        EXPECT_EQ(airborne, 0);
        // A scripted platform's shape follows at the next physics step, so allow one step of lag.
        float lag = k.scripted ? k.velocity.magnitude() * 0.02f : 0.f;
        // At 3 units/s one step of 0.02 s is 0.06, so the sideways scripted lift is allowed 0.11
        // in all.
        EXPECT_NEAR(X(c) - lp.x, x0, 0.05f + lag);
        EXPECT_NEAR(Feet(c), lp.y + 0.25f, 0.05f + lag);
    }
}

// After the controller's move in every frame, how far the feet are from the lift's top.
class RideGauge : public Component {
    VOVIV_COMPONENT(RideGauge, Component)
public:
    // The high order makes this LateUpdate run after that of components with a lower one, so the
    // rider is measured where the frame leaves it.
    int ExecutionOrder() const override { return 1000; }
    CharacterBehaviour* rider = nullptr;
    GameObject* lift = nullptr;
    float halfHeight = 0, worst = 0;
    void LateUpdate() override {
        float top = lift->transform().position().y + halfHeight;
        // Keeps the largest gap of the ride, so one bad frame is enough to fail the test.
        worst = std::max(worst, std::fabs(rider->Controller()->Box().min().y - top));
    }
};

TEST_F(KitController, ARiderOfATweenedPlatformStandsOnItsCurrentTop) {
    for (bool kinematic : {false, true})
        for (float rise : {3.f, -3.f}) {
            SCOPED_TRACE(std::string(kinematic ? "kinematic body" : "static collider") + (rise > 0 ? ", up" : ", down"));
            Engine::Get().ResetForTests();
            GameObject* lift = Box("Lift", 0, -0.25f, 3, 0.5f, kPlatforms, kinematic);
            CharacterBehaviour* c = Character(0, 0.5f);
            Frames(30, kDt);
            ASSERT_EQ(c->Controller()->StandingOn(), lift);
            auto* gauge = GameObject::Create("Gauge")->AddComponent<RideGauge>();
            gauge->rider = c;
            gauge->lift = lift;
            gauge->halfHeight = 0.25f;
            // The lift goes from y -0.25 to 2.75 or -3.25 in one second, which is 0.05 per frame.
            // The limit of 0.01 below is smaller than that, so a rider who lags by a single frame
            // fails.
            Tween::Move(lift, {0, rise - 0.25f, 0}, 1.f).SetEase(Ease::Linear);
            // 70 frames run past the end of the one-second tween, so the stop at the end is
            // measured too.
            Frames(70, kDt);
            EXPECT_NEAR(lift->transform().position().y, rise - 0.25f, 1e-4f);
            EXPECT_TRUE(c->Controller()->IsGrounded());
            EXPECT_LT(gauge->worst, 0.01f);
        }
}

// A platform that falls through the ground (a falling plank) leaves its rider on the ground.
TEST_F(KitController, APlatformFallingThroughTheGroundLeavesItsRiderOnTop) {
    // At 60 frames a second the slow plank sinks about 0.03 per frame, the fast one about 0.67,
    // more than its own thickness of 0.3. The rider must be handed over to the ground in both
    // cases.
    for (float speed : {2.f, 40.f}) {
        SCOPED_TRACE("falling at " + std::to_string(speed));
        Engine::Get().ResetForTests();
        GameObject* ground = Box("Ground", 0, -0.5f, 20, 1);
        // Its top a little over the ground's, as a plank's that has fallen to the ground.
        GameObject* plank = Box("Plank", 0, -0.1f, 3, 0.3f, kPlatforms, true);
        // The plank's top is at 0.05, so the character lands on it before it can reach the ground
        // at 0.
        CharacterBehaviour* c = Character(0, 0.1f);
        Frames(30, kDt);
        ASSERT_EQ(c->Controller()->StandingOn(), plank);
        plank->GetComponent<Rigidbody2D>()->SetVelocity({0, -speed});
        Frames(60, kDt);
        ASSERT_LT(plank->transform().position().y, -1.f) << "the plank fell through";
        EXPECT_NEAR(Feet(c), 0.f, 0.02f);
        EXPECT_EQ(c->Controller()->StandingOn(), ground);
        EXPECT_TRUE(c->Controller()->IsGrounded());
    }
}

// The wall comes from the left at 4 units/s towards a character that stands still.
TEST_F(KitController, MovingWallPushesWithoutPassingThrough) {
    Box("Ground", 0, -0.5f, 40, 1);
    GameObject* wall = Box("Pusher", -3, 1, 0.5f, 2, kPlatforms, true);
    CharacterBehaviour* c = Character(0, 0);
    Frames(5, kDt);
    wall->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
    for (int i = 0; i < 90; ++i) {
        Frames(1, kDt);
        // Checked in each frame, so that a wall passing through the character is caught when it
        // happens and the message names the frame.
        ASSERT_GT(X(c), wall->transform().position().x) << "frame " << i;
    }
    float wallFace = wall->transform().position().x + 0.25f;
    // The wall's face has gone well past x 0, where the character stood, so it must have been
    // pushed along.
    EXPECT_GT(wallFace, 2.f);
    EXPECT_NEAR(c->Controller()->Box().min().x, wallFace, 0.1f);
    EXPECT_TRUE(c->Controller()->IsGrounded());
}

TEST_F(KitController, WalksThroughTriggersAndTheyReportIt) {
    Box("Ground", 0, -0.5f, 40, 1);
    GameObject* zone = Box("Zone", 3, 1, 1, 2);
    zone->GetComponent<BoxCollider2D>()->isTrigger = true;
    auto* probe = zone->AddComponent<TriggerProbe>();
    CharacterBehaviour* c = Character(0, 0);
    c->SetHorizontalMove(1);
    Frames(90, kDt);
    EXPECT_GT(X(c), 5.f);  // not a wall
    // One enter and one exit for the whole crossing: staying inside the zone must not be reported
    // again.
    EXPECT_EQ(probe->enters, 1);
    EXPECT_EQ(probe->exits, 1);
    EXPECT_EQ(probe->last, c->GetComponent<BoxCollider2D>());
}

TEST_F(KitController, SmallOverlapIsPushedOutDeepOneIsLeftAlone) {
    Box("Ground", 0, -0.5f, 20, 1);
    CharacterBehaviour* shallow = Character(-3, -0.1f);
    // The block reaches from -2 to 2, so the second character starts with its feet 2 units below
    // the top, against 0.1 for the first one. Lifting it out would throw it up by more than its
    // own overlap with the ground.
    Box("Block", 5, 0, 4, 4);  // top at 2
    CharacterBehaviour* deep = Character(5, 0);
    Frames(3, kDt);  // the world sees new shapes from the first physics step on
    EXPECT_NEAR(Feet(shallow), 0.f, 1e-3f);
    EXPECT_TRUE(shallow->Controller()->IsGrounded());
    EXPECT_LT(Feet(deep), 0.5f);
}

TEST_F(KitController, CollisionsOffFallsThroughAndGravityRunsWhileFrozen) {
    Box("Ground", 0, -0.5f, 20, 1);
    CharacterBehaviour* c = Character(0, 2);
    GameManagerBase* gm = GameManagerBase::Instance();
    gm->Player = c;
    // The move is set before the freeze to show that FreezeCharacter clears it; the character then
    // falls straight down from y 2 and lands at x 0.
    c->SetHorizontalMove(1);
    gm->FreezeCharacter();
    EXPECT_FALSE(gm->CanMove);
    EXPECT_EQ(c->HorizontalMove(), 0.f);
    Frames(60, kDt);
    EXPECT_NEAR(Feet(c), 0.f, 1e-3f);
    EXPECT_NEAR(X(c), 0.f, 1e-4f);

    // The character is standing on the ground at this point, so it can only get below -2 by
    // falling through.
    c->Controller()->CollisionsOff();
    Frames(30, kDt);
    EXPECT_LT(Feet(c), -2.f);
    EXPECT_FALSE(c->Controller()->IsGrounded());
    EXPECT_GE(c->Controller()->Speed.y, -KitTuning::MaxFallSpeed);
}

}  // namespace
