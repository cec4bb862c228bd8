// The Zazovove arena's fence: the damage states of one piece, and the arena sinking, rising and
// bursting as a whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "stages/stage5/BossZazovoveBorder.hpp"
#include "stages/stage5/BossZazovoveBorders.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Every part is its own child object, so a test can read one part's active flag apart from the
// others.
GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent->transform());
    return go;
}

// Two look families of any six sprites of the table.
constexpr const char* kLooks[] = {"minotaur", "minotaur_charge", "minotaur_evolving",
                                  "obstacle_minotaur", "obstacle_vigil", "obstacle_zazovove"};

// A piece as the arena lays it out: the solid, lethal, dust and burst parts and the picture in
// children.
BossZazovoveBorder* Piece(GameObject* parent = nullptr, bool withParticles = true, int type = 1) {
    // A null parent leaves the piece at the top of the scene, which suits the single-piece tests;
    // the arena passes its root. Leaving out the dust keeps `particles` null, and that alone makes
    // the piece ignore cracking hits. The default type 1 picks the second family of `kLooks`,
    // sprites 3 to 5.
    GameObject* go = GameObject::Create("Piece");
    if (parent) go->transform().SetParent(&parent->transform());
    auto* piece = go->AddComponent<BossZazovoveBorder>();
    for (const char* name : kLooks) piece->sprites.push_back(Sprite::Find(name));
    piece->type = type;
    piece->collider = Child(go, "Collider");
    piece->obstacle = Child(go, "Obstacle");
    if (withParticles) piece->particles = Child(go, "Dust");
    piece->particlesDestroyed = Child(go, "Burst");
    piece->spriteRenderer = Child(go, "Picture")->AddComponent<SpriteRenderer>();
    // Reset comes last, when the parts and sprites are assigned, because it applies the intact
    // look to them: state 0, sprite 3, dust and burst off.
    piece->Reset();
    return piece;
}

// What can be observed of a piece at one moment. `standing` is the picture's active flag, `solid`
// the collider's and `lethal` the obstacle's, so a piece can be checked part by part.
struct Look {
    int state;
    bool standing, solid, lethal, dust, burst;
    int sprite;  // index into the piece's sprites
};

// The sprite is found by comparing names with the piece's own table, and stays -1 when the picture
// shows something outside it. A piece without dust reads as `dust` false instead of failing on the
// null part.
Look LookOf(const BossZazovoveBorder* p) {
    int sprite = -1;
    for (size_t i = 0; i < p->sprites.size(); ++i)
        if (p->spriteRenderer->sprite.name() == p->sprites[i].name()) sprite = static_cast<int>(i);
    return {p->state,
            p->spriteRenderer->gameObject()->activeSelf(),
            p->collider->activeSelf(),
            p->obstacle->activeSelf(),
            p->particles && p->particles->activeSelf(),
            p->particlesDestroyed->activeSelf(),
            sprite};
}

// Non-fatal checks, so one wrong state still reports all its differing fields; the caller's trace
// names the case.
void ExpectLook(const BossZazovoveBorder* p, const Look& want) {
    const Look got = LookOf(p);
    EXPECT_EQ(got.state, want.state);
    EXPECT_EQ(got.standing, want.standing);
    EXPECT_EQ(got.solid, want.solid);
    EXPECT_EQ(got.lethal, want.lethal);
    EXPECT_EQ(got.dust, want.dust);
    EXPECT_EQ(got.burst, want.burst);
    EXPECT_EQ(got.sprite, want.sprite);
}

class ZazovoveBorderTest : public EngineTest {};

