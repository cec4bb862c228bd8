// The death circle: its size from decaying hit points, the ring's layout, the eyes' states and
// the beat, and where the central eye leans in heading mode.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stages/stage4/DeathCircle.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// The time step the tests hand to UpdateScale directly, so the ring shrinks without running
// frames.
constexpr float kStep = 0.02f;

class DeathCircleTest : public EngineTest {
protected:
    DeathCircle* circle = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        circle = GameObject::Create("Circle")->AddComponent<DeathCircle>();
    }
    // Physics steps until the ring reaches its smallest size; the seconds taken.
    float SecondsToShrink() {
        float t = 0;
        // The limit of 1000 seconds makes a ring that stops shrinking fail the caller's check
        // instead of hanging the test. It is twice the longest time expected, 500 seconds.
        while (circle->currentScale > circle->minScale + 1e-4f && t < 1000) {
            circle->UpdateScale(kStep);
            t += kStep;
        }
        return t;
    }
    // Builds an item with the parts the circle drives and appends it to circle->items, so the
    // order of the calls is the order around the ring. Without a flower, flowerAnimator stays
    // empty, which Beat has to cope with.
    DeathCircleItem* AddItem(GameObject* parent, bool flower) {
        GameObject* go = GameObject::Create("Item");
        go->transform().SetParent(&parent->transform());
        auto* item = go->AddComponent<DeathCircleItem>();
        auto* eye = go->AddComponent<Animator>();
        EXPECT_TRUE(eye->SetController("animators/s4_DeathCircleEye.json"));
        item->eyeAnimator = Ref<Animator>(eye);
        GameObject* pupil = GameObject::Create("Pupil");
        pupil->transform().SetParent(&go->transform());
        pupil->AddComponent<SpriteRenderer>();
        item->eyeBall = Ref<GameObject>(pupil);
        if (flower) {
            auto* f = GameObject::Create("Flower")->AddComponent<Animator>();
            EXPECT_TRUE(f->SetController("animators/s4_DeathCircleFlower.json"));
            item->flowerAnimator = Ref<Animator>(f);
        }
        GameObject* col = GameObject::Create("Collider");
        col->transform().SetParent(&go->transform());
        item->obstacleCollider = Ref<GameObject>(col);
        circle->items.push_back(Ref<DeathCircleItem>(item));
        return item;
    }
};

TEST_F(DeathCircleTest, TheRingShrinksWithItsHitPoints) {
    struct Case {
        float decay, seconds;
    };
    // The expected time is the full 100 hit points divided by the decay per second: 100 / 3 is
    // about 33.3 seconds, and 100 / 0.2 is 500.
    for (const Case c : {Case{3, 100.f / 3}, Case{0.2f, 500}}) {
        SCOPED_TRACE(c.decay);
        circle->decayHP = c.decay;
        circle->Reset();
        EXPECT_EQ(circle->currentScale, 1.6f);  // at once, no animation
        EXPECT_NEAR(SecondsToShrink(), c.seconds, 0.1f);
    }
    // These are 4 more seconds at a decay of 0.2, which takes about 0.8 hit points off a ring
    // already near 0. The hit points may go negative, but the size stays at minScale.
    for (int i = 0; i < 200; ++i) circle->UpdateScale(kStep);  // HP below 0
    EXPECT_LT(circle->HP, 0);
    EXPECT_EQ(circle->currentScale, circle->minScale);

    // Hit points beyond full grow it past maxScale, at scaleChangeSpeed.
    circle->HP = circle->maxHP * 15;
    circle->decayHP = 0;
    circle->scaleChangeSpeed = 2.5f;
    circle->UpdateScale(1);
    // The target size is minScale plus the share of hit points times the range: 0.2 + 15 * 1.4 =
    // 21.2. The current size moves toward it by 2.5 in the one second, from 0.2 to 2.7.
    EXPECT_NEAR(circle->scale, 0.2f + 15 * 1.4f, 1e-3f);
    EXPECT_NEAR(circle->currentScale, 0.2f + 2.5f, 1e-4f);
}

