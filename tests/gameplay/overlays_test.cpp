// The boy's animation overlays: the hop, its completion, the effects, the fly glow and the dash.
#include <set>
#include <string>
#include <vector>

#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCelebrate.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "gameplay/VovivFloating.hpp"
#include "gameplay/VovivFloatingDash.hpp"
#include "gameplay/VovivFloatingDashShilouette.hpp"
#include "gameplay/VovivPowerUp.hpp"
#include "gameplay/VovivPowerUpFly.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Transform.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/SharedEffectLibrary.hpp"
#include "story/CharacterFollowingElement.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

// Counts after-images handed out by the pool.
class ShilouetteProbe : public Component {
    VOVIV_COMPONENT(ShilouetteProbe, Component)
public:
    // Being static, the counter carries over from one test to the next, so Dash::SetUp sets it
    // back to 0.
    static inline int spawns = 0;
    // Counting enables instead of constructions means a pooled object that is handed out again
    // counts again.
    void OnEnable() override { ++spawns; }
};
REGISTER_COMPONENT(ShilouetteProbe);

class Overlays : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Created before any overlay is spawned, so the win effect's template is already in place
        // when an overlay starts up.
        auto* library = GameObject::Create("SharedEffectLibrary")->AddComponent<SharedEffectLibrary>();
        library->bossWinEffect = Template::Load("templates/BossWinEffect.json");
        character = GameObject::Create("Character");
        // Off the origin on purpose: local and world positions differ here, so the localPosition
        // checks below cannot pass on world coordinates.
        character->transform().SetPosition({4, 1, 0});
    }
    // Loads the template, spawns it through the pool as a child of the character and returns its
    // T, or null if the spawn gave no object or the object has no T. Callers must check for null.
    // A failed load is only recorded with EXPECT, because ASSERT cannot be used in a function that
    // returns a value.
    template <class T>
    T* SpawnOverlay(const char* path) {
        Template tpl = Template::Load(path);
        EXPECT_TRUE(tpl) << path;
        GameObject* go = ObjectPool::Spawn(tpl, &character->transform(), {});
        return go ? go->GetComponent<T>() : nullptr;
    }

    // What one hop looked like, sampled every frame until the completion or `limit` seconds.
    struct Hop {
        // Repeats in a row are dropped: the samples 0, 0, 1, 1, 2 give {0, 1, 2}.
        std::vector<int> states;  // each new value of the animator's "state"
        // Starting at 0 means a hop that never rises reports 0, even if it dips below its start.
        float highest = 0, last = 0;
        // Seconds since Watch began; -1 means no completion was seen.
        double completedAt = -1;
    };
    // Runs for the whole limit, also after the completion, so a second callback or a late state
    // change still shows up in the result. `calls` is a reference because the caller's callback
    // changes it while the frames run.
    template <class Overlay>
    Hop Watch(Overlay* o, const int& calls, double limit, const std::function<void()>& eachFrame = {}) {
        Hop hop;
        const double start = Time::frameTimeExact();
        while (Time::frameTimeExact() - start < limit) {
            Frames(1);
            const int s = o->animator->GetInteger("state");
            if (hop.states.empty() || hop.states.back() != s) hop.states.push_back(s);
            // The overlay's own state field and its animator must agree after each frame, not just
            // at the end.
            EXPECT_EQ(o->state, s);
            hop.last = o->objek->transform().localPosition.y;
            hop.highest = std::max(hop.highest, hop.last);
            // Must come before the check of `calls`: the power-up test updates its counter inside
            // eachFrame, and the completion is then timed in the same frame.
            if (eachFrame) eachFrame();
            if (calls > 0 && hop.completedAt < 0) hop.completedAt = Time::frameTimeExact() - start;
        }
        return hop;
    }
    GameObject* character = nullptr;
};

