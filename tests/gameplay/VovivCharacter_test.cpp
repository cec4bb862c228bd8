// The player character: modes, hits and deaths, respawn, the kit's parameters at a death, the
// one-way jump, the idle timer, facing, footsteps and the full-body animations.
#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCelebrate.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "gameplay/VovivPowerUp.hpp"
#include "hazards/AnimationOnce.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Mode = VovivCharacter::VovivMode;

// Runs a character inside the engine frame by frame and compares what he leaves behind: position,
// speed, collision switches between layers, trace lines, overlays and animator state. The fixture
// builds the stage: Box lays ground and platforms, Boy makes a character whose fields are filled
// before he wakes, and Child hangs objects on him afterwards. Tests then give input or call a
// routine, advance by a fixed frame time and look again. Table-driven tests reset the engine and
// rebuild the stage for each case, so no case starts from another's positions.
class VovivCharacterTest : public EngineTest {
protected:
    // Raw layer indices, written to go->layer and used as keys in the collision matrix. No test
    // puts a box on the two obstacle layers; they are only asked about through GraceOn and
    // GraceOff.
    static constexpr int kPlatforms = 8, kPlayer = 9, kOneWay = 10, kObstacles = 12, kObstaclesNoBlood = 13,
                         kMovingOneWay = 14;
    // Sixty frames of this length make one second, which is how the frame counts below are chosen.
    // The hit test uses 0.1 s frames instead.
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        EngineTest::SetUp();
        // The ignore flags between layers are static state of Physics2D, not of a scene. They are
        // put back before and after a test, so one that stops in the middle of a hit's grace
        // period cannot change what the next one collides with.
        CharacterBehaviour::RestoreLayerCollisions();
    }
    void TearDown() override {
        CharacterBehaviour::RestoreLayerCollisions();
        EngineTest::TearDown();
    }

    // The position is the centre of the box, so its top lies at y + h/2: y = -0.5 with h = 1 gives
    // ground at 0, and y = 1.85 with h = 0.3 gives a platform at 2. Without the kinematic flag the
    // box has a collider and no body.
    GameObject* Box(const char* name, float x, float y, float w, float h, int layer = kPlatforms,
                    bool kinematic = false) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition({x, y, 0});
        if (kinematic) go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        go->AddComponent<BoxCollider2D>()->size = {w, h};
        return go;
    }

    // A boy whose feet are at (x, feetY). `setup` fills the authored fields before his creation step.
    template <class F>
    VovivCharacter* Boy(float x, float feetY, F setup) {
        GameObject* go = GameObject::Create("Player");
        // He is kept inactive while components are added and the fields are set; switching him on
        // last lets his creation step see the finished set-up. Filling a template field after that
        // would be too late for the overlays built from it.
        go->SetActive(false);
        go->tag = "Player";
        go->layer = kPlayer;
        // The collider is 1.4 high and centred on the object, so its centre goes 0.7 above the
        // feet: feetY = 2 puts him at 2.7. The spawn points below use y = 0.7 for the same reason,
        // to stand him on ground at 0.
        go->transform().SetPosition({x, feetY + 0.7f, 0});
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        go->AddComponent<RaycastController>();
        go->AddComponent<SpriteRenderer>()->SetSprite("boy");
        VovivCharacter* boy = go->AddComponent<VovivCharacter>();
        setup(*boy);
        go->SetActive(true);
        return boy;
    }
    VovivCharacter* Boy(float x = 0, float feetY = 0, Mode mode = Mode::Normal) {
        return Boy(x, feetY, [mode](VovivCharacter& b) { b.vovivMode = mode; });
    }
    GameObject* Child(VovivCharacter* boy, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&boy->transform(), false);
        return go;
    }

    // Reads the lower edge of the controller's box, not the transform, so heights compare directly
    // with the top of a platform.
    static float Feet(const VovivCharacter* c) { return c->controller()->Box().min().y; }
    static float X(const VovivCharacter* c) { return c->transform().position().x; }
    static bool GraceOn() {
        return Physics2D::GetIgnoreLayerCollision(kPlayer, kObstacles) &&
               Physics2D::GetIgnoreLayerCollision(kPlayer, kObstaclesNoBlood);
    }
    // Not the opposite of GraceOn: if just one of the two obstacle layers were ignored, both would
    // answer false. A test that expects one of them therefore also catches a half-finished switch.
    static bool GraceOff() {
        return !Physics2D::GetIgnoreLayerCollision(kPlayer, kObstacles) &&
               !Physics2D::GetIgnoreLayerCollision(kPlayer, kObstaclesNoBlood);
    }
    // Counts trace lines that contain the text; a line holding it twice still counts once. Tests
    // clear the traces first so that earlier events stay out of the count.
    int Traced(const std::string& part) const {
        return static_cast<int>(
            std::count_if(traces.begin(), traces.end(), [&](auto& t) { return t.find(part) != std::string::npos; }));
    }
    // Looks before it steps, so a boy already standing gives 0 and uses up no time. A result equal
    // to max means that no check found him grounded; the default of 300 frames is 5 s at kDt.
    int FramesUntilGrounded(VovivCharacter* boy, int max = 300) {
        for (int i = 0; i < max; ++i) {
            if (boy->controller()->IsGrounded()) return i;
            Frames(1, kDt);
        }
        return max;
    }
    // Loads from the test fixtures folder, so these tests do not depend on the game's own
    // templates. An absent file has to be caught by the caller, which asserts on the result.
    static Template Fixture(const char* file) {
        return Template::Load(std::string(VOVIV_TEST_FIXTURES) + "/gameplay/" + file);
    }

};

