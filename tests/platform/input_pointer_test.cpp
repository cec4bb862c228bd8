/*
 * Drives the pointer state by feeding raw touch and mouse changes and then calling BeginFrame,
 * which turns them into per-frame phases. The state is static, so the fixture resets it before and
 * after each test. An ended or cancelled touch stays listed for one frame and is gone after the
 * next BeginFrame.
 */
#include <gtest/gtest.h>

#include "platform/input/Pointer.hpp"

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override { Pointer::Reset(); }
    void TearDown() override { Pointer::Reset(); }
    PointerPhase PhaseOf(int id) {
        const PointerState* s = Pointer::Find(id);
        // EXPECT does not stop the test, so a missing pointer returns a phase instead of being
        // dereferenced.
        EXPECT_NE(s, nullptr) << "pointer " << id;
        return s ? s->phase : PointerPhase::Canceled;
    }
};

TEST_F(PointerTest, TwoTouchesKeepTheirIdsThroughTheirPhases) {
    Pointer::SetTouch(4, {10, 10}, true);
    Pointer::BeginFrame();
    Pointer::SetTouch(2, {50, 60}, true);
    // Finger 4 is already known from the frame before, so it moves by (5, 0), while finger 2
    // begins.
    Pointer::SetTouch(4, {15, 10}, true);
    Pointer::BeginFrame();
    ASSERT_EQ(Pointer::touchCount(), 2);
    EXPECT_EQ(Pointer::GetTouch(0).id, 4);  // in the order they went down
    EXPECT_EQ(PhaseOf(4), PointerPhase::Moved);
    EXPECT_EQ(Pointer::Find(4)->delta, (Vector2{5, 0}));
    EXPECT_EQ(PhaseOf(2), PointerPhase::Began);

    Pointer::SetTouch(4, {15, 10}, false);
    Pointer::BeginFrame();
    EXPECT_EQ(PhaseOf(4), PointerPhase::Ended);
    EXPECT_FALSE(Pointer::Find(4)->pressed);
    EXPECT_EQ(PhaseOf(2), PointerPhase::Stationary);
    Pointer::BeginFrame();
    EXPECT_EQ(Pointer::Find(4), nullptr);
    EXPECT_EQ(Pointer::touchCount(), 1);

    Pointer::CancelTouches();
    Pointer::BeginFrame();
    EXPECT_EQ(PhaseOf(2), PointerPhase::Canceled);
    Pointer::BeginFrame();
    EXPECT_EQ(Pointer::touchCount(), 0);
}

TEST_F(PointerTest, ATapWithinOneFrameIsStillSeen) {
    Pointer::SetTouch(0, {1, 1}, true);
    Pointer::SetTouch(0, {1, 1}, false);
    Pointer::SetMouse({7, 8}, true);
    Pointer::SetMouse({7, 8}, false);
    // Both the down and the up are waiting here. This frame reports only the press and the release
    // waits for the next one, or the tap would vanish between frames.
    Pointer::BeginFrame();
    EXPECT_EQ(PhaseOf(0), PointerPhase::Began);
    EXPECT_EQ(PhaseOf(Pointer::kMouseId), PointerPhase::Began);
    EXPECT_TRUE(Pointer::GetMouseButtonDown());
    Pointer::BeginFrame();
    EXPECT_EQ(PhaseOf(0), PointerPhase::Ended);
    EXPECT_EQ(PhaseOf(Pointer::kMouseId), PointerPhase::Ended);
    EXPECT_TRUE(Pointer::GetMouseButtonUp());
    Pointer::BeginFrame();
    EXPECT_EQ(Pointer::touchCount(), 0);
    // The mouse stays listed while it hovers over the window, not pressed.
    ASSERT_NE(Pointer::Find(Pointer::kMouseId), nullptr);
    EXPECT_FALSE(Pointer::Find(Pointer::kMouseId)->pressed);
    EXPECT_EQ(Pointer::mousePosition(), (Vector2{7, 8}));
    Pointer::SetMousePresent(false);
    Pointer::BeginFrame();
    EXPECT_EQ(Pointer::Find(Pointer::kMouseId), nullptr);
}
