// The floating stage base: the path built from the song's beats, the dash and the lanes with
// their late-press window, free floating after a dash, and the beat clock.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/VovivFloating.hpp"
#include "hazards/PointObstaclePath.hpp"
#include "platform/core/GameObject.hpp"
#include "stages/stage4/DeathCircle.hpp"
#include "stages/stage4/Level4.hpp"
#include "stages/stage4/Level4BackgroundManager.hpp"
#include "stages/set-pieces/SetPieces.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "state/Globals.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Drives a Level4 by hand and checks what it leaves in its own fields, in the puppet and in the
// death circle. Steering goes in through SetAxis and Steer, which turn it into a lane or a
// heading, and Step then advances the physics by the same kDt, so a result can be worked out tick
// by tick. Tests that dash repeatedly set dashTimer to zero in between, because a lane change is
// refused while the cooldown runs. The lane slide, the finish and the gathering of background
// pieces advance with engine frames, so those tests call Frames as well.
constexpr float kDt = 1.f / 60.f;

class Level4Base : public EngineTest {
protected:
    Level4* level = nullptr;
    VovivFloating* puppet = nullptr;
    DeathCircle* circle = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);
        level = go->AddComponent<Level4>();
        go->SetActive(true);  // creation only: no first start, no frames
        puppet = GameObject::Create("Puppet")->AddComponent<VovivFloating>();
        level->voviv = Ref<VovivFloating>(puppet);
        // Lane tests count on this length: a press one tick after a change falls inside it, and a
        // wait of 0.3 s outlasts it.
        level->dashCooldown = 0.25f;
    }
    // Kept out of SetUp because the level must also work with no circle, which some tests check
    // before or instead of calling this.
    DeathCircle* AddCircle() {
        circle = GameObject::Create("Circle")->AddComponent<DeathCircle>();
        level->deathCircle = Ref<DeathCircle>(circle);
        return circle;
    }
    // One frame of steering then one physics step of the same length.
    void Tick(float x, float y, bool dash, bool narrative = false) {
        level->SetAxis(x, y);
        level->Steer(dash, narrative, kDt, kDt);
        level->Step(kDt);
    }
    // Rounds up to whole ticks with the axes at rest, so 0.12 s takes 8 ticks, or about 0.133 s.
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += kDt) Tick(0, 0, false);
    }
};

TEST_F(Level4Base, PathStepsFollowTheBeatsAndTheDirectionCodes) {
    level->pathSpeed = 6;
    level->pathBPM = 120;
    // Both numbers lose their fraction: 2.9 is code 2 and 3.7 is 3 beats. A beat at 120 BPM lasts
    // 0.5 s, so at speed 6 it covers 3 units, giving 9 to the right and then 6 up.
    level->pathNodes = {{2.9f, 3.7f}, {0, 2}};  // right for 3 beats, up for 2
    ASSERT_TRUE(level->BuildPath());
    const auto& nodes = level->pathPath->nodes;
    // The starting point is a node too, so two steps make three nodes and nodes[1] is the end of
    // the first step.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_NEAR(nodes[1].x, 9, 1e-4f);
    EXPECT_NEAR(nodes[1].y, 0, 1e-4f);
    EXPECT_NEAR(nodes[2].x, 9, 1e-4f);
    EXPECT_NEAR(nodes[2].y, 6, 1e-4f);
    EXPECT_NEAR(level->pathPath->distance, 15, 1e-3f);

    // Codes 0..7 turn clockwise from up, one unit a step at 60 BPM.
    level->pathSpeed = 1;
    level->pathBPM = 60;
    // Diagonal steps keep the length of one beat's travel: each component is about 0.707, not 1.
    const float s = std::sqrt(0.5f);
    const Vector2 want[] = {{0, 1}, {s, s}, {1, 0}, {s, -s}, {0, -1}, {-s, -s}, {-1, 0}, {-s, s}};
    for (int code = 0; code < 8; ++code) {
        SCOPED_TRACE(code);
        level->pathNodes = {{float(code), 1}};
        // Building again replaces the former path, so nodes[1] is the end of this code's single
        // step on each pass.
        ASSERT_TRUE(level->BuildPath());
        EXPECT_NEAR(level->pathPath->nodes[1].x, want[code].x, 1e-4f);
        EXPECT_NEAR(level->pathPath->nodes[1].y, want[code].y, 1e-4f);
    }
}