// The pairs are fed in order to one boy, and for Rage the order matters: 0.3 is stored as a full
// 1, the 0 after it keeps that 1, -0.2 turns it to -1 and the last 0 keeps -1. Limp stores the
// negated input, and the other modes store it unchanged. The second half checks that the stored
// value really moves him that way.
TEST_F(VovivCharacterTest, HorizontalInputFollowsTheMode) {
    struct Case {
        Mode mode;
        std::vector<std::pair<float, float>> inputToStored;
        int pressDir, releaseDir;  // which way he moves while right is held, and after it is let go
    };
    const Case cases[] = {
        {Mode::Rage, {{0, 0}, {0.3f, 1}, {0, 1}, {-0.2f, -1}, {0, -1}}, +1, +1},
        {Mode::Limp, {{1, -1}, {-0.5f, 0.5f}, {0, 0}}, -1, 0},
        {Mode::Normal, {{0.5f, 0.5f}, {-1, -1}, {0, 0}}, +1, 0},
        {Mode::Flappy, {{0.5f, 0.5f}, {-1, -1}, {0, 0}}, +1, 0},
        {Mode::Gloomy, {{0.5f, 0.5f}, {-1, -1}, {0, 0}}, +1, 0},
        {Mode::Floating, {{0.5f, 0.5f}, {-1, -1}, {0, 0}}, +1, 0},
    };
    // Movement within 0.05 units counts as standing, so a short slide after the key is let go
    // still reads as 0.
    auto sign = [](float d) { return d > 0.05f ? 1 : d < -0.05f ? -1 : 0; };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        Engine::Get().ResetForTests();
        Box("Ground", 0, -0.5f, 60, 1);
        VovivCharacter* boy = Boy(0, 0, k.mode);
        Frames(3, kDt);
        for (auto [in, stored] : k.inputToStored) {
            boy->SetHorizontalMove(in);
            EXPECT_FLOAT_EQ(boy->HorizontalMove(), stored) << "input " << in;
        }
        boy->SetHorizontalMove(0);
        if (k.mode == Mode::Rage) boy->SetHorizontalMove(1);  // Rage keeps the last direction: start rightwards
        float x0 = X(boy);
        boy->SetHorizontalMove(1);
        Frames(20, kDt);
        float x1 = X(boy);
        // Letting go sends 0. Rage holds its stored 1 and runs on, hence +1 in the release column,
        // while the others have to stop.
        boy->SetHorizontalMove(0);
        Frames(20, kDt);
        EXPECT_EQ(sign(x1 - x0), k.pressDir);
        EXPECT_EQ(sign(X(boy) - x1), k.releaseDir);
    }
}

