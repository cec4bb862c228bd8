// Footprints: each kind's burst, variant and lifetime, the same on every reuse from the pool.
#include <algorithm>
#include <string>

#include "gameplay/FootStepDesert.hpp"
#include "gameplay/FootStepFury.hpp"
#include "gameplay/FootStepSand.hpp"
#include "platform/core/Random.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
class Footprints : public EngineTest {
protected:
    Template Load(const std::string& name) {
        Template t = Template::Load("templates/" + name + ".json");
        // EXPECT is used because ASSERT can't be used in a function that returns a value. After a
        // failure the empty template is still returned and the test goes on.
        EXPECT_TRUE(t) << name;
        return t;
    }
    // Seconds of 60 Hz frames until the pool has the print back; -1 after `limit` seconds.
    double LifeOf(GameObject* print, double limit = 4) {
        // Counts whole frames, so the result is a multiple of 1/60 s: a life of 2.11 s is seen as
        // 127 frames, about 2.117. A print that never returns gives -1 after 241 frames with the
        // default limit, which is far from any expected life.
        int frames = 0;
        while (ObjectPool::IsSpawned(print)) {
            if (frames / 60.0 > limit) return -1;
            Frames(1);
            ++frames;
        }
        return frames / 60.0;
    }
    static ParticleSystem* Particles(GameObject* print, const char* child) {
        // The child must exist under exactly this name and carry a particle system, since neither
        // step is checked for null.
        return print->transform().Find(child)->gameObject()->GetComponent<ParticleSystem>();
    }
    static int64_t Emitted(GameObject* print, const char* child) { return Particles(print, child)->emittedCount(); }
};

