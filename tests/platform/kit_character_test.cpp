// The character behaviour: jumps, jump cut, the obstacle-layer grace, death and respawn.
#include <vector>

#include "platform/core/Time.hpp"
#include "platform/audio/AudioClip.hpp"
#include "tests/platform/kit_support.hpp"

namespace {

using KitCharacter = KitTest;

// Presses jump on a fixed rhythm and judges each case by the highest point of the feet, the sounds
// played and the state after landing.
TEST_F(KitCharacter, AirJumpsOnlyAsNumberOfJumpsAllows) {
    struct Case {
        int jumps;
        int presses;  // the first from the ground, then one every 12 frames
        bool enabled;
        float minApex, maxApex;
        int sounds;
    };
    const float h = KitTuning::JumpHeight;
    // The apex ranges are kept apart: a single jump may reach at most 1.05 of the tuned height and
    // a double jump must reach at least 1.5, so a missing or an extra air jump falls outside its
    // range.
    const Case cases[] = {
        {1, 1, true, 0.9f * h, 1.05f * h, 1},
        {1, 2, true, 0.9f * h, 1.05f * h, 1},       // no air jump
        {2, 2, true, 1.5f * h, 2.05f * h, 2},       // double jump
        {2, 3, true, 1.5f * h, 2.05f * h, 2},       // and no third
        {2, 2, false, 0.f, 0.01f, 0},               // jumping disabled
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.jumps << " jumps, " << k.presses << " presses, enabled " << k.enabled);
        Engine::Get().ResetForTests();
        traces.clear();
        Box("Ground", 0, -0.5f, 20, 1);
        CharacterBehaviour* c = Character(0, 0);
        c->NumberOfJumps = k.jumps;
        c->JumpEnabled = k.enabled;
        c->PlayerJumpSfx = AudioClip::Find("sfx_jump");
        Frames(3, kDt);
        float apex = 0;
        bool doubled = false;
        // 150 frames are 2.5 seconds, enough to be back on the ground for the checks after the
        // loop.
        for (int i = 0; i < 150; ++i) {
            // With two presses jumps are asked for at frames 0 and 12; a third would come at frame
            // 24, all before the first landing.
            if (i % 12 == 0 && i / 12 < k.presses) {
                c->JumpStart();
                c->JumpStart();  // a second call in one frame is the same jump
            }
            Frames(1, kDt);
            apex = std::max(apex, Feet(c));
            // Collected over all frames, because after the landing the flag can no longer tell
            // whether there was a double jump.
            doubled = doubled || c->DoubleJumping;
        }
        EXPECT_GE(apex, k.minApex);
        EXPECT_LE(apex, k.maxApex);
        EXPECT_EQ(doubled, k.jumps == 2 && k.presses > 1 && k.enabled);
        EXPECT_EQ(static_cast<int>(SoundsPlayed().size()), k.sounds);
        EXPECT_TRUE(c->Controller()->IsGrounded());
        EXPECT_FALSE(c->Jumping);
        // Landing must give back the full number of jumps, whatever was used in the air.
        EXPECT_EQ(c->NumberOfJumpsLeft, k.jumps);
    }
}

// Measures the same jump three times, changing only the frame in which the button is let go.
TEST_F(KitCharacter, ReleasedJumpIsShorter) {
    auto apexWithRelease = [&](int releaseAfter) {
        Engine::Get().ResetForTests();
        Box("Ground", 0, -0.5f, 20, 1);
        CharacterBehaviour* c = Character(0, 0);
        Frames(3, kDt);
        c->JumpStart();
        float apex = 0;
        for (int i = 0; i < 120; ++i) {
            // The loop never reaches -1, so that value means the button is held throughout.
            if (i == releaseAfter) c->JumpStop();
            Frames(1, kDt);
            apex = std::max(apex, Feet(c));
        }
        return apex;
    };
    float full = apexWithRelease(-1);
    float early = apexWithRelease(4);
    float afterApex = apexWithRelease(40);
    EXPECT_NEAR(full, KitTuning::JumpHeight, 0.15f);
    EXPECT_LT(early, 0.6f * full);
    // The lower bound makes sure that an early release cuts the jump short without cancelling it.
    EXPECT_GT(early, 0.2f);
    // By frame 40 the character is past its apex, so letting go then must not change the height at
    // all.
    EXPECT_FLOAT_EQ(afterApex, full);
}

// Leaving the ground without jumping uses up the ground jump: with one jump nothing is left in the
// air, with two there is still one.
TEST_F(KitCharacter, WalkingOffAnEdgeLeavesOnlyTheAirJumps) {
    for (int jumps : {1, 2}) {
        SCOPED_TRACE(jumps);
        Engine::Get().ResetForTests();
        Box("Ledge", 0, -0.5f, 2, 1);
        // The floor's top is 10 units below the ledge, so the character is still falling when the
        // jump is tried and cannot have got its jumps back by landing.
        Box("Floor", 0, -10.5f, 40, 1);
        CharacterBehaviour* c = Character(0, 0);
        c->NumberOfJumps = jumps;
        Frames(3, kDt);
        c->SetHorizontalMove(1);
        FramesUntil([&] { return !c->Controller()->IsGrounded(); });
        Frames(15, kDt);  // well past the grace time
        // The speed is negative here. Gravity alone can only lower it, so a gain of more than 1 in
        // the next frame must come from a jump.
        float before = c->Controller()->Speed.y;
        c->JumpStart();
        Frames(1, kDt);
        EXPECT_EQ(c->Controller()->Speed.y > before + 1.f, jumps == 2);
    }
}