TEST_F(DeathCircleTest, ItemsAreEvenlySpacedOnTheRing) {
    for (int i = 0; i < 5; ++i) AddItem(circle->gameObject(), false);
    circle->currentScale = 1.2f;
    circle->angularSpeed = 10;
    circle->UpdateRing(1);  // rotationDegree 10
    // Five items stand 360 / 5 = 72 degrees apart, starting from the ring's rotation of 10. At a
    // scale of 1.2 the radius is 6, and each obstacle collider is turned to its item's angle.
    const float want[] = {10, 82, 154, 226, 298};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Vector3 p = circle->items[i]->transform().localPosition;
        EXPECT_NEAR(p.x, 6 * std::cos(want[i] * Mathf::Deg2Rad), 1e-4f);
        EXPECT_NEAR(p.y, 6 * std::sin(want[i] * Mathf::Deg2Rad), 1e-4f);
        EXPECT_NEAR(circle->items[i]->obstacleCollider->transform().localEulerAngles.z, want[i], 1e-3f);
    }
    circle->angularSpeed = 355;
    circle->UpdateRing(1);  // 365 comes back to 5
    EXPECT_NEAR(circle->rotationDegree, 5, 1e-3f);
}

TEST_F(DeathCircleTest, EyesWinkOpenAndTheFlowersCountBeats) {
    DeathCircleItem* plain = AddItem(circle->gameObject(), false);
    DeathCircleItem* flower = AddItem(circle->gameObject(), true);
    auto pupilShown = [&] { return plain->eyeBall->GetComponent<SpriteRenderer>()->enabled(); };
    circle->CloseEye();
    EXPECT_TRUE(plain->eyeAnimator->GetBool("isEyeClosed"));
    EXPECT_FALSE(pupilShown()) << "no pupil over a closed eye";
    circle->Wink();
    EXPECT_TRUE(plain->eyeAnimator->GetBool("isWink"));
    EXPECT_FALSE(plain->eyeAnimator->GetBool("isEyeClosed"));  // a wink opens a closed eye
    EXPECT_TRUE(pupilShown());
    // Three frames are enough for the wink to end by itself and drop its boolean.
    Frames(3);
    EXPECT_FALSE(plain->eyeAnimator->GetBool("isWink"));
    circle->Wink();
    circle->CloseEye();  // stops the wink in progress
    // Gives a wink that was still running time to finish, so the checks would catch it opening the
    // eye again after CloseEye.
    Frames(3);
    EXPECT_TRUE(plain->eyeAnimator->GetBool("isEyeClosed"));
    EXPECT_FALSE(plain->eyeAnimator->GetBool("isWink"));
    EXPECT_FALSE(pupilShown());
    circle->OpenEye();
    EXPECT_TRUE(pupilShown());

    // The beat number flips between 0 and 1, starting from 0. Both items receive each beat,
    // including the one without a flower.
    const int want[] = {1, 0, 1};
    for (int n : want) {
        circle->Beat();
        EXPECT_EQ(circle->beatNum, n);
        EXPECT_EQ(flower->flowerAnimator->GetInteger("beatNum"), n);
    }
    EXPECT_FALSE(plain->flowerAnimator);  // ignored without a flower
}

TEST_F(DeathCircleTest, TheEyeLeansTowardTheHeadingOnlyWhenTheRingIsBig) {
    GameObject* eye = GameObject::Create("Eye");
    eye->transform().SetParent(&circle->transform());
    circle->eyeBall = Ref<DeathCircleEyeBall>(eye->AddComponent<DeathCircleEyeBall>());
    circle->EnableDirection();
    // Heading 0 points along positive x, which is why the lean is read from x alone. With no
    // angular speed the ring stays still meanwhile.
    circle->SetDirection(0);
    circle->angularSpeed = 0;
    struct Case {
        float scale, lean;
    };
    for (const Case c : {Case{1, 0}, Case{1.6f, 2}}) {
        SCOPED_TRACE(c.scale);
        eye->transform().localPosition = Vector3{};
        circle->currentScale = c.scale;
        // At scale 1.6 the eye should lean 2 units: 1.5 seconds bring it to 1.5, and the next
        // second brings it to 2, where it stops short of 2.5. At scale 1 it stays at 0 both times.
        circle->UpdateRing(1.5f);  // at most 1 unit a second
        EXPECT_NEAR(eye->transform().localPosition.x, std::min(c.lean, 1.5f), 1e-4f);
        circle->UpdateRing(1);
        EXPECT_NEAR(eye->transform().localPosition.x, c.lean, 1e-4f);
    }
    // The last case left the eye 2 units out, so the zero position below shows that Reset moved it
    // back.
    circle->Reset();  // back to watching, the eye at the centre
    EXPECT_FALSE(circle->isDirectionEnabled);
    EXPECT_EQ(eye->transform().localPosition.value(), (Vector3{}));
}

}  // namespace