TEST_F(ZazovoveBorderTest, EachHitMovesAPieceThroughItsStates) {
    // type 1: sprites 3, 4, 5
    struct Case {
        const char* name;
        // Arguments for DestroyBorder, applied in order to one fresh piece.
        std::vector<int> hits;
        Look want;
    };
    // Hits of 1 and 2 crack while 3 and 99 burst, but either kind moves the state up by one,
    // stopping at 2, and the sprite is 3 + state. For {1, 2} the state goes 0, 1, 2 and the
    // picture ends on sprite 5. For {99, 1} the burst gives state 1 with the parts hidden, then
    // the crack gives state 2 and shows them again.
    const std::vector<Case> cases = {
        {"intact", {}, {0, true, true, true, false, false, 3}},
        {"one crack", {1}, {1, true, true, true, true, false, 4}},
        {"two cracks", {1, 2}, {2, true, true, true, true, false, 5}},
        {"cracked through stays", {1, 2, 2}, {2, true, true, true, true, false, 5}},
        {"a hit of 3 on state 2 bursts", {1, 2, 3}, {2, false, false, false, false, true, 5}},
        {"a burst from intact", {99}, {1, false, false, false, false, true, 4}},
        {"burst again stays hidden, look advances", {99, 99}, {2, false, false, false, false, false, 5}},
        {"a crack after a burst stands it up", {99, 1}, {2, true, true, true, true, false, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossZazovoveBorder* p = Piece();
        for (int hit : c.hits) p->DestroyBorder(hit);
        ExpectLook(p, c.want);
        // The same piece is reset from whatever its hits left, so the reset must also undo a
        // burst, not just the state number.
        p->Reset();
        ExpectLook(p, {0, true, true, true, false, false, 3});
    }
}

TEST_F(ZazovoveBorderTest, APieceWithoutItsDustOnlyVanishesOnABurstingHit) {
    BossZazovoveBorder* p = Piece(nullptr, false);
    // Both cracking hits land on the same piece and leave it at state 0, so the 3 below meets an
    // untouched piece and still hides it: here the strength of the hit decides, not earlier
    // damage.
    for (int hit : {1, 2}) {
        p->DestroyBorder(hit);
        EXPECT_EQ(p->state, 0);
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_TRUE(p->collider->activeSelf());
    }
    p->DestroyBorder(3);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->collider->activeSelf());
    EXPECT_FALSE(p->obstacle->activeSelf());
    EXPECT_FALSE(p->spriteRenderer->gameObject()->activeSelf());
    EXPECT_FALSE(p->particlesDestroyed->activeSelf()) << "no burst without the damage parts";

    // no sprites at all: the picture keeps what it shows
    BossZazovoveBorder* bare = Piece();
    bare->sprites.clear();
    // This sprite is not in `kLooks`, so any picture change made from the table would show. The
    // state must still advance to 1, as the missing sprites affect only the picture.
    bare->spriteRenderer->sprite = Sprite::Find("obstacle_snakes");
    bare->DestroyBorder(1);
    EXPECT_EQ(bare->spriteRenderer->sprite.name(), "obstacle_snakes");
    EXPECT_EQ(bare->state, 1);
}

class ZazovoveArenaTest : public EngineTest {
protected:
    // Pieces stand 2 apart, so their x gives away their index: 0, 2, 4, 6 for four of them.
    BossZazovoveBorders* Arena(int pieces) {
        GameObject* root = GameObject::Create("Borders");
        for (int i = 0; i < pieces; ++i) {
            BossZazovoveBorder* p = Piece(root);
            p->gameObject()->transform().localPosition = Vector3{static_cast<float>(i) * 2, 0, 0};
        }
        // an inactive piece is no part of the arena
        Piece(root)->gameObject()->SetActive(false);
        // The component is added after its pieces because it has already collected them when this
        // returns; the tests read `borders` straight away.
        return root->AddComponent<BossZazovoveBorders>();
    }
    static float Y(const BossZazovoveBorder* p) { return p->transform().localPosition.value().y; }
};

TEST_F(ZazovoveArenaTest, TheArenaSinksRisesAndBurstsWithOneSound) {
    BossZazovoveBorders* arena = Arena(4);
    // Five pieces hang under the root, but the inactive one must not be counted.
    ASSERT_EQ(arena->borders.size(), 4u);
    for (size_t i = 0; i < arena->borders.size(); ++i) {
        EXPECT_FLOAT_EQ(arena->borders[i]->transform().localPosition.value().x, static_cast<float>(i) * 2);
        // Heights are checked against a band, not a fixed value; only x has to stay as laid out.
        EXPECT_GE(Y(arena->borders[i].get()), -8.f);
        EXPECT_LE(Y(arena->borders[i].get()), -6.f);
    }
    arena->Reset();
    for (auto& b : arena->borders) {
        EXPECT_FALSE(b->gameObject()->activeSelf());
        EXPECT_GE(Y(b.get()), -14.f);
        EXPECT_LE(Y(b.get()), -12.f);
    }
    // With an argument the rise takes time, but the pieces must be active as soon as the call
    // returns.
    arena->Build(1);
    for (auto& b : arena->borders) EXPECT_TRUE(b->gameObject()->activeSelf());
    Frames(60 * 2);
    for (auto& b : arena->borders) EXPECT_NEAR(Y(b.get()), 0, 1e-4);

    // half burst by the charges, then all at once
    arena->borders[0]->DestroyBorder(99);
    arena->borders[1]->DestroyBorder(1);
    // Clearing here leaves only the sounds of UnBuild for the last check, which wants one clip for
    // four pieces.
    traces.clear();
    arena->sfxDestroyed = AudioClip::Create("sfx_s5d_test_burst", 0.5);
    arena->UnBuild();
    for (auto& b : arena->borders) {
        EXPECT_FALSE(b->spriteRenderer->gameObject()->activeSelf());
        EXPECT_FALSE(b->collider->activeSelf());
    }
    // UnBuild moves each piece on by one state: piece 0 from 1 to 2 after its burst, piece 1 from
    // 1 to 2 after its crack, and the untouched piece 2 from 0 to 1.
    EXPECT_EQ(arena->borders[0]->state, 2) << "a burst piece's look still advances";
    EXPECT_EQ(arena->borders[1]->state, 2);
    EXPECT_EQ(arena->borders[2]->state, 1);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_s5d_test_burst"});
}

TEST_F(ZazovoveArenaTest, AResetDuringTheRiseStopsItBelowTheFloor) {
    BossZazovoveBorders* arena = Arena(3);
    arena->Reset();
    arena->Build(1);
    Frames(20);
    arena->Reset();
    // A tween left running would carry its piece up out of the -14 to -12 band during the 120
    // frames that follow.
    for (auto& b : arena->borders) EXPECT_EQ(NamedTween::Count(b->gameObject()), 0);
    Frames(120);
    for (auto& b : arena->borders) {
        EXPECT_FALSE(b->gameObject()->activeSelf());
        EXPECT_GE(Y(b.get()), -14.f);
        EXPECT_LE(Y(b.get()), -12.f);
        EXPECT_EQ(b->state, 0);
    }
    // the at-once form, and the sink that only its name starts
    arena->Build();
    for (auto& b : arena->borders) EXPECT_FLOAT_EQ(Y(b.get()), 0);
    // The coroutine is looked up by this string, so renaming the method would not be caught at
    // compile time.
    arena->StartCoroutine("UnBuildCo");
    Frames(30);
    arena->Reset();
    Frames(120);
    for (auto& b : arena->borders) EXPECT_FALSE(b->gameObject()->activeSelf()) << "sunk and hidden by the reset";
    // Brings the pieces back to height 0 at once, so this time the sink runs from the top to its
    // end without a reset.
    arena->Build();
    arena->StartCoroutine("UnBuildCo");
    Frames(60 * 2);
    for (auto& b : arena->borders) {
        EXPECT_FALSE(b->gameObject()->activeSelf());
        EXPECT_LE(Y(b.get()), -12.f);
    }
}

}  // namespace
