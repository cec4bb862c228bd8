// Critters and props: the clock, the fan, bats, the frog, the mole, the mouse, the puddle.
#include <cmath>
#include <string>
#include <vector>

#include "hazards/AnalogClock.hpp"
#include "hazards/AnimationOnce.hpp"
#include "hazards/Bats.hpp"
#include "hazards/ExhaustFan.hpp"
#include "hazards/FrogEmo.hpp"
#include "hazards/Mole.hpp"
#include "hazards/Mouse.hpp"
#include "hazards/Obstacle.hpp"
#include "hazards/SharkPuddle.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/support/HazardScene.hpp"

namespace {

using Critters = HazardScene;

// The angle is relative to the parent, so a hand or blade can be checked apart from the object
// that carries it.
float Z(GameObject* go) { return go->transform().localEulerAngles.z; }

TEST_F(Critters, TheClockWrapsItsTimeAndTicksOnlyTheSecondHandOnceASecond) {
    GameObject* face = GameObject::Create("Clock");
    // The face stays inactive while the component is added and filled in, so the clock first runs
    // with its hands and time already set.
    face->SetActive(false);
    auto* clock = face->AddComponent<AnalogClock>();
    clock->hourHand = Child(face, "Hour");
    clock->minuteHand = Child(face, "Minute");
    clock->secondHand = Child(face, "Second");
    // Both values are out of range on purpose. 15 wraps to 15 - 12 = 3 and 75 to 75 - 60 = 15, and
    // the dropped 60 minutes are not carried into the hour, which ends as 3 and not 4.
    clock->hour = 15;
    clock->minute = 75;
    face->SetActive(true);
    Frames(1);
    EXPECT_EQ(clock->hour, 3);
    EXPECT_EQ(clock->minute, 15);
    // Angles run clockwise from 90 at twelve o'clock, 6 degrees a minute: 90 - 15 * 6 = 0.
    EXPECT_FLOAT_EQ(Z(clock->minuteHand.get()), 0);
    // The hour hand moves 30 degrees an hour plus half a degree a minute: 3 * 30 = 90 and 15 * 0.5
    // = 7.5, which gives -7.5.
    EXPECT_FLOAT_EQ(Z(clock->hourHand.get()), 90 - (90 + 7.5f));
    // The test never sets the starting second, so it is read here and the later checks count from
    // it.
    const int first = clock->second;
    EXPECT_FLOAT_EQ(Z(clock->secondHand.get()), 90 - first * 6.f);
    EXPECT_EQ(SoundsPlayed().size(), 1u) << "the first tick at once";

    Frames(60);  // one second
    // The modulo covers a start late in the minute: from 59 the next second is 0.
    EXPECT_EQ(clock->second, (first + 1) % 60);
    Frames(60 * 3);
    EXPECT_EQ(clock->second, (first + 4) % 60);
    // One tick at the start and one for each of the four seconds since.
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>(5, "sfx_clock_tick"));
    EXPECT_FLOAT_EQ(Z(clock->minuteHand.get()), 0);
}

TEST_F(Critters, TheFanSpinsItsChildAtOneDrawnRate) {
    // A fixed seed makes the drawn rate the same on each run of the test.
    Random::InitState(3);
    GameObject* housing = GameObject::Create("Fan");
    GameObject* blades = Child(housing, "fan");
    auto* fan = housing->AddComponent<ExhaustFan>();
    Frames(1, 0.1);
    // The test never assigns this field, so the component has to find its child by itself by the
    // end of the first frame.
    ASSERT_EQ(fan->fan.get(), blades);
    EXPECT_GE(fan->speed, 100.f);
    EXPECT_LE(fan->speed, 1500.f);
    const float before = Z(blades);
    Frames(2, 0.1);
    // Two frames of 0.1 s give 0.2 s at the drawn rate. A new draw in either frame would break the
    // match, and so would an angle wrapped back into 0 to 360 between the two readings.
    EXPECT_NEAR(Z(blades) - before, fan->speed * 0.2f, 1e-2f);
    EXPECT_FLOAT_EQ(Z(housing), 0);
}