TEST_F(Overlays, CelebrationHopsBackToItsStartThenCallsBackOnce) {
    auto* c = SpawnOverlay<VovivCelebrate>("templates/VovivCelebrate.json");
    ASSERT_NE(c, nullptr);
    // The overlay switches itself off during its first frame, so the checks on its idle state have
    // to wait for it.
    Frames(1);
    EXPECT_FALSE(c->gameObject()->activeSelf()) << "off until used";
    // Flat in x and y, with z left at 1: the sprite covers no area until the animation grows it.
    EXPECT_EQ(c->sunburst->transform().localScale, Vector3(0, 0, 1));
    EXPECT_EQ(c->circle->transform().localScale, Vector3(0, 0, 1));
    ASSERT_TRUE(c->bossWinEffect);
    AnimationOnce* effect = c->bossWinEffect.get();
    EXPECT_FALSE(effect->gameObject()->GetComponent<CharacterFollowingElement>()->enabled())
        << "the effect stays in the overlay";

    int calls = 0;
    c->StartAnimation([&] { ++calls; });
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_TRUE(c->isAnimationPlaying);

    bool playedDuringHop = false;
    // The completion is due after 5.7 s, so a limit of 7 s leaves over a second in which a second
    // call would be noticed.
    Hop hop = Watch(c, calls, 7.0, [&] {
        EXPECT_EQ(effect->transform().localPosition, Vector3(0, 1.3f, 0)) << "stays above the start point";
        // States 0 and 1 cover the rise and the fall. The flag collects over all frames, so a
        // single frame of early play is enough to fail the check below.
        if (c->state < 2) playedDuringHop |= effect->isPlaying;
    });
    EXPECT_EQ(hop.states, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(hop.highest, 2.f);
    EXPECT_EQ(hop.last, 0.f) << "back exactly at the start height";
    EXPECT_FALSE(playedDuringHop) << "the effect starts after the fall";
    EXPECT_EQ(calls, 1);
    // The parts add up to 5.7 s; the tolerance of 0.05 s is three frames at 60 a second.
    EXPECT_NEAR(hop.completedAt, 2.0 + 3.0 + 0.7, 0.05);  // 100 physics steps, 3 s, 0.7 s
    EXPECT_FALSE(c->isAnimationPlaying);
    EXPECT_TRUE(c->gameObject()->activeSelf()) << "the character switches it off";
    EXPECT_NEAR(c->sunburst->transform().localScale.x, 0.f, 1e-3f);
}

TEST_F(Overlays, PowerUpEffectRidesWithTheBoyAndTheCompletionGetsTrue) {
    auto* p = SpawnOverlay<VovivPowerUp>("templates/VovivPowerUp.json");
    ASSERT_NE(p, nullptr);
    Frames(1);
    ASSERT_TRUE(p->powerupEffect);
    AnimationOnce* effect = p->powerupEffect.get();

    // Keeps the arguments and not just a count, so one comparison checks both how often the
    // callback ran and what it was given.
    std::vector<bool> args;
    p->StartAnimation([&](bool call) { args.push_back(call); });
    int count = 0;
    // Watch wants an int counter, so the per-frame function copies the number of recorded
    // arguments into `count`.
    Hop hop = Watch(p, count, 4.0, [&] {
        count = static_cast<int>(args.size());
        const float y = p->objek->transform().localPosition.y;
        // The effect's position is tied to the moving object only while the animation plays; after
        // the completion it is not compared.
        if (p->isAnimationPlaying) {
            EXPECT_EQ(effect->transform().localPosition, p->objek->transform().localPosition);
        }
        // An equality, so it checks both ways: no effect at or below height 1, and a playing
        // effect above it, as long as state 0 lasts.
        if (p->state == 0) {
            EXPECT_EQ(effect->isPlaying, y > 1.f) << "starts when the hover begins, at " << y;
        }
    });
    // This overlay goes from 1 straight to 3; it never shows state 2.
    EXPECT_EQ(hop.states, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(hop.last, 0.f);
    EXPECT_EQ(args, std::vector<bool>{true});
    // 2.9 s in all, well inside the 4 s that Watch runs.
    EXPECT_NEAR(hop.completedAt, 2.0 + 0.5 + 0.4, 0.05);
    EXPECT_FALSE(p->isAnimationPlaying);

    // Again, with no completion: the overlay is reused and ends the same way.
    p->StartAnimation({});
    // 4 s again outlasts the 2.9 s of the animation.
    Frames(60 * 4);
    EXPECT_FALSE(p->isAnimationPlaying);
    // Still one entry: the second run did not call the completion left from the first.
    EXPECT_EQ(args.size(), 1u);
}

TEST_F(Overlays, AMirroredOverlayMirrorsItsEffect) {
    for (float facing : {1.f, -1.f}) {
        SCOPED_TRACE(facing);
        // Set before the overlays are spawned, so they live under a mirrored parent from the
        // start.
        character->transform().localScale = {facing, 1, 1};
        auto* c = SpawnOverlay<VovivCelebrate>("templates/VovivCelebrate.json");
        auto* p = SpawnOverlay<VovivPowerUp>("templates/VovivPowerUp.json");
        Frames(1);
        c->StartAnimation({});
        p->StartAnimation({});
        // No frame passes between StartAnimation and this check, so the mirroring has to be in
        // place when the call returns.
        EXPECT_EQ(c->bossWinEffect->transform().localScale, Vector3(facing, 1, 1));
        EXPECT_EQ(p->powerupEffect->transform().localScale, Vector3(facing, 1, 1));
        // 6 s lets both animations end (5.7 s and 2.9 s) before the next facing changes the
        // character's scale.
        Frames(60 * 6);
    }
}

TEST_F(Overlays, FlyGlowRunsUntilStoppedAndNeverCallsItsArgument) {
    GameObject* go = GameObject::Create("Fly");
    auto* fly = go->AddComponent<VovivPowerUpFly>();
    // This overlay is built by hand, without a template, so its two sprite objects are made here
    // and put into the matching fields by name.
    for (const char* name : {"Sunburst", "Circle"}) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetParent(&go->transform());
        g->AddComponent<SpriteRenderer>();
        (std::string(name) == "Sunburst" ? fly->sunburst : fly->circle) = g;
    }
    // Has to be set before the first frame, in which the overlay makes its effect from it.
    fly->powerupEffectTemplate = Template::Load("templates/PowerUpEffect.json");
    Frames(1);
    EXPECT_FALSE(go->activeSelf());
    ASSERT_TRUE(fly->powerupEffect);
    EXPECT_EQ(fly->powerupEffect->transform().localPosition, Vector3(0.31f, -0.16f, 0));

    bool called = false;
    fly->StartAnimation([&](bool) { called = true; });
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(fly->isAnimationPlaying);
    Frames(2);
    EXPECT_TRUE(fly->powerupEffect->isPlaying) << "shows from the first start on";
    EXPECT_TRUE(fly->powerupEffect->gameObject()->activeInHierarchy());
    // Far longer than the growth needs, so the sunburst has reached full size and a completion
    // call would have had time to come.
    Frames(60 * 5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(fly->isAnimationPlaying) << "runs until stopped";
    EXPECT_NEAR(fly->sunburst->transform().localScale.x, 1.f, 1e-3f);
    const float angle = fly->sunburst->transform().localEulerAngles.z;
    // 30 frames are 0.5 s, and 0.5 * 120 = 60 degrees. The plain subtraction needs an angle that
    // does not wrap past 360 within these frames, so mind this when changing the frame counts
    // above.
    Frames(30);
    EXPECT_NEAR(fly->sunburst->transform().localEulerAngles.z - angle, 60.f, 1.f) << "120 degrees a second";

    fly->StopAnimation();
    EXPECT_FALSE(fly->isAnimationPlaying);
    // One second for both sprites to shrink away. Stopping only shrinks them; the object itself
    // stays active.
    Frames(60);
    EXPECT_TRUE(go->activeSelf()) << "stays on";
    EXPECT_NEAR(fly->sunburst->transform().localScale.x, 0.f, 1e-3f);
    EXPECT_NEAR(fly->circle->transform().localScale.x, 0.f, 1e-3f);
    EXPECT_FALSE(called);
}

class Dash : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The after-image template is loaded by name from the test fixtures, so the root must be
        // set before Template::Load below.
        Content::SetRoot(std::string(VOVIV_TEST_FIXTURES) + "/overlays");
        ShilouetteProbe::spawns = 0;
        GameObject* go = GameObject::Create("Puppet");
        GameObject* dashGo = GameObject::Create("Dash");
        dashGo->transform().SetParent(&go->transform());
        // The offset tells the dash object's position from the puppet's, so the position check in
        // the test proves which one the after-images use.
        dashGo->transform().localPosition = {0.5f, 0, 0};
        dash = dashGo->AddComponent<VovivFloatingDash>();
        dash->shilouetteTemplate = Template::Load("DashShilouette");
        for (Ref<ParticleSystem>* slot : {&dash->sparkle, &dash->dashCloud}) {
            GameObject* g = GameObject::Create("Particles");
            g->transform().SetParent(&dashGo->transform());
            auto* ps = g->AddComponent<ParticleSystem>();
            // With steady emission off, the emitted counts change only through the bursts of a
            // dash.
            ps->emission.enabled = false;
            *slot = ps;
        }
        // Added last, when the dash child already exists. Nothing here sets puppet->dash; the
        // first test checks that the component found it by itself.
        puppet = go->AddComponent<VovivFloating>();
    }
    std::vector<VovivFloatingDashShilouette*> Shown() {
        std::vector<VovivFloatingDashShilouette*> out;
        for (auto* s : FindObjectsOfType<VovivFloatingDashShilouette>()) out.push_back(s);
        return out;
    }
    VovivFloating* puppet = nullptr;
    VovivFloatingDash* dash = nullptr;
};

