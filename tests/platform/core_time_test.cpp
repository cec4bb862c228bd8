/*
 * Checks frame time, physics steps and random numbers by running frames by hand. A probe component
 * records what Time::deltaTime reports in its fixed and frame callbacks, and the tests compare
 * those counts and lengths with plain arithmetic. Time scale and step length persist from frame to
 * frame, so the later figures in a test depend on the settings made earlier in it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
class TestClockReader : public Component {
    VOVIV_COMPONENT(TestClockReader, Component)
public:
    std::vector<float> fixedDeltas, frameDeltas;
    int fixedSteps = 0;
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDeltas.push_back(Time::deltaTime());
    }
    void Update() override { frameDeltas.push_back(Time::deltaTime()); }
};
}  // namespace

using CoreTime = EngineTest;

TEST_F(CoreTime, FrameTimeIsCappedAndScaledWhileRealTimeIsNot) {
    struct Case {
        double real;
        float scale;
        float expectedDelta;
    } cases[] = {
        {1.0 / 60.0, 1.f, 1.f / 60.f},
        {1.0 / 60.0, 0.5f, 0.5f / 60.f},
        {0.6, 1.f, 1.f / 3.f},  // a hitch is capped at the largest frame step
        {0.6, 0.5f, 1.f / 6.f},
        {0.6, 0.f, 0.f},
    };
    for (auto& c : cases) {
        // Time accumulates from frame to frame, so each case starts from a reset engine; that is
        // why time() must equal the single frame's delta.
        Engine::Get().ResetForTests();
        Time::SetTimeScale(c.scale);
        // The cap comes before the scale: 0.6 s is cut to 1/3 s and then halved to 1/6 s, not
        // halved to 0.3 s first.
        Frames(1, c.real);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.expectedDelta) << c.real << " x " << c.scale;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), static_cast<float>(c.real));
        EXPECT_FLOAT_EQ(Time::time(), c.expectedDelta);
        EXPECT_FLOAT_EQ(Time::unscaledTime(), static_cast<float>(c.real));
    }
    Time::SetMaximumDeltaTime(0.1f);
    Frames(1, 0.6);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.1f);
    // The last case left the scale at 0, so a positive value here cannot be this frame's scaled
    // delta.
    EXPECT_GT(Time::smoothDeltaTime(), 0.f);
}

TEST_F(CoreTime, PhysicsStepsRunOnScaledTimeAtTheirSettableLength) {
    auto* clock = GameObject::Create("Clock")->AddComponent<TestClockReader>();
    Frames(1);  // the first start
    clock->fixedSteps = 0;
    Frames(60);
    EXPECT_EQ(clock->fixedSteps, 50) << "one second of 0.02 s steps";
    for (float d : clock->fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f) << "inside a step the frame time is the step";
    for (float d : clock->frameDeltas) EXPECT_FLOAT_EQ(d, 1.f / 60.f);

    for (float bad : {0.f, -0.01f}) {
        logs.clear();
        Time::SetFixedDeltaTime(bad);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << bad;
        EXPECT_TRUE(Logged("fixedDeltaTime"));
    }
    Time::SetFixedDeltaTime(0.01f);
    clock->fixedSteps = 0;
    Frames(60);
    EXPECT_NEAR(clock->fixedSteps, 100, 1) << "the leftover of the longer steps may add one";

    Time::SetTimeScale(0.5f);
    clock->fixedSteps = 0;
    Frames(60);
    EXPECT_NEAR(clock->fixedSteps, 50, 1);

    Time::SetTimeScale(0);
    clock->fixedSteps = 0;
    Frames(60);
    EXPECT_EQ(clock->fixedSteps, 0) << "time scale 0 stops physics steps";
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f) << "a negative scale is refused";
}

TEST_F(CoreTime, AHitchRunsTheStepsOfTheCappedFrameOnly) {
    auto* clock = GameObject::Create("Clock")->AddComponent<TestClockReader>();
    Frames(1);
    clock->fixedSteps = 0;
    Frames(1, 0.6);
    // 1/3 s holds 16 whole steps, and a 1/60 s leftover makes 0.35 s, or 17; without the cap there
    // would be about 30.
    EXPECT_NEAR(clock->fixedSteps, 16, 1) << "1/3 s of 0.02 s steps (and the first frame's leftover)";
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.6f);
}

TEST_F(CoreTime, RandomNumbersComeFromOneSeedableSource) {
    // The draws mix float, int and circle calls, so a call fed by another source would break the
    // exact match.
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0.f, 10.f));
        v.push_back(static_cast<float>(Random::Range(0, 1000)));
        v.push_back(Random::insideUnitCircle().x);
        return v;
    };
    Random::InitState(42);
    auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);

    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(-2, 3);
        EXPECT_GE(n, -2);
        EXPECT_LT(n, 3) << "the upper end of an int range is excluded";
        ints.insert(n);
        float f = Random::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        Vector2 p = Random::insideUnitCircle();
        EXPECT_LE(p.sqrMagnitude(), 1.f);
    }
    // -2 to 2 is five values; 2000 draws make a missing one practically impossible.
    EXPECT_EQ(ints.size(), 5u);
    // Equal ends give that value, although the int upper end is otherwise excluded.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
}