TEST_F(Critters, BatsReplayTheirSwarmAndFadingSoundAndARespawnHidesThem) {
    // A volume other than full shows that the source starts from the effects setting.
    SoundManager::Instance()->SetEffectsVolume(0.8f);
    GameObject* cave = GameObject::Create("Cave");
    GameObject* swarm = Child(cave, "Swarm");
    auto* particles = swarm->AddComponent<ParticleSystem>();
    auto* bats = cave->AddComponent<Bats>();
    bats->bats = particles;
    bats->sfx = AudioClip::Find("sfx_bats");
    Frames(1);
    EXPECT_FALSE(swarm->activeSelf());

    // The second pass starts from a source that has already faded to 0, so it proves that a new
    // trigger brings back the volume as well as the swarm.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        cave->SendMessage("SensorTriggered");
        EXPECT_TRUE(swarm->activeSelf());
        EXPECT_TRUE(particles->isPlaying());
        ASSERT_TRUE(bats->audioSource);
        EXPECT_TRUE(bats->audioSource->isPlaying());
        EXPECT_EQ(bats->audioSource->gameObject(), cave);
        EXPECT_FLOAT_EQ(bats->audioSource->volume(), 0.8f);
        // Halfway through the 2 s fade an even fall from 0.8 would be near 0.4. The wide bounds
        // leave the exact curve open.
        Frames(60);
        EXPECT_GT(bats->audioSource->volume(), 0.1f);
        EXPECT_LT(bats->audioSource->volume(), 0.5f);
        // With the 60 frames before, this makes 130 frames or about 2.17 s, just past the end of
        // the fade.
        Frames(70);
        EXPECT_FLOAT_EQ(bats->audioSource->volume(), 0) << "faded out over 2 s";
    }
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_bats", "sfx_bats"}));
    bats->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FALSE(swarm->activeSelf());
    EXPECT_FALSE(bats->audioSource->isPlaying());
}

TEST_F(Critters, TheFrogTurnsAngryWhenATongueStrikesUntilTheRespawn) {
    auto* tongue = GameObject::Create("Tongue")->AddComponent<Obstacle>();
    GameObject* go = GameObject::Create("Frog");
    auto* animator = go->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("animators/Frog.json"));
    auto* frog = go->AddComponent<FrogEmo>();
    frog->rightTongue = tongue;  // the left one is not set
    Frames(2);
    EXPECT_FALSE(animator->GetBool("isAttacking"));
    tongue->SensorTriggered();
    Frames(1);
    EXPECT_TRUE(animator->GetBool("isAttacking"));
    // The tongue is reset along with the frog, so the frame run below has no strike left to find.
    tongue->Reset();
    frog->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    // Checked before another frame runs, so the flag has to be cleared during the reset and not by
    // a later update.
    EXPECT_FALSE(animator->GetBool("isAttacking"));
    Frames(1);
    EXPECT_FALSE(animator->GetBool("isAttacking"));
}

TEST_F(Critters, TheMolePeeksBetweenSevenAndEightDucksBelowSixAndFacesThePlayer) {
    VovivCharacter* boy = MakeBoy({20, 0, 0});
    GameObject* go = GameObject::Create("Mole");
    // A scale other than 1 shows that turning flips the sign of x and keeps its size.
    go->transform().localScale = {1.5f, 1.5f, 1};
    auto* animator = go->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("animators/Mole.json"));
    auto* mole = go->AddComponent<Mole>();
    Frames(1);
    // The player's distance, frame after frame, and "isIn" after it.
    struct Step {
        float d;
        bool in;
    };
    // The state depends on the path as well as the distance. 7.5 brings the mole in, 6.5 keeps it
    // in, and 5.9 sends it out. The last four steps jump between under 6 and over 8 without
    // stopping in the 7 to 8 band, so it stays out.
    const Step walk[] = {{9, false}, {7.5f, true}, {6.5f, true}, {5.9f, false}, {7.5f, true},
                         {5, false}, {9, false},   {5, false},   {8.5f, false}};
    for (const Step& s : walk) {
        SCOPED_TRACE(s.d);
        boy->transform().SetPosition({s.d, 0, 0});
        Frames(1);
        EXPECT_EQ(mole->isIn, s.in);
        EXPECT_EQ(animator->GetBool("isIn"), s.in);
    }
    // A jump from under 6 straight to beyond 8 changes nothing.
    boy->transform().SetPosition({5, 0, 0});
    Frames(1);
    // The offset is vertical, so the 8.5 counts as a distance only if height is measured too;
    // along x alone it would be 0.
    boy->transform().SetPosition({0, 8.5f, 0});
    Frames(1);
    EXPECT_FALSE(mole->isIn);

    boy->transform().SetPosition({3, 0, 0});
    Frames(1);
    // A player on the right gives a negative x scale and one on the left a positive one.
    EXPECT_FLOAT_EQ(go->transform().localScale.x, -1.5f);
    EXPECT_FLOAT_EQ(go->transform().localScale.y, 1.5f);
    boy->transform().SetPosition({-3, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.5f);
}