// The ground at 0 lies two units below the platform, so a drop would show clearly in the lowest
// point reached. The solid platform serves as the control case, and the moving one has a kinematic
// body.
TEST_F(VovivCharacterTest, DownAndJumpOnAOneWayPlatformJumpsAndNeverDropsThrough) {
    struct Case {
        const char* what;
        int layer;
        bool kinematic;
    };
    const Case cases[] = {
        {"one-way", kOneWay, false},
        {"moving one-way", kMovingOneWay, true},
        {"solid platform", kPlatforms, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine::Get().ResetForTests();
        Box("Ground", 0, -0.5f, 20, 1);
        Box("Platform", 0, 1.85f, 4, 0.3f, k.layer, k.kinematic);  // top at 2
        VovivCharacter* boy = Boy(0, 2.f);
        Frames(5, kDt);
        ASSERT_TRUE(boy->controller()->IsGrounded());
        // Down is set before the jump is pressed, because the pair together is what makes the
        // plain kit drop through.
        boy->SetVerticalMove(-1);
        boy->JumpStart();
        float lowest = Feet(boy), highest = Feet(boy);
        // 90 frames are 1.5 s, enough to rise and land again. Sampling each frame catches a brief
        // dip that the end position would hide: the peak must pass 3, the lowest point must stay
        // above 1.95, and he must end grounded.
        for (int i = 0; i < 90; ++i) {
            boy->SetVerticalMove(-1);  // down stays held
            Frames(1, kDt);
            lowest = std::min(lowest, Feet(boy));
            highest = std::max(highest, Feet(boy));
        }
        EXPECT_GT(highest, 2.f + 1.f);
        EXPECT_GT(lowest, 2.f - 0.05f);
        EXPECT_TRUE(boy->controller()->IsGrounded());
    }

    // The kit alone drops through: the character's rule is what keeps him up.
    Engine::Get().ResetForTests();
    Box("Ground", 0, -0.5f, 20, 1);
    Box("Platform", 0, 1.85f, 4, 0.3f, kOneWay);
    GameObject* go = GameObject::Create("Kit");
    go->layer = kPlayer;
    go->transform().SetPosition({0, 2.7f, 0});
    go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
    go->AddComponent<RaycastController>();
    // A bare CharacterBehaviour with the same box, layer and start height as the boy. Given the
    // same input, its feet must be below 1 after a second, which proves that the platform can be
    // dropped through and that the loop above tests something.
    auto* kit = go->AddComponent<CharacterBehaviour>();
    Frames(5, kDt);
    kit->SetVerticalMove(-1);
    kit->JumpStart();
    Frames(60, kDt);
    EXPECT_LT(kit->Controller()->Box().min().y, 1.f);
}

// A hit makes the player's layer ignore both obstacle layers for 0.5 s of scaled time. The cases
// interrupt that span at 0.2 s: switching the object off, destroying it or leaving the scene must
// restore the layers at once, while the kit's own Disable leaves the timer running to its normal
// end.
TEST_F(VovivCharacterTest, HitTurnsTheObstacleLayersOffForHalfASecondOfScaledTime) {
    enum class Then { Wait, SlowMotion, Deactivate, Destroy, KitDisable, DisableThenDeactivate, SceneSwitch };
    struct Case {
        const char* what;
        Then then;
        bool restoredAt03;  // 0.1 s after the event at 0.2 s
    };
    const Case cases[] = {
        {"waits", Then::Wait, false},
        {"half time scale", Then::SlowMotion, false},
        {"object switched off", Then::Deactivate, true},
        {"destroyed", Then::Destroy, true},
        {"kit disable", Then::KitDisable, false},
        {"kit disable, then switched off", Then::DisableThenDeactivate, true},
        {"scene left", Then::SceneSwitch, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine::Get().ResetForTests();
        // Repeated for each case because the matrix outlives the scene; a case that failed to
        // restore it would otherwise spoil the ones after it.
        CharacterBehaviour::RestoreLayerCollisions();
        Box("Ground", 0, -0.5f, 20, 1);
        VovivCharacter* boy = Boy(0, 0, [](VovivCharacter& b) { b.PlayerHitSfx = AudioClip::Find("sfx_hit"); });
        Frames(2, 0.1);
        traces.clear();
        if (k.then == Then::SlowMotion) Time::SetTimeScale(0.5f);
        boy->TakeDamage(nullptr);
        EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_hit"});
        EXPECT_EQ(boy->Health, 0);
        EXPECT_TRUE(GraceOn());
        Frames(2, 0.1);
        switch (k.then) {
            case Then::Deactivate: boy->gameObject()->SetActive(false); break;
            case Then::Destroy: Destroy(boy->gameObject()); break;
            case Then::KitDisable: boy->Disable(); break;
            case Then::DisableThenDeactivate:
                boy->Disable();
                boy->gameObject()->SetActive(false);
                break;
            case Then::SceneSwitch: SceneManager::LoadNow("SceneStartup"); break;
            default: break;
        }
        // From here on only the layer matrix is read. In the destroyed and scene-left cases the
        // boy may be gone, so his pointer must not be used again.
        Frames(1, 0.1);
        EXPECT_EQ(GraceOff(), k.restoredAt03);
        Frames(3, 0.1);  // 0.6 s real
        // At half speed 0.6 s real is 0.3 s scaled, so that case alone is still in grace; for the
        // others the half second has passed or was cut short.
        EXPECT_EQ(GraceOff(), k.then != Then::SlowMotion);
        Frames(5, 0.1);  // 1.1 s real: 0.55 s scaled at half speed
        EXPECT_TRUE(GraceOff());
        // The time scale is global, so the slow-motion case has to hand it back before the next
        // case counts its frames.
        Time::SetTimeScale(1);
    }
}

// Follows two deaths and two respawns of one boy. The state that a respawn should repair is first
// set to something wrong, so that a step left out shows up as a failed check.
TEST_F(VovivCharacterTest, KillHidesAndDisarmsOnceAndRespawnFacesAsAsked) {
    Box("Ground", 0, -0.5f, 20, 1);
    GameObject* spawn = GameObject::Create("Spawn");
    spawn->transform().SetPosition({3, 0.7f, 0});
    VovivCharacter* boy = Boy(0, 0, [](VovivCharacter& b) {
        b.vovivMode = Mode::Rage;
        b.PlayerHitSfx = AudioClip::Find("sfx_hit");
    });
    GameObject* head = Child(boy, "Fury RedHead");
    GameObject* particle = Child(boy, "RespawnParticle");
    boy->respawnParticle = particle;
    // Awake ran before the child existed; a template has it from the start.
    boy->redhead = &head->transform();
    // No effect library is in this scene, so three effects are made by hand and put into the boy's
    // fields. They are started just before the death to show which ones it stops.
    AnimationOnce* effects[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* fx = GameObject::Create("Effect" + std::to_string(i));
        effects[i] = fx->AddComponent<AnimationOnce>();
    }
    boy->checkpointEffect = effects[0];
    boy->checkpointGoldfishEffect = effects[1];
    boy->checkpointGoldfishBossEffect = effects[2];
    boy->footStepDefault.surface = "default";
    Frames(3, kDt);
    for (auto* fx : effects) fx->Play();
    // An empty set is put in place here, so that the \"default\" surface found after the respawn
    // can only have come from footStepDefault.
    boy->footStep = ::FootStep{};
    boy->CurrentParameters.JumpHeight = 9;

    boy->Kill();
    EXPECT_TRUE(boy->isKilled());
    EXPECT_TRUE(boy->IsDead);
    EXPECT_EQ(boy->Health, 0);
    EXPECT_FALSE(boy->spriteRenderer->enabled());
    EXPECT_FALSE(boy->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(boy->controller()->CollisionsEnabled());
    EXPECT_FALSE(head->activeSelf());
    EXPECT_FALSE(effects[0]->isPlaying);
    EXPECT_FALSE(effects[1]->isPlaying);
    EXPECT_TRUE(effects[2]->isPlaying);  // the boss effect plays on

    // Already killed: a second kill or a hit changes nothing.
    head->SetActive(true);
    traces.clear();
    boy->Kill();
    boy->TakeDamage(nullptr);
    EXPECT_TRUE(head->activeSelf());
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_TRUE(GraceOff());
    // Hidden again so that the respawn itself has to bring it back.
    head->SetActive(false);

    particle->SetActive(true);
    // A leftover speed, so that reading zero after the respawn means it was cleared and not that
    // he happened to stand still.
    boy->controller()->Speed = {4, 4};
    boy->RespawnAt(&spawn->transform(), false);
    EXPECT_FALSE(boy->isKilled());
    EXPECT_FALSE(boy->IsDead);
    EXPECT_FALSE(boy->isFacingRight());
    EXPECT_LT(boy->transform().localScale.x, 0);
    EXPECT_EQ(boy->controller()->Speed, (Vector2{0, 0}));
    EXPECT_TRUE(boy->spriteRenderer->enabled());
    EXPECT_TRUE(boy->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(head->activeSelf());
    EXPECT_FALSE(particle->activeSelf());
    EXPECT_NEAR(X(boy), 3, 1e-4);
    ASSERT_TRUE(boy->footStep.has_value());
    EXPECT_EQ(boy->footStep->surface, "default");

    // The second round starts from a boy facing left, so the respawn to the right has to turn him.
    boy->Kill();
    boy->RespawnAt(&spawn->transform(), true);
    EXPECT_TRUE(boy->isFacingRight());
    EXPECT_GT(boy->transform().localScale.x, 0);
}

// Separates two kinds of change. The current parameter sets of the kit and of its controller
// return to their defaults at a death, and running ends; MovementSpeed and NumberOfJumps, which
// lie outside those sets, must survive it.
TEST_F(VovivCharacterTest, KillResetsTheKitParametersAndKeepsWhatTheLevelGranted) {
    Box("Ground", 0, -0.5f, 60, 1);
    GameObject* spawn = GameObject::Create("Spawn");
    spawn->transform().SetPosition({0, 0.7f, 0});
    VovivCharacter* boy = Boy();
    Frames(3, kDt);
    // What a level script grants for good, and tuning changed on the way.
    boy->MovementSpeed = 12;
    boy->NumberOfJumps = 2;
    boy->CurrentParameters.JumpHeight = 6;
    boy->controller()->CurrentParameters.Gravity = -10;
    boy->RunStart();

    boy->Kill();
    EXPECT_FLOAT_EQ(boy->CurrentParameters.JumpHeight, boy->DefaultParameters.JumpHeight);
    EXPECT_FLOAT_EQ(boy->controller()->CurrentParameters.Gravity, boy->controller()->DefaultParameters.Gravity);
    EXPECT_FALSE(boy->Running);
    EXPECT_FLOAT_EQ(boy->MovementSpeed, 12);
    EXPECT_EQ(boy->NumberOfJumps, 2);

    boy->RespawnAt(&spawn->transform(), true);
    Frames(3, kDt);
    float x0 = X(boy);
    boy->SetHorizontalMove(1);
    Frames(30, kDt);
    // 30 frames are 0.5 s, so a speed of 12 covers about 6 units. The margin of 0.5 leaves room
    // for getting up to speed.
    EXPECT_NEAR(X(boy) - x0, 12 * 0.5f, 0.5f);
    boy->SetHorizontalMove(0);
    boy->JumpStart();
    // 0.2 s into the first jump he is still in the air, so the second press must use the extra
    // jump that NumberOfJumps = 2 allows.
    Frames(12, kDt);
    boy->JumpStart();
    Frames(1, kDt);
    EXPECT_TRUE(boy->DoubleJumping);
}

TEST_F(VovivCharacterTest, IdleTimerCountsOnlyStandingStillAndShowsOnlyWhenEnabled) {
    Box("Ground", 0, -0.5f, 60, 1);
    VovivCharacter* boy = Boy(0, 0, [](VovivCharacter&) {});
    auto* animator = boy->gameObject()->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("animators/Voviv.json"));
    Frames(5, kDt);  // settled
    // Set to zero after he has settled, so the time spent landing does not count towards the
    // second measured next.
    boy->idleTimeout = 0;
    Frames(60, kDt);
    // The margin of 0.02 is a little more than one frame (1/60 = 0.0167). The animator's copy gets
    // 0.04, which allows it to lag by two frames.
    EXPECT_NEAR(boy->idleTimeout, 1.f, 0.02f);
    EXPECT_NEAR(animator->GetFloat("IdleTimeout"), 1.f, 0.04f);

    Time::SetTimeScale(0.5f);
    Frames(60, kDt);
    // The timer follows scaled time: 60 frames at half speed add 0.5 to the 1.0 already there.
    EXPECT_NEAR(boy->idleTimeout, 1.5f, 0.02f);
    Time::SetTimeScale(1);

    boy->SetHorizontalMove(1);
    Frames(2, kDt);
    EXPECT_FLOAT_EQ(boy->idleTimeout, 0);
    EXPECT_GT(animator->GetFloat("Speed"), 1);
    boy->SetHorizontalMove(0);
    Frames(30, kDt);

    // With an argument this name is a setter, and it zeroes the timer in both directions. While it
    // is off the timer itself keeps counting, past 0.4 after half a second, but the animator is
    // given 0.
    boy->isIdleTimeoutEnabled(false);
    EXPECT_FLOAT_EQ(boy->idleTimeout, 0);
    Frames(30, kDt);
    EXPECT_GT(boy->idleTimeout, 0.4f);
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleTimeout"), 0);
    boy->isIdleTimeoutEnabled(true);
    EXPECT_FLOAT_EQ(boy->idleTimeout, 0);
    EXPECT_TRUE(boy->isIdleTimeoutEnabled());
}

// FaceLeft comes twice in a row, so a version that merely toggled would fail at the third step.
// The flag and the sign of the x scale are compared together because they must not drift apart.
// The list ends facing right, which the pinned part below starts from.
TEST_F(VovivCharacterTest, FacingTurnsOnlyWhenNeededAndCanBePinnedRight) {
    Box("Ground", 0, -0.5f, 20, 1);
    VovivCharacter* boy = Boy();
    Frames(2, kDt);
    struct Step {
        void (VovivCharacter::*op)();
        bool facingRight;
    };
    const Step steps[] = {{&VovivCharacter::FaceRight, true},
                          {&VovivCharacter::FaceLeft, false},
                          {&VovivCharacter::FaceLeft, false},
                          {&VovivCharacter::FaceRight, true}};
    for (const Step& s : steps) {
        (boy->*s.op)();
        EXPECT_EQ(boy->isFacingRight(), s.facingRight);
        EXPECT_EQ(boy->transform().localScale.x > 0, s.facingRight);
    }

    // With canFlip off, neither leftward input nor a direct FaceLeft may turn him.
    boy->canFlip = false;
    boy->SetHorizontalMove(-1);
    for (int i = 0; i < 5; ++i) {
        Frames(1, kDt);
        EXPECT_TRUE(boy->isFacingRight());
    }
    boy->FaceLeft();
    Frames(1, kDt);
    EXPECT_TRUE(boy->isFacingRight());
}

// The landing form needs no speed, while the walking form does nothing at zero speed. Muting
// removes the sound but keeps the print; being hidden or in the air removes both. Without a
// current set the default one is used.
TEST_F(VovivCharacterTest, FootstepsPlayTheSetsSoundAndLeaveAMirroredPrint) {
    const Template print = Fixture("VovivFootprint.json");
    ASSERT_TRUE(print);
    struct Case {
        const char* what;
        bool grounded;  // the landing form
        float speedX;
        bool muted, hidden, airborne, facingLeft, unsetSet;
        int sounds, prints;
    };
    const Case cases[] = {
        {"landing", true, 0, false, false, false, false, false, 1, 1},
        {"walking step", false, 3, false, false, false, false, false, 1, 1},
        {"walking step standing still", false, 0, false, false, false, false, false, 0, 0},
        {"muted", false, 3, true, false, false, false, false, 0, 1},
        {"hidden", true, 0, false, true, false, false, false, 0, 0},
        {"in the air", true, 0, false, false, true, false, false, 0, 0},
        {"facing left", false, -3, false, false, false, true, false, 1, 1},
        {"no current set", false, 3, false, false, false, false, true, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine::Get().ResetForTests();
        Box("Ground", 0, -0.5f, 20, 1);
        VovivCharacter* boy = Boy(0, k.airborne ? 5.f : 0.f, [&](VovivCharacter& b) {
            b.footStepDefault.sfx1 = {"sfx_step_default"};
            b.footStepDefault.trailTemplate = {print};
        });
        GameObject* foot = Child(boy, "Foot1");
        // -0.7 is the bottom of his 1.4 high box, so the print is left at sole height. The foot
        // goes into slot 1, the index later passed to FootStep.
        foot->transform().localPosition = {0.2f, -0.7f, 0};
        boy->footStepPosition[1] = &foot->transform();
        // One frame is too short to fall from 5, so the airborne case is still in the air; four
        // frames let the others touch the ground.
        Frames(k.airborne ? 1 : 4, kDt);
        if (k.unsetSet)
            boy->footStep.reset();
        else
            boy->footStep = ::FootStep{{"sfx_step_zone"}, {print}, "zone"};
        if (k.muted) boy->Mute();
        if (k.hidden) boy->Hide();
        if (k.facingLeft) boy->FaceLeft();
        // Written straight to the controller with no frame in between, so FootStep sees exactly
        // this speed; a frame would let the movement code change it.
        boy->controller()->Speed.x = k.speedX;
        // Prints of the landing at the start go back first.
        while (GameObject* old = GameObject::Find("VovivFootprint")) ObjectPool::Recycle(old);
        traces.clear();
        boy->FootStep(1, k.grounded);
        EXPECT_EQ(Traced("\"name\":\"sfx_step_"), k.sounds);
        // Comparing the same count once for any step sound and once for the expected name shows
        // that no sound came from the other set.
        EXPECT_EQ(Traced(std::string("\"name\":\"") + (k.unsetSet ? "sfx_step_default" : "sfx_step_zone")), k.sounds);
        EXPECT_EQ(ObjectPool::CountSpawned(print), k.prints);
        if (k.prints == 1) {
            GameObject* spawned = GameObject::Find("VovivFootprint");
            ASSERT_NE(spawned, nullptr);
            // The print is mirrored through the sign of its x scale. Its place is compared in
            // world space, since the foot's local offset is mirrored with the boy.
            EXPECT_FLOAT_EQ(spawned->transform().localScale.x, k.facingLeft ? -1.f : 1.f);
            EXPECT_NEAR(spawned->transform().position().x, foot->transform().position().x, 1e-4);
        }
    }
}

// Steps are recognised by their trace lines: a footstep line without foot 0 is recorded as foot 1.
// At least four are required, so that the check for alternating feet cannot pass on an almost
// empty list.
TEST_F(VovivCharacterTest, WalkingAnimationStepsOnAlternateFeet) {
    Box("Ground", 0, -0.5f, 80, 1);
    VovivCharacter* boy = Boy(0, 0, [](VovivCharacter& b) { b.footStepDefault.surface = "stone"; });
    boy->gameObject()->AddComponent<Animator>()->SetController("animators/Voviv.json");
    Frames(5, kDt);
    traces.clear();
    boy->SetHorizontalMove(1);
    Frames(90, kDt);
    std::vector<char> feet;
    for (auto& t : traces)
        if (t.find("\"footstep\"") != std::string::npos) feet.push_back(t.find("\"foot\":0") != std::string::npos ? '0' : '1');
    ASSERT_GE(feet.size(), 4u);
    for (size_t i = 1; i < feet.size(); ++i) EXPECT_NE(feet[i], feet[i - 1]) << i;
    EXPECT_EQ(boy->animator()->GetCurrentAnimatorStateInfo().name, "Walk");

    boy->SetHorizontalMove(0);
    // Three frames let the walk end before the traces are cleared; the second after that must hold
    // no step.
    Frames(3, kDt);
    traces.clear();
    Frames(60, kDt);
    EXPECT_EQ(Traced("\"footstep\""), 0);
    EXPECT_EQ(boy->animator()->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(VovivCharacterTest, AnimationRoutinesFreezeHideAndHandBack) {
    const Template overlay = Fixture("VovivOverlay.json");
    ASSERT_TRUE(overlay);
    Box("Ground", 0, -0.5f, 40, 1);
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // He starts 3 units up, so the warp below is requested while he is falling. The overlays are
    // built during his creation, which is why they can be checked before the first frame.
    VovivCharacter* boy = Boy(0, 3.f, [&](VovivCharacter& b) {
        b.vovivWarpedAnimationTemplate = overlay;
        b.vovivExhaustedAnimationTemplate = overlay;
        b.vovivRaiseAnimationTemplate = overlay;
    });
    ASSERT_TRUE(boy->vovivWarpedAnimation);
    ASSERT_TRUE(boy->vovivExhaustedAnimation);
    EXPECT_FALSE(boy->vovivWarpedAnimation->activeSelf());
    Frames(1, kDt);

    // The warp answers at once, then waits for the ground before hiding him.
    ASSERT_FALSE(boy->controller()->IsGrounded());
    EXPECT_FLOAT_EQ(boy->DoWarpedAnimation(), 1.5f);
    EXPECT_FALSE(gm->CanMove);
    EXPECT_TRUE(boy->spriteRenderer->enabled());
    Frames(90, kDt);
    EXPECT_TRUE(boy->controller()->IsGrounded());
    EXPECT_FALSE(boy->spriteRenderer->enabled());
    EXPECT_TRUE(boy->vovivWarpedAnimation->activeSelf());
    EXPECT_FALSE(gm->CanMove);
    // The warp leaves him hidden and frozen, so the test undoes that by hand to give the next
    // routine a clean start.
    boy->vovivWarpedAnimation->SetActive(false);
    boy->Show();
    gm->UnFreezeCharacter();

    // Getting up: lying figure for the delay and the get-up, then he is back and free.
    ASSERT_TRUE(boy->vovivRaiseAnimationAnimator);
    boy->DoRaiseAnimation(0.5f, 1.f);
    EXPECT_TRUE(Logged("delay:0.5///1e-45", LogLevel::Info));
    EXPECT_FALSE(gm->CanMove);
    EXPECT_FALSE(boy->spriteRenderer->enabled());
    EXPECT_TRUE(boy->vovivRaiseAnimation->activeSelf());
    // Delay and get-up last 0.5 + 1.0 = 1.5 s, or 90 frames. The checks stand on both sides of
    // that: after 80 frames the figure must still lie there, after 100 it must be gone.
    Frames(80, kDt);
    EXPECT_TRUE(boy->vovivRaiseAnimation->activeSelf());
    Frames(20, kDt);
    EXPECT_FALSE(boy->vovivRaiseAnimation->activeSelf());
    EXPECT_TRUE(boy->spriteRenderer->enabled());
    EXPECT_TRUE(gm->CanMove);

    // A stopped power-up shows him and drops its callback uncalled.
    int called = 0;
    boy->DoPowerup([&] { ++called; });
    boy->StopPowerUp();
    Frames(30, kDt);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(boy->spriteRenderer->enabled());
    EXPECT_FALSE(boy->powerupAnimationCompleteMethod);

    // Exhaustion walks him 240 physics steps at 0.35 units a second the way he faces.
    boy->FaceLeft();
    const float x0 = X(boy);
    boy->DoExhaustedAnimation();
    EXPECT_FALSE(boy->spriteRenderer->enabled());
    EXPECT_TRUE(boy->vovivExhaustedAnimation->gameObject()->activeInHierarchy());
    // 300 frames are 5 s, which holds the 240 physics steps as long as a step is no longer than
    // about 0.0208 s. The expected distance is negative because he faces left.
    Frames(300, kDt);
    EXPECT_NEAR(X(boy) - x0, -240 * Time::fixedDeltaTime() * 0.35f, 0.01f);
    EXPECT_FALSE(gm->CanMove);
    gm->UnFreezeCharacter();
}

// The controller is off so that nothing but the bob can move him. The bob runs between the start
// height and 0.1 below it, and a second start must leave one tween, not two. In Normal mode the
// start is ignored, so there is no tween and his height stays exact.
TEST_F(VovivCharacterTest, FlappyBobOnlyInFlappyMode) {
    for (Mode mode : {Mode::Flappy, Mode::Normal}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Engine::Get().ResetForTests();
        VovivCharacter* boy = Boy(0, 5, mode);
        boy->controller()->SetEnabled(false);  // hovering, as a flying stage holds him
        Frames(1, kDt);
        const float y0 = boy->transform().position().y;
        boy->StartFlappyBounce();
        boy->StartFlappyBounce();  // a restart replaces the bob
        EXPECT_EQ(NamedTween::Count(boy->gameObject()), mode == Mode::Flappy ? 1 : 0);
        float low = y0, high = y0;
        for (int i = 0; i < 180; ++i) {
            Frames(1, kDt);
            low = std::min(low, boy->transform().position().y);
            high = std::max(high, boy->transform().position().y);
        }
        if (mode == Mode::Flappy) {
            EXPECT_NEAR(low, y0 - 0.1f, 0.01f);
            EXPECT_NEAR(high, y0, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(low, y0);
        }
        boy->StopFlappyBounce();
        EXPECT_EQ(NamedTween::Count(boy->gameObject()), 0);
    }
}

}  // namespace

namespace {

// Run with and without sound to show that muting takes away the jingle but leaves the overlay, its
// timing and the callback as they are.
TEST_F(VovivCharacterTest, CelebrationAndPowerUpPlayTheirOverlayOnceLanded) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sounding");
        Engine::Get().ResetForTests();
        Box("Ground", 0, -0.5f, 40, 1);
        QAVGameManager* gm = QAVGameManager::InstanceQAV();
        VovivCharacter* boy = Boy(0, 2.f, [](VovivCharacter& b) {
            b.vovivCelebrateAnimationTemplate = Template::Load("templates/VovivCelebrate.json");
            b.vovivPowerupAnimationTemplate = Template::Load("templates/VovivPowerUp.json");
        });
        ASSERT_TRUE(boy->vovivCelebrateAnimation);
        ASSERT_TRUE(boy->vovivPowerupAnimation);
        if (muted) boy->Mute();
        Frames(1, kDt);
        EXPECT_FALSE(boy->vovivCelebrateAnimation->gameObject()->activeSelf());

        int celebrated = 0;
        traces.clear();
        boy->DoCelebration([&] { ++celebrated; });
        EXPECT_FALSE(gm->CanMove);
        int landedAt = FramesUntilGrounded(boy);
        // More than five frames of falling prove that he was in the air when the celebration was
        // asked for, so the wait for landing is really tested.
        EXPECT_GT(landedAt, 5);
        Frames(2, kDt);
        EXPECT_EQ(Traced("\"name\":\"sfx_celebration\""), muted ? 0 : 1);
        EXPECT_TRUE(boy->spriteRenderer->enabled());
        // With the two frames before, 22 frames or about 0.37 s have passed since landing. He was
        // still visible after the first two and must be replaced by the overlay now, with the
        // callback not yet called.
        Frames(20, kDt);  // past the 0.3 s
        EXPECT_FALSE(boy->spriteRenderer->enabled());
        EXPECT_TRUE(boy->vovivCelebrateAnimation->gameObject()->activeSelf());
        EXPECT_EQ(celebrated, 0);
        Frames(600, kDt);
        EXPECT_EQ(celebrated, 1);
        EXPECT_TRUE(boy->spriteRenderer->enabled());
        EXPECT_FALSE(boy->vovivCelebrateAnimation->gameObject()->activeSelf());
        // The celebration gives control back by itself, unlike the power-up that follows.
        EXPECT_TRUE(gm->CanMove);

        // The power-up leaves him frozen for its caller.
        int powered = 0;
        boy->DoPowerup([&] { ++powered; });
        Frames(600, kDt);
        EXPECT_EQ(powered, 1);
        EXPECT_TRUE(boy->spriteRenderer->enabled());
        EXPECT_FALSE(boy->vovivPowerupAnimation->gameObject()->activeSelf());
        EXPECT_FALSE(gm->CanMove);
        gm->UnFreezeCharacter();
    }
}

}  // namespace

namespace {

TEST_F(VovivCharacterTest, CheckpointEffectsComeFromTheLibraryAndFollowTheBoy) {
    // The library enters the scene before the boy is made, so it is there whenever he looks for
    // his effects.
    ASSERT_NE(Instantiate(Template::Load("templates/SharedEffectLibrary.json")), nullptr);
    Box("Ground", 0, -0.5f, 60, 1);
    VovivCharacter* boy = Boy();
    Frames(3, kDt);
    AnimationOnce* effects[] = {boy->checkpointEffect.get(), boy->checkpointGoldfishEffect.get(),
                                boy->checkpointGoldfishBossEffect.get()};
    for (AnimationOnce* fx : effects) {
        ASSERT_NE(fx, nullptr);
        EXPECT_FALSE(fx->gameObject()->activeInHierarchy());
        // Although inactive, the effects already sit in place: 1.31 above his centre, which is at
        // 0.7 when he stands on ground at 0.
        EXPECT_NEAR(fx->transform().position().y, 0.7f + 1.31f, 0.01f);
    }
    boy->checkpointEffect->Play();
    boy->SetHorizontalMove(1);
    Frames(30, kDt);
    EXPECT_TRUE(boy->checkpointEffect->isPlaying);
    // The effect has to travel with him during half a second of running; 0.15 allows it to trail
    // slightly behind.
    EXPECT_NEAR(boy->checkpointEffect->transform().position().x, X(boy), 0.15f);
    Frames(30, kDt);  // the clip's end switches it off
    EXPECT_FALSE(boy->checkpointEffect->isPlaying);
    EXPECT_FALSE(boy->checkpointEffect->gameObject()->activeInHierarchy());
}

}  // namespace