TEST_F(Dash, AfterImagesFaceTheSpeedFadeInStepsAndGoBackToThePool) {
    ASSERT_TRUE(dash->shilouetteTemplate);
    ASSERT_EQ(puppet->dash.get(), dash);
    struct Case {
        float speedX;
        const char* sprite;
    };
    // One case for each direction the sprite can face: no speed, positive and negative.
    for (const Case& c : {Case{0.f, "ghost_mid"}, Case{3.f, "ghost_right"}, Case{-3.f, "ghost_left"}}) {
        SCOPED_TRACE(c.sprite);
        puppet->speedX = c.speedX;
        // The dash picks up the puppet's speed during a frame, so the new value needs one before
        // Dash is called.
        Frames(1);
        EXPECT_EQ(dash->speed, c.speedX);
        // The spawn and particle counters run on over the three cases, so each case compares
        // against its own starting values.
        const int before = ShilouetteProbe::spawns;
        const int64_t sparkles = dash->sparkle->emittedCount(), clouds = dash->dashCloud->emittedCount();
        puppet->Dash(4, 0.09f);
        // Read right after the call, with no frame in between: the particles are emitted inside
        // Dash itself.
        EXPECT_GE(dash->sparkle->emittedCount() - sparkles, 12);
        EXPECT_LE(dash->sparkle->emittedCount() - sparkles, 16);
        EXPECT_GE(dash->dashCloud->emittedCount() - clouds, 4);
        EXPECT_LE(dash->dashCloud->emittedCount() - clouds, 5);

        // Each after-image's alpha as it appears: 0.9, then fainter by 0.9 / 4.
        std::vector<float> alphas;
        // Each after-image is recorded at first sight only, before its fade changes the alpha
        // much. Identity by pointer works because none is reused within a dash: the last appears
        // at 3 * 0.09 = 0.27 s, while the first goes back only after 0.51 s.
        std::set<const VovivFloatingDashShilouette*> seen;
        // The first look comes before any frame runs, to catch the after-image made by the call.
        // 60 frames are enough, since the last one is gone at about 0.27 + 0.51 = 0.78 s.
        for (int frame = 0; frame < 60; ++frame) {
            for (auto* s : Shown())
                if (seen.insert(s).second) {
                    alphas.push_back(s->renderer->color.a);
                    EXPECT_EQ(s->renderer->sprite.name(), c.sprite);
                    EXPECT_EQ(s->transform().position(), dash->transform().position());
                }
            Frames(1);
        }
        ASSERT_EQ(alphas.size(), 4u);
        EXPECT_FLOAT_EQ(alphas[0], 0.9f) << "the first one comes with the dash itself";
        // Expected are 0.675, 0.45 and 0.225. An after-image may have faded a little before it is
        // seen, hence the tolerance, which is still much smaller than the step of 0.225.
        for (int i = 1; i < 4; ++i) EXPECT_NEAR(alphas[i], 0.9f * (4 - i) / 4, 0.07f) << i;
        EXPECT_EQ(ShilouetteProbe::spawns - before, 4);
        EXPECT_EQ(ObjectPool::CountSpawned(dash->shilouetteTemplate), 0) << "all back after 0.51 s";
        // A lower bound only, as the pool may hold more objects than one dash uses.
        EXPECT_GE(ObjectPool::CountPooled(dash->shilouetteTemplate), 4);
    }
}

