// Zazovove as a puppet: what each node of a charge does and in which order, the border hits of
// each charge, the cannons' turns and spin, and a reset in the middle of a charge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stages/stage5/BossZazovove.hpp"
#include "stages/stage5/BossZazovoveBorder.hpp"
#include "stages/stage5/ZazovoveObstaclePath.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Stands in for the level script above the boss: hears the path's messages, and what the
// fence and the sounds were when each arrived.
class ZazovoveListener : public Component {
    VOVIV_COMPONENT(ZazovoveListener, Component)
public:
    // A snapshot taken as a message arrives. Looking only after the charge would show the final
    // state and sound count, and the order within a node would be lost.
    struct Heard {
        std::string name;
        int firstPieceState;
        size_t soundsBefore;
    };
    std::vector<Heard> heard;
    // Supplied by the fixture, which can count the sounds played; left unset, the count is
    // recorded as 0.
    std::function<size_t()> sounds;
    // The piece whose state is sampled; without one, -1 is recorded, which no real state uses.
    Ref<BossZazovoveBorder> watched;
    // These strings must match the entries a path holds in `CallbackFunctions`, since the messages
    // are matched by name.
    static void DeclareMessages(MessageBinder<ZazovoveListener>& m) {
        m("ZazovoveDamaged", &ZazovoveListener::Damaged)("BossSnakesAttack", &ZazovoveListener::Snakes);
    }
    void Damaged() { Hear("ZazovoveDamaged"); }
    void Snakes() { Hear("BossSnakesAttack"); }

private:
    void Hear(const char* name) { heard.push_back({name, watched ? watched->state : -1, sounds ? sounds() : 0}); }
};
REGISTER_COMPONENT(ZazovoveListener);

// The position is set after the parenting, so `at` is where the child ends up whatever its
// parent's place.
GameObject* Child(GameObject* parent, const char* name, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent->transform());
    go->transform().SetPosition(at);
    return go;
}

// No sprites are given, so only the state and the parts' active flags mean anything here. The dust
// part is needed all the same: without it a piece does not count cracks.
BossZazovoveBorder* Piece(GameObject* parent) {
    GameObject* go = Child(parent, "Piece");
    auto* piece = go->AddComponent<BossZazovoveBorder>();
    piece->collider = Child(go, "Collider");
    piece->obstacle = Child(go, "Obstacle");
    piece->particles = Child(go, "Dust");
    piece->particlesDestroyed = Child(go, "Burst");
    piece->spriteRenderer = Child(go, "Picture")->AddComponent<SpriteRenderer>();
    piece->Reset();
    return piece;
}

class ZazovoveBossTest : public EngineTest {
protected:
    // Builds Level, Zazovove, Body and the cannons as a chain of parents, with the listener at the
    // top so that messages sent upward from the boss reach it. Paths and move clips are filled in
    // pairs, so charge i uses path i and clip i.
    void SetUp() override {
        EngineTest::SetUp();
        level = GameObject::Create("Level");
        listener = level->AddComponent<ZazovoveListener>();
        listener->sounds = [this] { return SoundsPlayed().size(); };
        GameObject* bossObject = Child(level, "Zazovove");
        GameObject* body = Child(bossObject, "Body", {-5, 3, 0});
        EXPECT_TRUE(body->AddComponent<Animator>()->SetController("animators/s5d_ZazovoveBody.json"));
        boss = bossObject->AddComponent<BossZazovove>();
        boss->body = body;
        boss->animator = body->GetComponent<Animator>();
        for (int i = 0; i < 4; ++i) {
            GameObject* cannon = Child(body, "Cannon");
            // The animator sits on a child of the cannon, so the picture also takes on any turn of
            // the cannon above it.
            GameObject* picture = Child(cannon, "Picture");
            EXPECT_TRUE(picture->AddComponent<Animator>()->SetController("animators/s5d_ZazovoveCannon.json"));
            boss->cannons.emplace_back(cannon);
        }
        boss->sfxCannon = AudioClip::Create("sfx_s5d_test_cannon", 0.2);
        for (int i = 0; i < 3; ++i) {
            boss->paths.emplace_back(Path(bossObject));
            boss->sfxMoves.push_back(AudioClip::Create("sfx_s5d_test_move" + std::to_string(i), 1));
        }
        // Called by hand once the body, cannons and paths are in place. The fixture never fills
        // `cannonAnimators`, yet the tests read it from here on.
        boss->Awake();
        // The pieces live outside the boss's hierarchy, so a charge reaches them only through the
        // `borders` of its path.
        fence = GameObject::Create("Fence");
    }

