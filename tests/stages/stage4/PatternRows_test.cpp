// Hazard timetable rows and the tear and wire views: which lanes a pattern fills, and the
// dissolve flag across a recycle.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/render/Animator.hpp"
#include "stages/stage4/PatternRows.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

using PatternRow = EngineTest;

// A controller that fails to load is recorded as a failure, but the animator is still returned and
// the test runs on.
Animator* Dissolvable(GameObject* go) {
    auto* a = go->AddComponent<Animator>();
    EXPECT_TRUE(a->SetController("animators/s4_HazardDissolve.json"));
    return a;
}

TEST_F(PatternRow, AnyNonBlankCharacterFillsItsLane) {
    struct Case {
        const char* pattern;
        std::vector<int> lanes;
    };
    // The lane is the character's index and a blank is the only character that leaves it empty, so
    // " o.- " gives 1, 2 and 3. A short pattern leaves its missing lanes empty, as "  x" fills
    // lane 2 alone, and characters past the fifth are dropped.
    const Case cases[] = {
        {"     ", {}}, {"xxxxx", {0, 1, 2, 3, 4}}, {"x   x", {0, 4}}, {" o.- ", {1, 2, 3}}, {"  x", {2}}, {"xxxxxxx", {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const VectorFloatString row(9.66f, c.pattern);
        EXPECT_EQ(row.Lanes(), c.lanes);
        EXPECT_FLOAT_EQ(row.x, 9.66f);
    }
}

TEST_F(PatternRow, ARecycledViewShowsUndissolved) {
    GameObject* tearObject = GameObject::Create("Tear");
    auto* tear = tearObject->AddComponent<TearDrop>();
    tear->animator = Ref<Animator>(Dissolvable(tearObject));
    GameObject* wireObject = GameObject::Create("Wire");
    auto* wire = wireObject->AddComponent<Wire>();
    for (int i = 0; i < 2; ++i) wire->animators.push_back(Ref<Animator>(Dissolvable(GameObject::Create("Piece"))));
    // Only the wire object is switched off and on below; its pieces hang under it and are not
    // toggled one by one.
    for (auto& p : wire->animators) p->gameObject()->transform().SetParent(&wireObject->transform());

    tear->Dissolve();
    wire->Dissolve();
    EXPECT_TRUE(tear->animator->GetBool("isDissolved"));
    for (auto& a : wire->animators) EXPECT_TRUE(a->GetBool("isDissolved"));
    Frames(1);
    // No frame runs between this loop and the checks after it, so the flags have to be cleared
    // within the switching itself.
    for (GameObject* go : {tearObject, wireObject}) {  // back to the pool and out again
        go->SetActive(false);
        go->SetActive(true);
    }
    EXPECT_FALSE(tear->animator->GetBool("isDissolved"));
    for (auto& a : wire->animators) EXPECT_FALSE(a->GetBool("isDissolved"));

    tearObject->transform().localPosition = Vector3{1, 2, 0};
    // Init is given the speed alone and takes the position from the transform, so the transform
    // has to be placed first; its z is dropped.
    tear->Init({0, -3});
    EXPECT_EQ(tear->position, (Vector2{1, 2}));
    EXPECT_EQ(tear->speed, (Vector2{0, -3}));

    auto* bare = GameObject::Create("Bare")->AddComponent<Wire>();
    bare->Dissolve();  // no animators: nothing to dissolve
    EXPECT_TRUE(bare->animators.empty());
}

}  // namespace