// ResetLayerCollision only restores the collisions; the caller turns them off first. The wait runs
// on scaled time, so a paused game must not use it up.
TEST_F(KitCharacter, LayerGraceTurnsObstaclesOffAndBackOnAfterScaledDelay) {
    for (int layer : {kObstacles, kObstaclesNoBlood}) {
        SCOPED_TRACE(layer);
        Engine::Get().ResetForTests();
        Box("Floor", 0, -5.5f, 20, 1);
        GameObject* obstacle = Box("Obstacle", 0, -0.5f, 4, 1, layer);
        CharacterBehaviour* c = Character(0, 0);
        Frames(3, kDt);
        // The obstacle has to carry the character first, or falling through it later would prove
        // nothing.
        ASSERT_EQ(c->Controller()->StandingOn(), obstacle);

        for (int l : CharacterBehaviour::ObstacleLayers()) Physics2D::IgnoreLayerCollision(kPlayer, l, true);
        c->StartCoroutine(c->ResetLayerCollision(0.5f));
        Frames(15, kDt);  // 0.25 s: fallen through
        EXPECT_LT(Feet(c), -1.f);

        // Two seconds of frames pass at time scale 0, four times the delay, and the layer must
        // still be ignored after them.
        Time::SetTimeScale(0);
        Frames(120, kDt);
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kPlayer, layer));
        Time::SetTimeScale(1);
        Frames(13, kDt);  // 0.467 s of scaled time in all
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kPlayer, kObstacles));
        // 15 + 13 + 3 frames make 31, or 0.517 s of scaled time, just over the 0.5 s delay.
        Frames(3, kDt);
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kPlayer, kObstacles));
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kPlayer, kObstaclesNoBlood));
    }
}

// The ignore setting belongs to a pair of layers and not to the character, so it would stay
// switched off for good if the coroutine died with its owner before restoring it.
TEST_F(KitCharacter, PendingLayerRestoreHappensWhenTheCharacterGoesAway) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Engine::Get().ResetForTests();
        CharacterBehaviour* c = Character(0, 0);
        Frames(1, kDt);
        for (int l : CharacterBehaviour::ObstacleLayers()) Physics2D::IgnoreLayerCollision(kPlayer, l, true);
        c->StartCoroutine(c->ResetLayerCollision(0.5f));
        // Only 0.1 s of the 0.5 s has passed, so a restore seen one frame later comes from the
        // character going away and not from the delay running out.
        Frames(6, kDt);
        if (destroy)
            Destroy(c->gameObject());
        else
            c->gameObject()->SetActive(false);
        Frames(1, kDt);
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kPlayer, kObstacles));
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kPlayer, kObstaclesNoBlood));
    }
}

TEST_F(KitCharacter, KillAndRespawnAt) {
    Box("Ground", 0, -0.5f, 20, 1);
    GameObject* spawn = GameObject::Create("Spawn");
    spawn->transform().SetPosition({4, 1.2f, 0});
    CharacterBehaviour* c = Character(0, 0);
    c->MovementSpeed = 3.2f;  // set by a level: outlives the death
    c->NumberOfJumps = 2;
    // Unlike the speed and the number of jumps, a change to the current parameters is undone by
    // the death.
    c->CurrentParameters.JumpHeight = 5;
    c->RunStart();
    Frames(2, kDt);
    c->Flip();
    ASSERT_FALSE(c->IsFacingRight);

    c->Kill();
    EXPECT_TRUE(c->IsDead);
    EXPECT_EQ(c->Health, 0);
    EXPECT_FALSE(c->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(c->Controller()->CollisionsEnabled());
    EXPECT_FALSE(c->Running);
    EXPECT_EQ(c->CurrentParameters.JumpHeight, c->DefaultParameters.JumpHeight);
    EXPECT_EQ(c->MovementSpeed, 3.2f);
    EXPECT_EQ(c->NumberOfJumps, 2);
    // Input given to a dead character must have no effect: x has to stay at 0 while the body falls
    // through the ground.
    c->SetHorizontalMove(1);
    Frames(20, kDt);
    EXPECT_LT(Feet(c), -0.5f);  // falls through, no walking
    EXPECT_NEAR(X(c), 0.f, 1e-4f);

    // Respawning has to undo each effect of Kill checked above, and also turn the character back
    // to the right after the Flip.
    c->RespawnAt(&spawn->transform());
    EXPECT_TRUE(c->IsFacingRight);
    EXPECT_GT(c->transform().localScale.x, 0.f);
    EXPECT_FALSE(c->IsDead);
    EXPECT_EQ(c->Health, c->MaxHealth);
    EXPECT_TRUE(c->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_EQ(c->transform().position(), spawn->transform().position());
    // Clears the move asked for while dead, so that the character drops straight down and x can be
    // compared with the spawn point's 4.
    c->SetHorizontalMove(0);
    Frames(60, kDt);
    EXPECT_NEAR(Feet(c), 0.f, 1e-3f);  // collides again
    EXPECT_NEAR(X(c), 4.f, 1e-4f);
}

// There is no ground in this level, so a controller that still ran would make the character fall
// and change y.
TEST_F(KitCharacter, DisableSwitchesBehaviourControllerAndColliderOff) {
    CharacterBehaviour* c = Character(0, 0);
    Frames(1, kDt);
    c->Disable();
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(c->Controller()->enabled());
    EXPECT_FALSE(c->GetComponent<BoxCollider2D>()->enabled());
    float y = c->transform().position().y;
    Frames(10, kDt);
    EXPECT_EQ(c->transform().position().y, y);
}

}  // namespace
