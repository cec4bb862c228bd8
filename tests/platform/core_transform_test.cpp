// World matrices are kept between reads: every kind of change above a transform must reach
// what it reports next.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/EngineAccess.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class TransformTest : public EngineTest {};

// The world point of a local one, from the local matrices up the chain, nothing kept.
Vector3 Fresh(const Transform& t, Vector3 local) {
    // Works outwards: each parent's matrix goes on the left, so a point passes through the leaf
    // first and the root last. It reads only LocalMatrix, so a stale world matrix cannot hide in
    // the expected value.
    Transform::Matrix m = t.LocalMatrix();
    for (const Transform* p = t.parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m.Apply(local);
}

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// Each case builds root > mid > leaf with a separate other, reads once so that results are kept,
// applies one change and compares the leaf with Fresh. With the root moved to (5, -2, 0), the
// leaf's origin goes from (1.5, 3, 0) to (5.5, -1, 0); with the root scaled by (2, 3, 1) it goes
// to (2, 5, 0).
TEST_F(TransformTest, AChangeAnywhereUpTheChainReachesTheKeptWorldMatrix) {
    struct Case {
        const char* what;
        std::function<void(GameObject* root, GameObject* mid, GameObject* leaf, GameObject* other)> change;
    } cases[] = {
        {"root moved", [](auto* root, auto*, auto*, auto*) { root->transform().localPosition = Vector3(5, -2, 0); }},
        {"middle turned", [](auto*, auto* mid, auto*, auto*) { mid->transform().localEulerAngles = Vector3(0, 0, 30); }},
        {"root scaled", [](auto* root, auto*, auto*, auto*) { root->transform().localScale = Vector3(2, 3, 1); }},
        {"middle moved by world position", [](auto*, auto* mid, auto*, auto*) { mid->transform().SetPosition({9, 9, 0}); }},
        {"middle under another parent, local kept",
         [](auto*, auto* mid, auto*, auto* other) { mid->transform().SetParent(&other->transform(), false); }},
        {"leaf to the root, world kept", [](auto*, auto*, auto* leaf, auto*) { leaf->transform().SetParent(nullptr, true); }},
        // A move keeps the turns below it; a turn after it, before any read, must not be lost.
        {"root moved, then the middle turned",
         [](auto* root, auto* mid, auto*, auto*) {
             root->transform().localPosition = Vector3(5, -2, 0);
             mid->transform().localEulerAngles = Vector3(0, 0, 30);
         }},
        {"middle turned, then the root moved",
         [](auto* root, auto* mid, auto*, auto*) {
             mid->transform().localEulerAngles = Vector3(0, 0, 30);
             root->transform().localPosition = Vector3(5, -2, 0);
         }},
        {"leaf moved, then the root scaled",
         [](auto* root, auto*, auto* leaf, auto*) {
             leaf->transform().localPosition = Vector3(2, 0, 0);
             root->transform().localScale = Vector3(2, 3, 1);
         }},
        {"middle moved, read, then turned",
         [](auto*, auto* mid, auto* leaf, auto*) {
             // The read in between keeps the leaf's matrix again after the move, so the turn must
             // drop it a second time.
             mid->transform().localPosition = Vector3(0, 4, 0);
             (void)leaf->transform().position();
             mid->transform().localEulerAngles = Vector3(0, 0, -45);
         }},
    };
    for (const Case& c : cases) {
        GameObject* root = GameObject::Create("Root");
        GameObject* mid = GameObject::Create("Mid");
        GameObject* leaf = GameObject::Create("Leaf");
        GameObject* other = GameObject::Create("Other");
        // Other is moved and turned, so a middle that changes parent with its local values kept
        // really ends up elsewhere in the world.
        other->transform().localPosition = Vector3(-4, 1, 0);
        other->transform().localEulerAngles = Vector3(0, 0, 90);
        mid->transform().SetParent(&root->transform(), false);
        leaf->transform().SetParent(&mid->transform(), false);
        root->transform().localPosition = Vector3(1, 2, 0);
        mid->transform().localPosition = Vector3(0.5f, 0, 0);
        leaf->transform().localPosition = Vector3(0, 1, 0);
        // A scale on the leaf other than 1 makes its inverse more than a plain offset, and puts
        // TransformPoint({1, 1, 0}) at (2, 3.5, 0) before the change.
        leaf->transform().localScale = Vector3(0.5f, 0.5f, 1);
        // Read first, so the matrices and their inverses are kept, then change.
        ExpectNear(leaf->transform().position(), Fresh(leaf->transform(), {}), std::string(c.what) + ": before");
        ExpectNear(leaf->transform().InverseTransformPoint(leaf->transform().position()), {}, std::string(c.what) + ": before");
        // The middle's inverse has to be kept too: placing the leaf later with SetPosition goes
        // through it wherever the middle is still the parent.
        ExpectNear(mid->transform().InverseTransformPoint(mid->transform().position()), {}, std::string(c.what) + ": before");
        const Vector3 worldBefore = leaf->transform().position();
        c.change(root, mid, leaf, other);
        ExpectNear(leaf->transform().position(), Fresh(leaf->transform(), {}), c.what);
        // The origin alone would not show a wrong turn or scale of the leaf itself, so a point
        // away from it is compared as well.
        ExpectNear(leaf->transform().TransformPoint({1, 1, 0}), Fresh(leaf->transform(), {1, 1, 0}), c.what);
        ExpectNear(leaf->transform().InverseTransformPoint(leaf->transform().TransformPoint({2, -1, 0})), {2, -1, 0}, c.what);
        // Fresh follows the new local values, so it would agree even if the leaf had jumped; only
        // the position saved before the change shows that the world place was kept.
        if (std::string(c.what) == "leaf to the root, world kept") ExpectNear(leaf->transform().position(), worldBefore, c.what);
        leaf->transform().SetPosition({3, -7, 0});  // through its parent's kept inverse
        ExpectNear(leaf->transform().position(), {3, -7, 0}, std::string(c.what) + ": placed");
        for (GameObject* g : {leaf, mid, root, other}) Destroy(g);
        Frames(1, 1.0 / 60);
    }
}

TEST_F(TransformTest, ATreeBuiltOffStageTakesItsNewParentsPlaceWhenAdopted) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().localPosition = Vector3(10, 0, 0);
    auto tree = std::make_unique<GameObject>("Tree");
    auto child = std::make_unique<GameObject>("Child");
    child->transform().localPosition = Vector3(0, 3, 0);
    GameObject* c = EngineAccess::AddChild(tree.get(), std::move(child));
    ExpectNear(c->transform().position(), {0, 3, 0}, "off stage");  // kept while off stage
    // Adopt takes over the tree. The child's kept (0, 3, 0) must be dropped although this test
    // changes no local value after the read: the holder adds 10 on x.
    EngineAccess::Adopt(std::move(tree), holder);
    ExpectNear(c->transform().position(), {10, 3, 0}, "adopted");
}

}  // namespace
