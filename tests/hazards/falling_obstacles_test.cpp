// Falling, hidden, physics-falling and bobbing obstacles: the fall frame by frame onto its
// fallen object, the delayed show, the release to gravity, the bob and plunge, and their resets.
#include <cmath>

#include "hazards/FallingObstacle.hpp"
#include "hazards/HiddenObstacle.hpp"
#include "hazards/PhysicFallingObstacle.hpp"
#include "hazards/RotatingObstacle.hpp"
#include "hazards/TypeXObstacle.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "tests/hazards/obstacle_kinds_fixture.hpp"

namespace {

class Falling : public ObstacleKinds {
protected:
    // The step passed to each Frames call here, so 25 frames are 0.5 s. The expected positions are
    // worked out with the same step.
    static constexpr double kDt = 0.02;
    // A rock at (0, 10) over its fallen object at (2, 0), angled 90.
    FallingObstacle* Rock(float spinMin = 0, float spinMax = 0, float delay = 0) {
        return Make<FallingObstacle>(
            "Rock",
            [&](FallingObstacle& f, GameObject&) {
                // The test never hands this child to the obstacle, which has to find it among its
                // children. Its place and angle are what a rock without spin falls towards.
                GameObject* fallen = Child(f.gameObject(), "fallen_object", {2, 0});
                fallen->transform().localEulerAngles = {0, 0, 90};
                // Kept from playing on its own, so the particles counted later come from the
                // landing.
                Child(f.gameObject(), "Dust")->AddComponent<ParticleSystem>()->playOnAwake = false;
                hidden = Child(f.gameObject(), "Rope");
                f.hiddenObjectsOnFalling = {hidden};
                // Negative is downward; a positive speed is reported with a warning.
                f.fallingSpeed = -20;
                // Equal limits fix the drawn spin. With both at 0 the rock turns towards the angle
                // of its fallen object instead.
                f.fallingRotationSpeedMin = spinMin;
                f.fallingRotationSpeedMax = spinMax;
                f.delayBeforeFalling = delay;
                f.SFXFalling = "sfx_obstacle_fall";
                f.SFXFallen = "sfx_obstacle_land";
            },
            {0, 10});
    }
    static GameObject* Part(Obstacle* o) { return o->obstacleObject->gameObject(); }
    // The rope of the rock made last; the rock takes it away when the fall starts and a respawn
    // brings it back.
    GameObject* hidden = nullptr;
};

TEST_F(Falling, TheRockAcceleratesFrameByFrameAndLandsExactlyOnItsFallenObject) {
    FallingObstacle* rock = Rock();
    Frames(1, kDt);
    GameObject* fallen = rock->fallenObject.get();
    auto* dust = rock->particles.at(0).get();
    EXPECT_FALSE(fallen->activeSelf());
    rock->SensorTriggered();
    EXPECT_TRUE(hidden->activeSelf());  // the fall waits a frame even without a delay

    // The same arithmetic, frame by frame: start at 20 down, 10 more each second.
    const float dt = static_cast<float>(kDt), h = 0;
    float y = 10, v = -20;
    int frames = 0;
    while (y > h) {
        // The share of the drop already covered: 0 at height 10 and 0.5 at height 5. It is taken
        // before y moves, so x and the angle trail the height by a frame: after the first frame y
        // is 9.6 while x is still 0.
        const float fraction = std::clamp(1 - (h - y) / (h - 10.f), 0.f, 1.f);
        // The last step would overshoot, so the height is held at the landing height.
        y = std::max(y + v * dt, h);
        // The speed changes after the move, so the first step uses the full -20 and the next one
        // -20.2.
        v += -20 * 0.5f * dt;
        Frames(1, kDt);
        ++frames;
        SCOPED_TRACE(frames);
        ASSERT_NEAR(Part(rock)->transform().position().y, y, 1e-4f);
        EXPECT_NEAR(Part(rock)->transform().position().x, 2 * fraction, 1e-4f);
        EXPECT_NEAR(Part(rock)->transform().eulerAngles().z, 90 * fraction, 1e-3f);
        EXPECT_FALSE(hidden->activeSelf());
        EXPECT_TRUE(Part(rock)->activeSelf());
    }
    // After n frames the drop is 0.4n + 0.002n(n - 1): 9.724 at 22 and 10.212 at 23, so the 23rd
    // frame is the first to reach the 10 units.
    EXPECT_EQ(frames, 23);
    EXPECT_EQ(Part(rock)->transform().position().y, 0.f);  // exactly at the height
    Frames(1, kDt);  // the next frame sees it down
    EXPECT_TRUE(fallen->activeSelf());
    EXPECT_FALSE(Part(rock)->activeSelf());
    EXPECT_EQ(fallen->transform().position(), (Vector3{2, 0, 0}));  // its own pose, no spin
    EXPECT_FLOAT_EQ(fallen->transform().eulerAngles().z, 90);
    EXPECT_EQ(dust->emittedCount(), 80);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_obstacle_fall", "sfx_obstacle_land"}));

    rock->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FALSE(fallen->activeSelf());
    EXPECT_TRUE(Part(rock)->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_EQ(Part(rock)->transform().position(), (Vector3{0, 10, 0}));
    EXPECT_FLOAT_EQ(Part(rock)->transform().eulerAngles().z, 0);
    EXPECT_EQ(Count("obstacle_reset", "Rock"), 1);
}

TEST_F(Falling, ASpinningRockHandsItsFinalPoseToTheFallenObject) {
    FallingObstacle* rock = Rock(90, 90);
    Frames(1, kDt);
    rock->SensorTriggered();
    // 60 frames are well past the 23 that the fall takes.
    Frames(60, kDt);
    GameObject* fallen = rock->fallenObject.get();
    ASSERT_TRUE(fallen->activeSelf());
    const Transform& part = Part(rock)->transform();
    // Without spin the fallen object keeps its own pose; with spin it takes over the pose in which
    // the rock came down, so the swap does not show as a jump.
    EXPECT_EQ(fallen->transform().position(), part.position());
    EXPECT_FLOAT_EQ(fallen->transform().eulerAngles().z, part.eulerAngles().z);
    // 23 frames of 0.02 s at 90 degrees a second make 41.4 degrees.
    EXPECT_NEAR(part.eulerAngles().z, 90 * 23 * kDt, 1e-3);  // one rate for the whole fall
}

TEST_F(Falling, ARespawnDuringTheDelayStopsTheFall) {
    FallingObstacle* rock = Rock(0, 0, 0.5f);
    Frames(1, kDt);
    rock->SensorTriggered();
    // 0.2 s of the 0.5 s delay. The 100 frames after the respawn would leave time for the whole
    // fall if the wait were still running.
    Frames(10, kDt);
    rock->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    Frames(100, kDt);
    EXPECT_EQ(Part(rock)->transform().position(), (Vector3{0, 10, 0}));
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(Falling, WithoutAFallenObjectItIsDisabledAndAPositiveSpeedIsReported) {
    auto* bare = Make<FallingObstacle>("Bare");
    // The speed is left at its default of 20, which points up. The fallen object lies below, so
    // the speed is the one thing to report here.
    auto* up = Make<FallingObstacle>("Up", [&](FallingObstacle& f, GameObject&) {
        Child(f.gameObject(), "fallen_object", {0, -2});
    });
    Frames(1, kDt);
    EXPECT_TRUE(Logged("no fallen object"));
    EXPECT_FALSE(bare->enabled());
    // A disabled obstacle must refuse its trigger and not set out on a fall with nowhere to land.
    bare->SensorTriggered();
    EXPECT_FALSE(bare->isTriggered);
    EXPECT_TRUE(Logged("fallingSpeed 20", LogLevel::Warning));
    (void)up;
}

TEST_F(Falling, AHiddenPartShowsAfterItsDelayAndARespawnKeepsItHidden) {
    auto* spikes = Make<HiddenObstacle>("Spikes", [](HiddenObstacle& o, GameObject&) {
        o.delay = 0.5f;
        o.SFXShow = "sfx_obstacle_show";
    });
    Frames(1, kDt);
    GameObject* part = Part(spikes);
    EXPECT_FALSE(part->activeSelf());
    spikes->SensorTriggered();
    // 0.4 s, just short of the delay. The 50 frames after the respawn run past 0.5 s, so a show
    // still pending would be seen and heard.
    Frames(20, kDt);
    spikes->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    Frames(50, kDt);
    EXPECT_FALSE(part->activeSelf());
    EXPECT_TRUE(SoundsPlayed().empty());

    spikes->SensorTriggered();
    // 24 frames are 0.48 s; the part may appear with the next frame and no earlier.
    Frames(24, kDt);
    EXPECT_FALSE(part->activeSelf());
    Frames(1, kDt);  // 0.5 s
    EXPECT_TRUE(part->activeSelf());
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_obstacle_show"}));
}

TEST_F(Falling, APhysicsPartDropsUnderGravityAndIsHeldAgainAfterAReset) {
    // Gravity is set here so that the distance fallen does not depend on a project setting.
    Physics2D::SetGravity({0, -10});
    auto* block = Make<PhysicFallingObstacle>(
        "Block", [](PhysicFallingObstacle&, GameObject& part) { part.AddComponent<Rigidbody2D>(); }, {1, 5});
    // The body is held as kinematic until the trigger, so gravity does not move it during these
    // frames.
    Frames(10, kDt);
    ASSERT_TRUE(block->rigidbody);
    EXPECT_TRUE(block->rigidbody->isKinematic());
    EXPECT_NEAR(Part(block)->transform().position().y, 5, 1e-5);

    block->SensorTriggered();
    Frames(20, kDt);
    EXPECT_FALSE(block->rigidbody->isKinematic());
    // 0.4 s under gravity of 10 drop it by about 0.8, from 5 to about 4.2.
    EXPECT_LT(Part(block)->transform().position().y, 4.5f);

    block->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    Frames(20, kDt);
    EXPECT_TRUE(block->rigidbody->isKinematic());
    // The fall speed has to be cleared along with the position, or the part would carry old motion
    // into its next release.
    EXPECT_EQ(block->rigidbody->velocity(), (Vector2{0, 0}));
    EXPECT_NEAR(Part(block)->transform().position().y, 5, 1e-5);
    EXPECT_NEAR(Part(block)->transform().position().x, 1, 1e-5);
}

TEST_F(Falling, ABobbingPartPlungesOnlyAtAPlayerOnItsSide) {
    auto* pounder = Make<TypeXObstacle>("Pounder", [](TypeXObstacle& o, GameObject&) {
        o.transform().SetPosition({0, 5});
        o.SFXAttack = "sfx_obstacle_attack";
    });
    VovivCharacter* boy = MakeBoy();
    // Each starts at or beyond the far end of the expected range, so the first readings replace
    // the -10.
    float low = 0, high = -10;
    for (int i = 0; i < 200; ++i) {
        Frames(1, kDt);
        // The local height is measured from the pounder itself, which stands at 5, so the part
        // moves between 1.5 and 5 in the world.
        const float y = Part(pounder)->transform().localPosition.y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_FLOAT_EQ(low, -3.5f);
    EXPECT_FLOAT_EQ(high, 0);

    boy->transform().SetPosition({0, 10});  // above the part: not its side
    pounder->SensorTriggered();
    // A refused attack leaves both flags off, so the same pounder can still be triggered once the
    // player is below.
    EXPECT_FALSE(pounder->isAttacking || pounder->isTriggered);
    boy->transform().SetPosition({0, 0});
    pounder->SensorTriggered();
    EXPECT_TRUE(pounder->isAttacking && pounder->isTriggered);
    const float from = Part(pounder)->transform().localPosition.y;
    Frames(10, kDt);
    // The plunge runs at 25 units a second: 10 frames of 0.02 s make 5 units.
    EXPECT_NEAR(Part(pounder)->transform().localPosition.y, from - 25 * 10 * kDt, 1e-3);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_obstacle_attack"}));

    pounder->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FALSE(pounder->isAttacking);
    EXPECT_EQ(Part(pounder)->transform().localPosition, (Vector3{0, 0, 0}));  // where it was authored
    EXPECT_GT(pounder->speed, 0);
}

TEST_F(Falling, TriggersRefusedInANarrativeRunStartNothingHoweverOftenTheyCome) {
    Globals::storyModeType = StoryModeType::Narrative;
    Physics2D::SetGravity({0, -10});
    // Sets the flag that makes an obstacle ignore its trigger in a narrative run. The rock comes
    // from its own helper, so it gets the flag separately below.
    auto harmless = [](Obstacle& o, GameObject&) { o.isNotTriggeredInNarrativeMode = true; };
    std::vector<Obstacle*> kinds{
        Rock(),
        Make<HiddenObstacle>("Spikes", harmless),
        Make<RotatingObstacle>("Door",
                               [&](RotatingObstacle& r, GameObject& p) {
                                   harmless(r, p);
                                   r.targetRotation = -90;
                                   r.rotationSpeed = 90;
                               }),
        Make<PhysicFallingObstacle>("Block",
                                    [&](PhysicFallingObstacle& o, GameObject& p) {
                                        harmless(o, p);
                                        p.AddComponent<Rigidbody2D>();
                                    }),
        Make<TypeXObstacle>("Pounder", harmless, {0, 3}),
    };
    kinds[0]->isNotTriggeredInNarrativeMode = true;
    VovivCharacter* boy = MakeBoy();
    Frames(1, kDt);
    // From here the pounder would attack, so its refusal can come from the narrative flag alone
    // and not from the player's side.
    boy->transform().SetPosition({0, -5});  // below the pounder: its side
    for (Obstacle* o : kinds) {
        SCOPED_TRACE(o->ClassName());
        const Vector3 before = Part(o)->transform().position();
        const bool shown = Part(o)->activeSelf();
        for (int i = 0; i < 3; ++i) o->SensorTriggered();
        // All three names are asked of each kind; a routine that a kind does not have simply
        // counts as 0.
        for (const char* routine : {"Falling", "ShowCo", "Rotating"}) EXPECT_EQ(o->RunningCoroutines(routine), 0u);
        EXPECT_FALSE(o->isTriggered);
        Frames(30, kDt);
        EXPECT_EQ(Part(o)->activeSelf(), shown);
        if (auto* t = dynamic_cast<TypeXObstacle*>(o)) {
            EXPECT_FALSE(t->isAttacking);  // still bobbing, not plunging
            // The pounder moves even when untriggered, so it is held to its bobbing range, while
            // the other kinds must not have moved at all.
            EXPECT_GE(Part(o)->transform().localPosition.y, -t->bound);
        } else {
            EXPECT_EQ(Part(o)->transform().position(), before);
        }
    }
    EXPECT_EQ(Count("obstacle_triggered"), 0);
}

}  // namespace