TEST_F(Dash, ANewDashReplacesOneInProgress) {
    puppet->Dash(4, 0.2f);
    Frames(6);  // 0.1 s: one after-image out
    EXPECT_EQ(ShilouetteProbe::spawns, 1);
    puppet->Dash(4, 0.2f);
    // The new dash needs 3 * 0.2 = 0.6 s for its last after-image, so one second also leaves room
    // for stray ones from the old dash.
    Frames(60);
    EXPECT_EQ(ShilouetteProbe::spawns, 1 + 4) << "the first dash spawns no more";
}

}  // namespace

// Through the boy himself, in the intro level: each overlay hands back to him once.
namespace {

class OverlaysOnTheBoy : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both folders point into the temporary directory, so the level reads and writes its data
        // there and not in a real save.
        Folders::SetPersistentData(dir.path());
        Folders::SetApplicationData(dir.path());
        // Globals outlive a test, so they are reset both here and in TearDown. The mode is set
        // after the reset, which could otherwise undo it.
        Globals::ResetForTests();
        Globals::storyModeType = StoryModeType::Normal;
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }
    // Frames until `done` is set or `seconds` have passed.
    void RunUntil(const int& done, double seconds) {
        // Tests `done` before each frame and gives up silently at the limit; the caller's own
        // check on the counter is what fails then. `done` is a reference so that the callback's
        // change is seen.
        for (int i = 0; i < seconds * 60 && done == 0; ++i) Frames(1);
    }
    TempDir dir;
};

