/*
 * Drives a particle system and a trail through the render fixture, checking first the counts they
 * keep and then the pixels they leave. Time passes through `Frames`, while `Emit` and `Clear`
 * change the counts at once. `emittedCount` is a running total and `particleCount` is what is
 * alive now, so the first test can tell a particle that was never emitted from one that has died.
 */
#include "platform/core/Random.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "tests/support/RenderFixture.hpp"

TEST_F(RenderTest, ParticlesPlayPauseStopAndEmitOnCommand) {
    GameObject* go = GameObject::Create("Dust");
    // Inactive while it is set up, so `playOnAwake` is already false when the object wakes.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->emission.rateOverTime = 30;
    ps->startLifetime = 0.5f;
    ps->maxParticles = 150;
    go->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    // The generator is seeded twice alike: the value read after the burst equals the first one
    // only if `Emit` left the sequence where it was.
    Random::InitState(7);
    float before = Random::value();
    Random::InitState(7);
    ps->Emit(200);  // over the cap: all counted, 150 alive
    EXPECT_EQ(ps->particleCount(), 150);
    EXPECT_EQ(ps->emittedCount(), 200);
    EXPECT_EQ(Random::value(), before);  // the game's random numbers are untouched
    Frames(40);  // the burst has died out; nothing plays
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Frames(60);
    // Sixty frames at 30 a second give 30 particles, so a frame is a sixtieth of a second; the
    // burst's 200 is taken off first.
    EXPECT_NEAR(static_cast<double>(ps->emittedCount() - 200), 30, 1);
    ps->Pause();
    int frozen = ps->particleCount();
    Frames(30);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isPaused());
    EXPECT_EQ(ps->particleCount(), frozen);
    ps->Play();
    ps->emission.enabled = false;  // emission off: what flies, finishes
    int64_t emitted = ps->emittedCount();
    Frames(40);
    EXPECT_EQ(ps->emittedCount(), emitted);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->emission.enabled = true;
    ps->Stop();
    Frames(10);
    EXPECT_EQ(ps->emittedCount(), emitted);

    // Switched on again, it starts over (playing only when it plays on awake).
    ps->playOnAwake = true;
    // These are alive when the object goes off, so the zero below shows that they were dropped.
    ps->Emit(5);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderTest, ParticlesAndTrailsAreDrawnAsShapes) {
    GameObject* p = GameObject::Create("Glint");
    p->transform().SetPosition({-4, 2, 0});
    auto* ps = p->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->startSize = 1;
    ps->startLifetime = 10;
    ps->startColor = {1, 0, 0, 1};
    ps->Stop(true);  // it began playing when it was added
    ps->Emit(1);

    GameObject* t = GameObject::Create("Comet");
    t->transform().SetPosition({-2, -3, 0});
    auto* trail = t->AddComponent<TrailRenderer>();
    trail->time = 10;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->startColor = trail->endColor = {0, 0, 1, 1};
    Frames(1);
    // The last step is i = 39, so the trail ends at -2 + 3.9 = 1.9, short of the probe at 3.
    for (int i = 0; i < 40; ++i) {
        t->transform().SetPosition({-2 + i * 0.1f, -3, 0});
        Frames(1);
    }
    EXPECT_GT(PixelAt(-4, 2).r, 0.9f);  // fading a little with age
    EXPECT_EQ(At(-4.6f, 2), kBlack);
    EXPECT_EQ(At(-1, -3), kBlue);   // passed a while ago
    EXPECT_EQ(At(-1, -3.4f), kBlack);
    EXPECT_EQ(At(3, -3), kBlack);   // not reached
    trail->Clear();
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(At(-1, -3), kBlack);
    EXPECT_EQ(At(-4, 2), kBlack);
}