TEST_F(Level4Base, ATempoOfZeroIsRefusedInsteadOfDividingByIt) {
    level->pathSpeed = 6;
    level->pathBPM = 0;
    level->pathNodes = {{2, 4}};
    EXPECT_FALSE(level->BuildPath());
    EXPECT_TRUE(Logged("tempo"));
    // After a refusal just the starting node is left, with a length of zero, not a path from an
    // earlier build.
    ASSERT_EQ(level->pathPath->nodes.size(), 1u);
    EXPECT_EQ(level->pathPath->distance, 0);
    AddCircle();
    level->BeatClock(3.f);  // no beat without a tempo
    EXPECT_EQ(circle->beatNum, 0);
}

TEST_F(Level4Base, LaneDashWindowAndCooldown) {
    level->movementSnap = Level4::MovementSnap::Horizontal;
    level->movementSnapOffset = 1;
    struct Case {
        const char* name;
        float waitBeforeDirection;  // after a dash without direction
        int lane;
    };
    // The two waits lie on either side of the late-press window, so lengthening or shortening it
    // past them breaks one case.
    const Case cases[] = {{"within the window", 0.05f, 1}, {"after the window", 0.12f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level->movementSnapLaneId = 0;
        // Both timers start from zero, or the lane change of the case before would still block
        // this one.
        level->dashTimer = level->dashTimerMarginOfError = 0;
        // A dash with no direction changes no lane but opens the window, during which a direction
        // alone completes the change.
        Tick(0, 0, true);
        EXPECT_EQ(level->movementSnapLaneId, 0);
        EXPECT_GT(level->dashTimerMarginOfError, 0);
        Wait(c.waitBeforeDirection);
        Tick(0, 1, false);  // a direction, no second press
        EXPECT_EQ(level->movementSnapLaneId, c.lane);
        EXPECT_LE(level->dashTimerMarginOfError, 0);  // closed either way
    }

    // A change starts the cooldown: a second press before it ends does nothing.
    level->movementSnapLaneId = 0;
    level->dashTimer = 0;
    Tick(0, -1, true);
    EXPECT_EQ(level->movementSnapLaneId, -1);
    Tick(0, -1, true);
    EXPECT_EQ(level->movementSnapLaneId, -1);
    Wait(0.3f);
    Tick(0, -1, true);
    EXPECT_EQ(level->movementSnapLaneId, -2);
    EXPECT_EQ(puppet->speedX, puppet->maxSpeedX);  // the horizontal lanes show full speed
}

TEST_F(Level4Base, LanesStopAtTwoOnlyInNarrativeRuns) {
    level->movementSnap = Level4::MovementSnap::Horizontal;
    for (bool narrative : {false, true}) {
        SCOPED_TRACE(narrative);
        level->movementSnapLaneId = 0;
        for (int i = 0; i < 4; ++i) {
            // Without this the cooldown would swallow the later presses and the count would stop
            // at 1 in both runs. Four accepted dashes reach lane 4, or stay at 2 when narrative.
            level->dashTimer = 0;
            Tick(0, 1, true, narrative);
        }
        EXPECT_EQ(level->movementSnapLaneId, narrative ? 2 : 4);
    }
}

TEST_F(Level4Base, VerticalLanesSlideSidewaysAndTheSpeedDecays) {
    level->movementSnap = Level4::MovementSnap::Vertical;
    AddCircle();
    Tick(1, 0, true);
    EXPECT_EQ(level->movementSnapLaneId, 1);
    // Set to +6, then one frame of decay by (1 - 0.5 x 6 x dt).
    EXPECT_NEAR(level->speedX, 6 * (1 - 3 * kDt), 1e-4f);
    EXPECT_EQ(puppet->speedX, level->speedX);
    level->SetAxis(0, 0);
    Frames(20);  // the slide to lane 1's x runs over the cooldown
    EXPECT_NEAR(puppet->transform().position().x, 6, 1e-3f);
    level->dashTimer = 0;
    Tick(-1, 0, true);
    EXPECT_EQ(level->movementSnapLaneId, 0);
    // The mirror value of -5.7 shows that a dash sets the speed outright; adding to what was left
    // of the first slide would give a smaller number.
    EXPECT_NEAR(level->speedX, -6 * (1 - 3 * kDt), 1e-4f);
}

TEST_F(Level4Base, ADashOnlyTurnsTheBoyUntilHeSlowsDown) {
    level->dashCooldown = 1;
    level->charSpeed = level->charMaxSpeed;
    Tick(1, 0, true);  // dash right
    EXPECT_EQ(level->charSpeed, level->charDashSpeed);
    EXPECT_NEAR(level->currentAxisVector.x, 1, 1e-5f);
    // Taken after the dash, so the next steer can be compared with it: the heading may swing from
    // right to up, but its length must not change.
    const float length = level->currentAxisVector.magnitude();
    level->SetAxis(0, 1);
    level->Steer(false, false, kDt, kDt);  // steering up turns, keeps the length
    EXPECT_NEAR(level->currentAxisVector.x, 0, 1e-5f);
    EXPECT_NEAR(level->currentAxisVector.magnitude(), length, 1e-5f);

    // The limit is nine tenths of the dash speed, and the 0.01 puts the boy just under it, where
    // steering is added to the old heading instead of replacing its direction.
    level->charSpeed = 0.9f * level->charDashSpeed - 0.01f;  // slowed down: steering adds up
    level->currentAxisVector = {1, 0};
    level->Steer(false, false, kDt, kDt);
    // Adding an upward part to (1, 0) makes a vector longer than 1, which is scaled back to 1;
    // that is why x has to drop below 1 as y rises.
    EXPECT_NEAR(level->currentAxisVector.magnitude(), 1, 1e-5f);  // normalised past 1
    EXPECT_GT(level->currentAxisVector.y, 0);
    EXPECT_LT(level->currentAxisVector.x, 1);

    // A dash with no direction goes on the way he was heading; narrative runs take no input.
    level->dashTimer = 0;
    // A short heading on purpose: the dash must keep its direction and stretch it from 0.2 to full
    // length.
    level->currentAxisVector = {0, -0.2f};
    level->SetAxis(0, 0);
    level->Steer(false, false, kDt, kDt);
    // The dash comes from this flag, as the argument passed to Steer stays false.
    level->SetDash(true);
    level->Steer(false, false, kDt, kDt);
    EXPECT_NEAR(level->currentAxisVector.y, -1, 1e-5f);
    level->dashTimer = 0;
    // A marker value: a dash taken here would overwrite it with charDashSpeed.
    level->charSpeed = 3;
    level->Steer(false, true, kDt, kDt);
    EXPECT_EQ(level->charSpeed, 3);
}

TEST_F(Level4Base, BeatClockPulsesOncePerChangeOfTheBeatNumber) {
    level->pathBPM = 120;  // a beat every 0.5 s
    level->BeatClock(1.f);  // no circle: nothing, and no crash
    // The beat number must stay unset while there is no circle, so that the first beat after one
    // appears still counts as a change.
    EXPECT_EQ(level->prevBeat, -1);
    AddCircle();
    circle->beatNumMax = 100;  // count the pulses
    struct Step {
        float time;
        int pulses;
    };
    // The beat number is the time divided by 0.5 s, rounded down: 0, 0, 0, 1, 3, 3, 0. Jumping
    // from 1 to 3 gives one pulse and not two, and going back to 0 at 0.3 s is a change as well,
    // as when the song restarts.
    const Step steps[] = {{0, 1}, {0.2f, 1}, {0.49f, 1}, {0.5f, 2}, {1.6f, 3}, {1.7f, 3}, {0.3f, 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        level->BeatClock(s.time);
        EXPECT_EQ(circle->beatNum, s.pulses);
    }
    level->Reset();
    EXPECT_EQ(level->prevBeat, -1);
}

TEST_F(Level4Base, KillAndResetWithoutACircleOrPin) {
    level->KillPlayer();
    EXPECT_TRUE(level->isPlayerDead);
    level->movementSnapLaneId = 3;
    level->dashTimer = 1;
    level->charSpeed = 20;
    level->Reset();
    EXPECT_FALSE(level->isPlayerDead);
    EXPECT_EQ(level->movementSnapLaneId, 0);
    EXPECT_EQ(level->dashTimer, 0);
    EXPECT_EQ(level->charSpeed, level->charMaxSpeed);
}

TEST_F(Level4Base, TheFinishSlowsTheOrbitToAStopAt76Degrees) {
    GameObject* orbitGo = GameObject::Create("Feelings");
    auto* orbit = orbitGo->AddComponent<OrbittingFeelings>();
    level->feelings = Ref<OrbittingFeelings>(orbit);
    AddCircle();
    const float step = Time::fixedDeltaTime();
    // Each frame is one fixed step long, and rounding keeps the division from losing a step.
    auto run = [&](float seconds) { Frames(static_cast<int>(std::lround(seconds / step)), step); };
    struct Case {
        float angle;
        bool stopsAtOnce;
    };
    // An orbit already at 78 may stop at once, but 300 may not, although it is also above 76: it
    // has to come round through 360 first.
    for (const Case& c : {Case{78, true}, Case{300, false}}) {
        SCOPED_TRACE(c.angle);
        run(0.1f);  // first starts
        orbit->StartOrbitting();
        orbit->angularSpeed = 0;  // held at the case's angle through the 8 s wait
        orbit->rotationAngle = c.angle;
        level->DoFinishAnimation(Vector2{0, 0});
        // Ends one step short of the wait, so the orbit must still be turning while the finish
        // flag and the raised HP are already set.
        run(8 - step);
        EXPECT_TRUE(orbit->isOrbitting);
        EXPECT_TRUE(Globals::ZhonDian);
        EXPECT_NEAR(circle->HP, circle->maxHP * 15, 1e-3);
        // Turning resumes just before the wait ends, so the finish meets the orbit at very nearly
        // the case's angle.
        orbit->angularSpeed = 80;
        run(3 * step);
        EXPECT_EQ(orbit->isOrbitting, !c.stopsAtOnce);
        if (c.stopsAtOnce) {
            EXPECT_LT(orbit->rotationAngle, 78 + 2 * 80 * step) << "stopped within the step it was tested";
        } else {
            // Ample time: from 300 to 76 on the next lap is 136 degrees, or 1.7 s at full speed,
            // before allowing for the slowing down.
            run(10);  // round past 360 and 30, then slowing down
            EXPECT_FALSE(orbit->isOrbitting);
            EXPECT_GE(orbit->rotationAngle, 76);
            EXPECT_LT(orbit->rotationAngle, 78);
            EXPECT_LT(orbit->angularSpeed, 80) << "slowed down on the way from 30 to 76";
        }
        level->Reset();  // stops the finish
        // A global outlives the level, so it is cleared by hand for the next case and the tests
        // after it.
        Globals::ZhonDian = false;
    }
}

TEST_F(Level4Base, BackgroundPiecesShowOnlyNearTheCamera) {
    GameObject* root = GameObject::Create("Background");
    auto* manager = root->AddComponent<Level4BackgroundManager>();
    auto piece = [&](const char* name, float x, float radius, float scale) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&root->transform());
        go->transform().SetPosition(Vector3{x, 0, 0});
        go->transform().localScale = Vector3{scale, scale, 1};
        go->AddComponent<CircleCollider2D>()->radius = radius;
        return go;
    };
    // The reach is the collider's radius times the scale, plus a margin of 33.
    GameObject* near = piece("Near", 10, 2, 2);  // 2 x 2 + 33 = 37
    GameObject* far = piece("Far", 100, 1, 1);   // 34
    far->SetActive(false);
    Frames(2);
    ASSERT_EQ(manager->backgrounds.size(), 2u) << "inactive pieces count too";
    EXPECT_FLOAT_EQ(manager->backgroundRadius[0], 37);
    EXPECT_FLOAT_EQ(manager->backgroundRadius[1], 34);
    EXPECT_EQ(near->GetComponent<CircleCollider2D>(), nullptr) << "the sizing colliders are removed";
    EXPECT_EQ(far->GetComponent<CircleCollider2D>(), nullptr);

    manager->Cull(Vector2{0, 0});
    EXPECT_TRUE(near->activeSelf());
    EXPECT_FALSE(far->activeSelf());
    manager->Cull(Vector2{70, 0});
    EXPECT_FALSE(near->activeSelf()) << "60 away";
    EXPECT_TRUE(far->activeSelf()) << "30 away";
    manager->Cull(Vector2{70.8f, 0});  // moved less than a unit: nothing recomputed
    // Switched off by hand as a marker: the piece is 29.1 away at 70.9, within its 34, so a
    // recomputation would show it again. At 72 one does.
    far->SetActive(false);
    manager->Cull(Vector2{70.9f, 0});
    EXPECT_FALSE(far->activeSelf());
    manager->Cull(Vector2{72, 0});
    EXPECT_TRUE(far->activeSelf());
}

}  // namespace