    // Four nodes 10 units apart: 1.5 s at the charge speed of 20.
    ZazovoveObstaclePath* Path(GameObject* parent) {
        GameObject* go = Child(parent, "Path");
        auto* p = go->AddComponent<ZazovoveObstaclePath>();
        for (int i = 0; i < 4; ++i) p->nodes.emplace_back(&Child(go, "Node", {static_cast<float>(i) * 10, 0, 0})->transform());
        p->Awake();
        return p;
    }
    // Brings the picture's angle into 0 to 360. fmod keeps the sign, so -45 stays -45 and then
    // becomes 315.
    float CannonZ(int i) const {
        const float z = std::fmod(boss->cannonAnimators[i]->transform().eulerAngles().z, 360.f);
        return z < 0 ? z + 360 : z;
    }
    std::vector<std::string> Heard() const {
        std::vector<std::string> out;
        for (auto& h : listener->heard) out.push_back(h.name);
        return out;
    }

    GameObject* level = nullptr;
    GameObject* fence = nullptr;
    ZazovoveListener* listener = nullptr;
    BossZazovove* boss = nullptr;
};

TEST_F(ZazovoveBossTest, EachNodeHitsItsPiecesThenSendsItsMessageThenPlaysItsClip) {
    ZazovoveObstaclePath* path = boss->paths[0].get();
    BossZazovoveBorder* first = Piece(fence);
    BossZazovoveBorder* second = Piece(fence);
    listener->watched = first;
    // pieces on nodes 0 and 1 only; node 1's message left empty; clips on nodes 0 and 2
    path->borders = {{{first}}, {{second}}};
    // All four nodes get an entry here, while `borders` has two and the clips three, so the run
    // also covers lists shorter than the path. The fourth message is what would reveal the last
    // node acting.
    path->CallbackFunctions = {"ZazovoveDamaged", "", "BossSnakesAttack", "ZazovoveDamaged"};
    path->SFXClips = {AudioClip::Create("sfx_s5d_test_node0", 0.1), AudioClip{}, AudioClip::Create("sfx_s5d_test_node2", 0.1)};

    // No frame runs between this call and the checks below, so node 0 must act inside Move itself.
    boss->Move(0);
    // node 0 acts on the charge's first step
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].firstPieceState, 1) << "the piece is hit before the message";
    EXPECT_EQ(listener->heard[0].soundsBefore, 1u) << "the charge sound only: the node's clip comes after";
    EXPECT_EQ(boss->state, BossZazovove::State::Moving);
    EXPECT_EQ(boss->animator->GetInteger("state"), 1);

    Frames(120);
    // the last node ends the charge and starts no stretch of its own: its entries never act
    EXPECT_EQ(Heard(), (std::vector<std::string>{"ZazovoveDamaged", "BossSnakesAttack"}));
    // The empty clip on node 1 adds no sound; it only keeps node 2's clip at index 2.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sfx_s5d_test_move0", "sfx_s5d_test_node0", "sfx_s5d_test_node2"}));
    EXPECT_EQ(first->state, 1);
    EXPECT_EQ(second->state, 1);
    EXPECT_NEAR(boss->body->transform().position().x, 30, 1e-3) << "at the last node";
    EXPECT_EQ(boss->state, BossZazovove::State::Idle);
    EXPECT_EQ(boss->animator->GetInteger("state"), 0);
}

TEST_F(ZazovoveBossTest, TheLastChargeBurstsWhatIsCrackedThroughAndCracksTheRest) {
    // `standing` is needed beside the state: a burst on state 2 leaves the state at 2, the same as
    // a crack that changes nothing.
    struct Case {
        int charge, stateBefore, stateAfter;
        bool standing;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, true}, {0, 2, 2, true},  // charge 0 hits with 1
        {1, 0, 1, true}, {1, 2, 2, true},  // charge 1 with 2: still only cracks
        {2, 0, 1, true}, {2, 1, 2, true},  // charge 2 with state + 1
        {2, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("charge " + std::to_string(c.charge) + " on state " + std::to_string(c.stateBefore));
        BossZazovoveBorder* piece = Piece(fence);
        // A hit of 1 cracks by one state at a time, so repeating it sets up states 0 to 2 without
        // a burst.
        for (int i = 0; i < c.stateBefore; ++i) piece->DestroyBorder(1);
        // The empty first entry puts the piece on node 1, so it is hit on the way and not by the
        // charge's first step. Charge 2 on state 1 hits with 2 and cracks it to 2; on state 2 it
        // hits with 3 and bursts it.
        boss->paths[c.charge]->borders = {{}, {{piece}}};
        boss->Move(c.charge);
        Frames(150);
        EXPECT_EQ(piece->state, c.stateAfter);
        EXPECT_EQ(piece->isStanding(), c.standing);
        boss->paths[c.charge]->borders.clear();
    }
}

