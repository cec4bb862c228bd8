// The face boxes' eye that follows the boy when he is near, and the box that rocks across
// upright and drifts round where it was made.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "stages/stage5/FaceboxEye.hpp"
#include "stages/stage5/FaceboxFloat.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class FaceboxTest : public EngineTest {
protected:
    // The object stays off while it is put together, so the character wakes only once its tag,
    // place, collider and controller are there. Registering it with the manager comes last; a test
    // that has not called this runs with no player.
    VovivCharacter* Boy(Vector3 at) {
        GameObject* go = GameObject::Create("Player");
        go->SetActive(false);
        go->tag = "Player";
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        go->AddComponent<RaycastController>();
        VovivCharacter* boy = go->AddComponent<VovivCharacter>();
        go->SetActive(true);
        QAVGameManager::InstanceQAV()->Player = boy;
        return boy;
    }
    // Folds the angle into -180 to 180, so a lean of 357 degrees reads as -3 and can be compared
    // by sign.
    static float Z(const GameObject* go) { return std::remainder(go->transform().eulerAngles().z, 360.f); }
};

TEST_F(FaceboxTest, TheEyeTurnsTowardTheBoyOnlyWhenHeIsNearerThanItsReach) {
    GameObject* box = GameObject::Create("Facebox");
    box->transform().SetPosition({10, 5, 0});
    auto* eye = box->AddComponent<FaceboxEye>();
    GameObject* container = GameObject::Create("Container");
    container->transform().SetParent(&box->transform(), false);
    eye->eyeballContainer = Ref<GameObject>(container);
    eye->maxDistance = 22;
    Frames(1);  // no player: nothing happens
    EXPECT_EQ(Z(container), 0);
    // The boy stands at y -17, a distance of 22 from the box, equal to maxDistance. The comparison
    // is strict, so the eye does not turn; the first case below, at 21.9, does turn it.
    VovivCharacter* boy = Boy({10, 5 - 22, 0});  // exactly at the reach
    Frames(1);
    EXPECT_EQ(Z(container), 0);
    struct Case {
        Vector3 at;
        float z;
        const char* what;
    } cases[] = {
        {{10, 5 - 21.9f, 0}, -90, "straight below, one step nearer"},
        {{10, 15, 0}, 90, "straight above"},
        {{0, 5, 0}, 180, "straight left"},
        {{20, 5, 0}, 0, "straight right"},
        {{15, 0, 0}, -45, "lower right"},
        {{5, 10, 0}, 135, "upper left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boy->transform().SetPosition(c.at);
        Frames(1);
        // The difference is folded as well, because straight left may read as 180 or -180: -180 -
        // 180 is -360, which folds to 0.
        EXPECT_NEAR(std::remainder(Z(container) - c.z, 360.f), 0, 1e-3);
        // The eye's position field holds where the boy was last seen, not where the eye is.
        EXPECT_EQ(eye->position, Vector2(c.at.x, c.at.y));
    }
    // He is now 90 units off, beyond the reach of 22, so the 135 of the last case must remain.
    boy->transform().SetPosition({100, 5, 0});  // far away: the eye keeps its last look
    Frames(1);
    EXPECT_NEAR(Z(container), 135, 1e-3);
}

TEST_F(FaceboxTest, ASwingGoesAcrossUprightAndAlternatesFromThenOn) {
    // upright: either way; leaning positive: back to the negative side, and the other way round
    Random::InitState(3);
    int positive = 0;
    // Upright has no side to come back from, so the sign is drawn at random. About 100 of 200
    // draws should be positive, and the wide limits only catch a choice that leans heavily one
    // way.
    for (int i = 0; i < 200; ++i) positive += FaceboxFloat::SwingTarget(0, 3) > 0;
    EXPECT_GT(positive, 60);
    EXPECT_LT(positive, 140);
    EXPECT_EQ(FaceboxFloat::SwingTarget(3, 3), -3);
    // A half turn counts as leaning positive, so the target is negative.
    EXPECT_EQ(FaceboxFloat::SwingTarget(180, 2), -2);
    // 357 degrees is a lean of -3, so the swing goes to the positive side.
    EXPECT_EQ(FaceboxFloat::SwingTarget(357, 2.5f), 2.5f);

    GameObject* go = GameObject::Create("Facebox");
    // Placed before it is switched on, so that the centre of its drift is taken from (4, 2) and
    // not from the origin.
    go->SetActive(false);
    go->transform().SetPosition({4, 2, 0});
    auto* box = go->AddComponent<FaceboxFloat>();
    go->SetActive(true);
    std::vector<int> sides;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        const float z = Z(go);
        // Within one degree of upright counts as neither side, and only a change of side is
        // stored, so small movement near upright adds nothing and each entry stands for one
        // crossing.
        const int side = z > 1.f ? 1 : z < -1.f ? -1 : 0;
        if (side != 0 && (sides.empty() || sides.back() != side)) sides.push_back(side);
        const Vector3 p = go->transform().position();
        // The drift is measured from the starting point, not from the previous frame, so steps
        // that add up in one direction would fail here.
        ASSERT_LE(Vector2::Distance(Vector2(p.x, p.y), box->initialPosiiton), 0.3f + 1e-4f) << "frame " << frame;
        ASSERT_LE(std::fabs(z), 4.f + 1e-3f);
    }
    // Even at 4 s each, about five swings fit in the 20 s, so four leaves a margin.
    EXPECT_GE(sides.size(), 4u) << "20 s of swings of 2 to 4 s";
    EXPECT_EQ(box->initialPosiiton, Vector2(4, 2));
    go->SetActive(false);  // disabled: no routine is left
    EXPECT_EQ(box->RunningCoroutines("RotatingCo") + box->RunningCoroutines("MovingCo"), 0u);
    EXPECT_EQ(box->RunningCoroutines("AudioCo"), 0u) << "no one-shots: no sound routine";
}

}  // namespace
