/*
 * Looks up easing curves by name with EaseFromName and samples them through Evaluate at both ends,
 * at the middle and past the end. A table covers the named curves; separate checks cover letter
 * case, unknown names and overshoot.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.hpp"

TEST(TweenEase, NamesEndpointsAndShapes) {
    struct Row {
        const char* name;
        float mid;  // value at t = 0.5
    };
    // Midpoints follow from the curve: easeInCubic gives 0.5 * 0.5 * 0.5 = 0.125 and easeOutCubic
    // mirrors it as 1 - 0.125 = 0.875. The InOut rows meet at 0.5 by symmetry.
    const Row rows[] = {
        {"linear", 0.5f},          {"easeInQuad", 0.25f},   {"easeOutQuad", 0.75f},  {"easeInOutQuad", 0.5f},
        {"easeInCubic", 0.125f},   {"easeOutCubic", 0.875f}, {"easeInOutCubic", 0.5f},
        {"easeInExpo", 0.03125f},  {"easeOutExpo", 0.96875f}, {"easeInOutExpo", 0.5f},
        {"easeInBack", -0.0876975f}, {"easeOutBack", 1.0876975f}, {"easeInOutBack", 0.5f},
        {"easeInElastic", -0.0156250f}, {"easeOutElastic", 1.0156250f}, {"easeInOutElastic", 0.5f},
        {"easeInBounce", 0.234375f}, {"easeOutBounce", 0.765625f}, {"easeInOutBounce", 0.5f},
    };
    for (const Row& r : rows) {
        Ease e;
        ASSERT_TRUE(EaseFromName(r.name, e)) << r.name;
        EXPECT_NEAR(Evaluate(e, 0), 0.f, 1e-6) << r.name;
        EXPECT_NEAR(Evaluate(e, 1), 1.f, 1e-6) << r.name;
        EXPECT_NEAR(Evaluate(e, 0.5f), r.mid, 1e-4) << r.name;
        EXPECT_NEAR(Evaluate(e, 2.f), 1.f, 1e-6) << r.name << " clamps its input";
    }
    Ease e;
    EXPECT_TRUE(EaseFromName("EASEOUTEXPO", e));
    EXPECT_EQ(e, Ease::OutExpo);
    EXPECT_FALSE(EaseFromName("easeOutWobble", e));
    // Back and elastic overshoot on the way.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.f);
}