class Mice : public HazardScene {
protected:
    // Home is the place where the mouse is put before its first frame; moving it later does not
    // move its home.
    Mouse* MakeMouse(float homeX) {
        GameObject* go = GameObject::Create("Mouse");
        go->transform().SetPosition({homeX, 2, 0});
        auto* animator = go->AddComponent<Animator>();
        animator->SetController("animators/Mouse.json");
        return go->AddComponent<Mouse>();
    }
    float X(Mouse* m) { return m->transform().position().x; }
    // Runs until the mouse starts its next run.
    void UntilNextRun(Mouse* m) {
        // The first loop waits out the current run and the second the pause after it. Each stops
        // after 600 frames, 10 s, so a mouse that never changes state cannot hang the test.
        for (int i = 0; i < 600 && m->isRunning; ++i) Frames(1);
        for (int i = 0; i < 600 && !m->isRunning; ++i) Frames(1);
    }
};

TEST_F(Mice, AMouseWellAwayFromHomeHeadsBackAndNearHomePicksEitherWay) {
    Random::InitState(11);
    Mouse* mouse = MakeMouse(0);
    Frames(1);
    EXPECT_GE(mouse->speed, 2.5f);
    EXPECT_LE(mouse->speed, 3.5f);
    auto* animator = mouse->GetComponent<Animator>();
    EXPECT_TRUE(animator->GetBool("running"));
    for (float away : {-5.f, 5.f, -5.f}) {
        SCOPED_TRACE(away);
        for (int i = 0; i < 600 && mouse->isRunning; ++i) Frames(1);
        EXPECT_FALSE(animator->GetBool("running"));
        // The mouse is moved during its pause, so the direction drawn for the next run already
        // sees the new place.
        mouse->transform().SetPosition({away, 2, 0});
        for (int i = 0; i < 600 && !mouse->isRunning; ++i) Frames(1);
        // At -5 home lies to the right, so the direction is 1; at 5 it is -1.
        EXPECT_EQ(mouse->direction, away < 0 ? 1 : -1);
        EXPECT_FLOAT_EQ(mouse->transform().localScale.x, float(mouse->direction));
    }
    int left = 0, right = 0;
    for (int run = 0; run < 40; ++run) {
        for (int i = 0; i < 600 && mouse->isRunning; ++i) Frames(1);
        mouse->transform().SetPosition({0, 2, 0});
        for (int i = 0; i < 600 && !mouse->isRunning; ++i) Frames(1);
        (mouse->direction > 0 ? right : left)++;
    }
    // An even choice gives about 20 of the 40 runs each way, so more than 5 is a loose bound that
    // still catches a mouse that favours one side.
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
}

TEST_F(Mice, AMouseNeverGoesTenUnitsFromHomeAndKeepsItsHeight) {
    Random::InitState(5);
    Mouse* mouse = MakeMouse(3);
    float furthest = 0;
    // Two minutes of frames, enough for many runs and pauses in a row.
    for (int i = 0; i < 60 * 120; ++i) {
        Frames(1);
        furthest = std::max(furthest, std::fabs(X(mouse) - 3));
        ASSERT_FLOAT_EQ(mouse->transform().position().y, 2);
    }
    EXPECT_LT(furthest, 10.f);
    // Without this lower bound a mouse that stood still would pass.
    EXPECT_GT(furthest, 4.f);
}

TEST_F(Critters, ThePuddleSplashesOnItsAnimationEvents) {
    GameObject* go = GameObject::Create("Puddle");
    auto* puddle = go->AddComponent<SharkPuddle>();
    auto* left = Child(go, "Left")->AddComponent<AnimationOnce>();
    auto* right = Child(go, "Right")->AddComponent<AnimationOnce>();
    puddle->splashLeft = left;
    puddle->splashRight = right;
    auto* animator = go->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("animators/SharkPuddle.json"));
    Frames(1);
    EXPECT_FALSE(left->isPlaying);
    Frames(100);  // 1.67 s: past the left splash
    EXPECT_TRUE(left->isPlaying);
    EXPECT_FALSE(right->isPlaying);
    // The message calls the handler by name, as an animation event would, so the right splash need
    // not wait for its place in the clip.
    go->SendMessage("ShowSplashRight");
    EXPECT_TRUE(right->isPlaying);
    EXPECT_TRUE(right->gameObject()->activeSelf());
}

}  // namespace