TEST_F(ZazovoveBossTest, CannonsTurnNinetyDegreesApartWithOneSound) {
    // Index -1 turns all four, each 90 further than the one before: 45, 135, 225 and 315.
    boss->SetCannonRotation(45, -1, true);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_s5d_test_cannon"});
    Frames(8);  // about half the turn
    // Wide bounds: they only show that the cannon is between its start and 45, turning and not
    // jumping.
    EXPECT_GT(CannonZ(0), 5.f);
    EXPECT_LT(CannonZ(0), 40.f);
    Frames(10);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(CannonZ(i), 45 + 90 * i, 0.01) << "cannon " << i;
    // one cannon alone goes to the angle itself, and silently
    traces.clear();
    boss->SetCannonRotation(10, 2, false);
    Frames(18);
    // With the index given there is no 90-degree offset, so cannon 2 goes to 10 and not 190, and
    // cannon 3 keeps its 315 from before.
    EXPECT_NEAR(CannonZ(2), 10, 0.01);
    EXPECT_NEAR(CannonZ(3), 315, 0.01);
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(ZazovoveBossTest, AResetEndsTheChargeAtOnceAndBringsTheBodyBack) {
    boss->Move(0);
    Frames(20);
    EXPECT_GT(boss->body->transform().position().x, 1.f) << "on its way";
    // a second charge while one runs runs beside it
    boss->paths[0]->CallbackFunctions = {"ZazovoveDamaged"};
    // The path had no messages when the first charge started, so the one heard right after this
    // call comes from the second charge's node 0.
    boss->Move(0);
    EXPECT_EQ(Heard().size(), 1u);
    traces.clear();
    boss->Reset();
    // Reset turns the cannons back to 0, 90, 180 and 270 and plays their sound once, however many
    // charges it ends.
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_s5d_test_cannon"});
    Frames(60);
    // The position is the real sign that both charges stopped, since the path has no message
    // beyond node 0 that could be heard later.
    EXPECT_FLOAT_EQ(boss->body->transform().position().x, -5);
    EXPECT_FLOAT_EQ(boss->body->transform().position().y, 3);
    EXPECT_EQ(Heard().size(), 1u) << "no charge goes on";
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(CannonZ(i), 90 * i, 0.01);

    // beaten, the cannons spin on by themselves, the odd ones twice as fast, until the reset
    boss->SetState(BossZazovove::State::Defeated);
    EXPECT_TRUE(boss->isDefeated);
    std::vector<float> before;
    // Read from the cannon itself, not its picture, and not wrapped to 360, so the subtraction
    // below gives the signed turn.
    for (auto& c : boss->cannons) before.push_back(c->transform().localEulerAngles.z);
    Frames(60);
    for (int i = 0; i < 4; ++i) {
        const float turned = boss->cannons[i]->transform().localEulerAngles.z - before[i];
        // Over the 60 frames an even cannon turns 50 to 100 degrees and an odd one 100 to 200,
        // with one degree of slack at either end. A turn the other way would fail too.
        EXPECT_GE(turned, i % 2 ? 99.f : 49.f) << "cannon " << i;
        EXPECT_LE(turned, i % 2 ? 201.f : 101.f) << "cannon " << i;
    }
    boss->Reset();
    EXPECT_FALSE(boss->isDefeated);
}

TEST_F(ZazovoveBossTest, TheRevealReplaysTheAppearancesOverTwoPhysicsSteps) {
    // The pictures are hidden within the call and come back over the next frames; switching them
    // off and on is what starts their appearance again.
    boss->SetState(BossZazovove::State::Reveal);
    for (auto& a : boss->cannonAnimators) EXPECT_FALSE(a->gameObject()->activeSelf());
    Frames(2);
    for (auto& a : boss->cannonAnimators) EXPECT_TRUE(a->gameObject()->activeSelf());
    Frames(4);
    for (auto& a : boss->cannonAnimators) EXPECT_EQ(a->GetInteger("state"), 0);
    // A shot is a pulse: state 2 is set at once on all four and must have dropped to 0 nine frames
    // later, without another call.
    boss->Shoot();
    for (auto& a : boss->cannonAnimators) EXPECT_EQ(a->GetInteger("state"), 2);
    Frames(9);
    for (auto& a : boss->cannonAnimators) EXPECT_EQ(a->GetInteger("state"), 0);
}

}  // namespace