TEST_F(OverlaysOnTheBoy, CelebrationAndPowerUpShowTheBoyAgainAndCallBackOnce) {
    SceneManager::LoadNow("SceneLevel0");
    Frames(30);
    ASSERT_NE(QAVLevelManager::InstanceQAV(), nullptr);
    VovivCharacter* boy = QAVLevelManager::InstanceQAV()->player.get();
    ASSERT_NE(boy, nullptr);
    ASSERT_TRUE(boy->vovivCelebrateAnimation);
    ASSERT_TRUE(boy->vovivPowerupAnimation);

    int celebrated = 0;
    boy->DoCelebration([&] { ++celebrated; });
    Frames(60);
    EXPECT_TRUE(boy->vovivCelebrateAnimation->isAnimationPlaying);
    EXPECT_FALSE(boy->spriteRenderer->enabled()) << "hidden while the overlay plays";
    RunUntil(celebrated, 10);
    // One more second after the callback, in which a second call would raise the counter to 2.
    Frames(60);
    EXPECT_EQ(celebrated, 1);
    EXPECT_TRUE(boy->spriteRenderer->enabled());
    EXPECT_FALSE(boy->vovivCelebrateAnimation->gameObject()->activeSelf());

    int powered = 0;
    // The boy's callback takes no argument, unlike the bool one of the power-up overlay itself.
    boy->DoPowerup([&] { ++powered; });
    RunUntil(powered, 10);
    Frames(60);
    EXPECT_EQ(powered, 1);
    EXPECT_TRUE(boy->spriteRenderer->enabled());
    EXPECT_FALSE(boy->vovivPowerupAnimation->gameObject()->activeSelf());
    // The log covers the whole test, so errors from loading the level fail it as well.
    for (auto& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.line;
}

}  // namespace