// Runs two lives of the same print. The second shows that the lifetime starts again on reuse and
// does not carry on from what the first one left.
TEST_F(Footprints, EachKindReturnsToThePoolAfterItsLifetimeEveryTime) {
    struct Case {
        const char* name;
        double life;
    } cases[] = {{"FootprintDesert", 2.11}, {"FootprintGrass", 1.01}, {"FootprintSand", 1.0},
                 {"FootprintWater", 1.5},   {"FootprintFury", 0.5},   {"FootprintFury2", 1.61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Template t = Load(c.name);
        GameObject* first = ObjectPool::Spawn(t, {1, 2, 0});
        ASSERT_NE(first, nullptr);
        // The margin of 0.05 s is three frames, enough for the rounding to whole frames.
        EXPECT_NEAR(LifeOf(first), c.life, 0.05);
        GameObject* again = ObjectPool::Spawn(t, {5, 2, 0});
        EXPECT_EQ(again, first) << "reused from the pool";
        EXPECT_NEAR(LifeOf(again), c.life, 0.05);
        // Still one pooled print after two lives: the second spawn took the first print back out
        // and did not create another.
        EXPECT_EQ(ObjectPool::CountPooled(t), 1);
    }
}

// Measures a burst as the growth of the emitted count across one Spawn, with no frame in between,
// so only what spawning itself emits is counted. Both ends of the range must turn up in 80 spawns;
// a range that is off by one at either end fails.
TEST_F(Footprints, BurstSizesCoverTheirWholeRanges) {
    Random::InitState(7);
    struct Burst {
        const char* print;
        const char* child;
        int64_t lo, hi;
    } bursts[] = {{"FootprintDesert", "Dust", 2, 3},
                  {"FootprintSand", "Sand", 5, 11},
                  {"FootprintSand", "Dust", 1, 2},
                  {"FootprintWater", "Splash", 20, 39}};
    for (const Burst& b : bursts) {
        SCOPED_TRACE(std::string(b.print) + "/" + b.child);
        Template t = Load(b.print);
        GameObject* print = ObjectPool::Spawn(t, {0, 0, 0});
        ParticleSystem* ps = Particles(print, b.child);
        // Starting values lie outside any real burst, so the first measurement replaces both.
        int64_t lo = 1 << 30, hi = -1;
        for (int i = 0; i < 80; ++i) {
            // Returns the print to the pool so that the next Spawn can reuse it. In the first
            // round this gives back the print made above, whose own burst is not measured.
            print->GetComponent<FootStepEffect>()->Destroy();
            int64_t before = ps->emittedCount();
            // It has to be the same object, because ps points into this print; with another one
            // the difference would be read from the wrong system.
            ASSERT_EQ(ObjectPool::Spawn(t, {0, 0, 0}), print);
            int64_t n = ps->emittedCount() - before;
            lo = std::min(lo, n), hi = std::max(hi, n);
        }
        print->GetComponent<FootStepEffect>()->Destroy();
        EXPECT_EQ(lo, b.lo);
        EXPECT_EQ(hi, b.hi);
    }
}

TEST_F(Footprints, SandWithoutSprayEmitsOnlyDust) {
    GameObject* print = ObjectPool::Spawn(Load("FootprintSand"), {0, 0, 0});
    auto* kind = print->GetComponent<FootStepSand>();
    ParticleSystem* spray = kind->sand.get();
    // The print goes back before the field is cleared, so the change is in place when the next
    // spawn runs the effect again.
    print->GetComponent<FootStepEffect>()->Destroy();
    // Only the reference is dropped. The system itself stays on the print, and spray still points
    // to it, so a burst started by some other route would show in its count.
    kind->sand = nullptr;
    int64_t sprayBefore = spray->emittedCount(), dustBefore = Emitted(print, "Dust");
    ASSERT_EQ(ObjectPool::Spawn(ObjectPool::TemplateOf(print), {0, 0, 0}), print);
    EXPECT_EQ(spray->emittedCount(), sprayBefore);
    EXPECT_GT(Emitted(print, "Dust"), dustBefore);
    EXPECT_FALSE(Logged(""));
}

TEST_F(Footprints, DesertPrintShowsOneVariantAtItsOwnScaleAndFadesOut) {
    Random::InitState(3);
    Template t = Load("FootprintDesert");
    GameObject* print = nullptr;
    for (int spawn = 0; spawn < 4; ++spawn) {
        SCOPED_TRACE(spawn);
        print = ObjectPool::Spawn(t, {0, 0, 0});
        auto* desert = print->GetComponent<FootStepDesert>();
        ASSERT_TRUE(desert->obj);
        int shown = 0;
        // Counts over all variants and not just the chosen one, since a variant left on by the
        // previous spawn would otherwise go unnoticed.
        for (auto& v : desert->objects) shown += v->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(desert->obj->activeSelf());
        Vector3 s = desert->obj->transform().localScale;
        EXPECT_GE(s.x, 0.9f);
        EXPECT_LE(s.x, 1.f);
        // Width and height share one random factor, so the print changes size but keeps its
        // proportions.
        EXPECT_EQ(s.y, s.x);
        EXPECT_EQ(s.z, 1.f);
        auto* sprite = desert->obj->GetComponent<SpriteRenderer>();
        EXPECT_FLOAT_EQ(sprite->color.a, 1.f) << "a reused print starts opaque again";
        Frames(90);  // 1.5 s: not fading yet
        EXPECT_FLOAT_EQ(sprite->color.a, 1.f);
        // 126 frames are 2.1 s, just short of the 2.11 s lifetime, so the sprite is read while the
        // print is still out.
        Frames(36);  // 2.1 s: faded out
        EXPECT_LT(sprite->color.a, 0.05f);
        // 132 frames make 2.2 s, past the lifetime. The print is back in the pool before the next
        // round, which therefore checks a reused one.
        Frames(6);
        EXPECT_FALSE(ObjectPool::IsSpawned(print));
    }
}

// Reuses the print 50 times, so a stretch multiplied onto the previous one instead of set afresh
// would soon drift out of the 0.5 to 1.6 range.
TEST_F(Footprints, FuryMarkStretchesOnlyVertically) {
    Random::InitState(11);
    Template t = Load("FootprintFury");
    float lo = 10, hi = 0;
    for (int i = 0; i < 50; ++i) {
        GameObject* print = ObjectPool::Spawn(t, {0, 0, 0});
        Vector3 s = print->GetComponent<FootStepFury>()->step->transform().localScale;
        EXPECT_EQ(s.x, 1.f);
        EXPECT_EQ(s.z, 1.f);
        lo = std::min(lo, s.y), hi = std::max(hi, s.y);
        print->GetComponent<FootStepEffect>()->Destroy();
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.6f);
    // The spread proves that the height really varies; a constant scale of 1 would pass the two
    // range checks above.
    EXPECT_GT(hi - lo, 0.5f);
}

}  // namespace
