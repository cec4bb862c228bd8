// The stage-3 giant's puppet, its jite spikes and its audience: spikes moved in whole physics
// steps with superseding orders, a fresh look after each sink, the face that looks at the boy,
// the animator states, and the scene data they survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/Animator.hpp"
#include "stages/stage1-3/Didodeza.hpp"
#include "stages/stage1-3/DidodezaJiteAttack.hpp"
#include "stages/stage1-3/DidodezaJiteAttackHor.hpp"
#include "stages/stage1-3/DidodezaMinion.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Checks the giant's spikes, puppet and minion on objects built in code, with animator controllers
// loaded from content. Spike tests give orders through SetHeight or SetWidth and then run frames
// of one physics step, so a frame count is a step count. Puppet tests move the boy or set a state,
// then read back the active faces, animator parameters and sounds. The helpers that report a look
// or a face demand that exactly one is active, so a double or missing one fails too.
constexpr double kStep = 0.02;  // one physics step a frame

class JiteTest : public EngineTest {
protected:
    // Looks hang under the moving body, so they travel with it. The fields are filled before the
    // frame at the end, because the first start picks a look from the list.
    DidodezaJiteAttack* Spike(int looks = 3) {
        GameObject* root = GameObject::Create("Spike");
        GameObject* body = GameObject::Create("Jite");
        body->transform().SetParent(&root->transform(), false);
        body->transform().localPosition = Vector3{0.5f, 0, 0};
        auto* s = root->AddComponent<DidodezaJiteAttack>();
        s->jite = body;
        for (int i = 0; i < looks; ++i) {
            GameObject* look = GameObject::Create("Look" + std::to_string(i));
            look->transform().SetParent(&body->transform(), false);
            s->jiteChars.push_back(look);
        }
        Frames(1, kStep);  // first start
        return s;
    }
    static float Y(const DidodezaJiteAttack* s) { return s->jite->transform().localPosition.y; }
    // Returns -2 unless exactly one look is active, so a test for zero or more also proves that
    // there is just one.
    static int Look(const DidodezaJiteAttack* s) {
        int shown = -1, count = 0;
        for (size_t i = 0; i < s->jiteChars.size(); ++i)
            if (s->jiteChars[i]->activeSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -2;
    }
    // Physics steps until the spike stands at `y`, at most `limit`.
    int StepsUntil(DidodezaJiteAttack* s, float y, int limit = 200) {
        // The height is compared exactly: a finished change must land on its target and not merely
        // near it. The test comes before the step, so a spike already there gives 0, and -1 means
        // the limit ran out.
        for (int n = 0; n < limit; ++n) {
            if (Y(s) == y) return n;
            Frames(1, kStep);
        }
        return -1;
    }
};

TEST_F(JiteTest, AChangeTakesWholeFramesOfItsDurationInPhysicsSteps) {
    struct Case {
        float duration;
        int steps;
    };
    // Durations are counted in frames of 1/60 s with the fraction dropped, which is why 0.5 gives
    // 29 and not 30, and 0.016 gives none. The count is then spent in physics steps of 0.02 s, so
    // a change of 0.3 s takes about 0.36 s.
    for (const Case& c : {Case{0.1f, 6}, {0.2f, 12}, {0.3f, 18}, {0.4f, 24}, {0.5f, 29}, {1.f, 59}, {0.016f, 0}})
        EXPECT_EQ(DidodezaJiteAttack::Steps(c.duration), c.steps) << c.duration;

    DidodezaJiteAttack* s = Spike();
    // The arguments are the share of the full height, the duration and the delay. A share of 1 is
    // 5.5 units and 0.5 is 2.75.
    s->SetHeight(1, 0.3f, 0);
    EXPECT_FLOAT_EQ(Y(s), 5.5f / 18) << "the first step comes with the order";
    EXPECT_EQ(StepsUntil(s, 5.5f), 18);
    EXPECT_FLOAT_EQ(s->jite->transform().localPosition.x, 0.5f) << "it keeps its local x";

    // shorter than a frame: no steps, no division by zero, at the target at once
    s->SetHeight(0.5f, 0.01f, 0);
    EXPECT_FLOAT_EQ(Y(s), 2.75f);
    s->SetHeight(0, 0, 0);
    EXPECT_FLOAT_EQ(Y(s), 0);
}

TEST_F(JiteTest, ALaterOrderReplacesTheChangeInFlightButNotThePendingOnes) {
    DidodezaJiteAttack* s = Spike();
    // as the first wave orders them: rise after 0.21 s, sink 0.3 s after that
    s->SetHeight(1, 0.3f, 0.21f);
    // The rise needs 18 steps of 0.02 s from 0.21 s on, so it would end near 0.57 s. The sink
    // starts at 0.51 s, about 15 steps in, which puts the highest point between 3 and the full
    // 5.5.
    s->SetHeight(0, 0.2f, 0.51f);
    float highest = 0, atSink = -1;
    for (int n = 0; n < 60; ++n) {
        Frames(1, kStep);
        highest = std::max(highest, Y(s));
        if (atSink < 0 && n * kStep > 0.52) atSink = Y(s);
    }
    EXPECT_GT(highest, 3.f);
    EXPECT_LT(highest, 5.5f) << "the sink stopped the rise before its top";
    EXPECT_FLOAT_EQ(Y(s), 0) << "and the rise did not go on after it";

    // a pending order survives a newer one that starts first
    s->SetHeight(1, 0.1f, 0.3f);
    s->SetHeight(0.5f, 0.1f, 0);
    Frames(10, kStep);
    EXPECT_FLOAT_EQ(Y(s), 2.75f);
    Frames(20, kStep);
    EXPECT_FLOAT_EQ(Y(s), 5.5f);
}

TEST_F(JiteTest, ResetAndDeactivationDropEveryOrder) {
    DidodezaJiteAttack* s = Spike();
    s->SetHeight(1, 0.3f, 0);
    s->SetHeight(0.8f, 0.3f, 0.2f);
    // At 0.1 s the first order is moving and the second, due at 0.2 s, still waits, so Reset meets
    // one of each kind.
    Frames(5, kStep);
    s->Reset();
    EXPECT_FLOAT_EQ(Y(s), 0);
    EXPECT_FLOAT_EQ(s->jite->transform().localPosition.x, 0.5f);
    // 0.8 s would have been long enough for both orders to show, had either survived.
    Frames(40, kStep);
    EXPECT_FLOAT_EQ(Y(s), 0) << "neither the moving nor the pending order goes on";

    s->SetHeight(1, 0.3f, 0);
    Frames(3, kStep);
    const float stopped = Y(s);
    // Unlike Reset, switching the object off leaves the spike at the height it had reached; it
    // just does not go on once it is active again.
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    Frames(30, kStep);
    EXPECT_FLOAT_EQ(Y(s), stopped);
}

TEST_F(JiteTest, EverySinkToTheGroundDrawsALookAndARiseKeepsIt) {
    // A fixed seed makes the draws, and so the count of changes, the same on each run.
    Random::InitState(7);
    DidodezaJiteAttack* s = Spike(3);
    ASSERT_GE(Look(s), 0) << "one look chosen at first start";
    int changes = 0;
    for (int round = 0; round < 20; ++round) {
        const int before = Look(s);
        s->SetHeight(1, 0.1f, 0);
        // Eight frames cover the six steps of a 0.1 s change.
        Frames(8, kStep);
        EXPECT_EQ(Look(s), before) << "a rise keeps the look";
        s->SetHeight(0, 0.1f, 0);
        Frames(8, kStep);
        ASSERT_GE(Look(s), 0);
        changes += Look(s) != before;
    }
    // A fresh draw may pick the look already shown. With three looks about 13 of 20 draws should
    // differ, so the limit of 5 leaves ample room.
    EXPECT_GT(changes, 5) << "a fresh draw after each sink";
    // a sink that stops short of the ground draws nothing
    const int before = Look(s);
    for (int i = 0; i < 10; ++i) {
        // A share of 0.01 is 0.055 units, just above the ground. Ten tries make it unlikely that a
        // draw went unnoticed by repeating the same look.
        s->SetHeight(0.01f, 0, 0);
        EXPECT_EQ(Look(s), before);
    }
    // a spike without looks still moves
    DidodezaJiteAttack* plain = Spike(0);
    plain->SetHeight(0, 0, 0);
    EXPECT_FLOAT_EQ(Y(plain), 0);
}

TEST_F(JiteTest, TheSidewaysSpikeMovesOnXAndResetsToZero) {
    GameObject* root = GameObject::Create("Hor");
    GameObject* body = GameObject::Create("Jite");
    body->transform().SetParent(&root->transform(), false);
    body->transform().localPosition = Vector3{0, 1.5f, 0};
    auto* s = root->AddComponent<DidodezaJiteAttackHor>();
    s->jite = body;
    s->SetWidth(1, 0.5f, 0);
    int n = 0;
    // Compared exactly, as for the upright spike, with a cap of 100 frames. The 29 frames expected
    // match what the upright spike's Steps gives for 0.5 s.
    while (body->transform().localPosition.x != DidodezaJiteAttackHor::MAX_WIDTH && n < 100) {
        Frames(1, kStep);
        ++n;
    }
    EXPECT_EQ(n, 29);
    s->SetWidth(0, 0.2f, 0.1f);
    // Reset meets a spike at full width with an order still waiting 0.1 s. The 0.4 s after it show
    // that the order is gone, and y must keep its 1.5.
    s->Reset();
    Frames(20, kStep);
    EXPECT_FLOAT_EQ(body->transform().localPosition.x, 0);
    EXPECT_FLOAT_EQ(body->transform().localPosition.y, 1.5f);
}

class DidodezaTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("Didodeza");
        body = root->AddComponent<Animator>();
        std::string error;
        ASSERT_TRUE(body->SetController("animators/Level3gDidodezaBody.json", &error)) << error;
        puppet = root->AddComponent<Didodeza>();
        puppet->bodyAnimator = body;
        GameObject* leavesGo = GameObject::Create("Leaves");
        leaves = leavesGo->AddComponent<Animator>();
        ASSERT_TRUE(leaves->SetController("animators/Level3gLeaves.json"));
        puppet->leavesAnimator = leaves;
        puppet->fallingLeaves = GameObject::Create("FallingLeaves");
        GameObject* mid = GameObject::Create("MidBody");
        // The middle of the body stands at 40 and not at zero, so a face chosen from the boy's
        // plain x would fail the tests.
        mid->transform().SetPosition(Vector3{40, 0, 0});
        puppet->midBody = &mid->transform();
        // The order fixes the indices that FaceFor returns: 0 left, 1 ahead, 2 right. Faces and
        // their animators are filled in parallel, so one index serves both lists.
        for (const char* name : {"Left", "Ahead", "Right"}) {
            GameObject* face = GameObject::Create(std::string("Face") + name);
            auto* a = face->AddComponent<Animator>();
            ASSERT_TRUE(a->SetController(std::string("animators/Level3gFace") + name + ".json"));
            puppet->faces.push_back(face);
            puppet->faceAnimators.push_back(a);
        }
        boy = GameObject::Create("Boy");
        puppet->player = &boy->transform();
    }
    // Like Look for the spikes, it gives -2 when no face or more than one is active.
    int FaceShown() const {
        int shown = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (puppet->faces[i]->activeSelf()) {
                shown = i;
                ++count;
            }
        return count == 1 ? shown : -2;
    }
    // Reads the parameter whether or not the face is active, which lets a test see that a hidden
    // face was not told.
    bool Talking(int face) const { return puppet->faceAnimators[face]->GetBool("isTalking"); }
    Didodeza* puppet = nullptr;
    Animator *body = nullptr, *leaves = nullptr;
    GameObject* boy = nullptr;
};

TEST_F(DidodezaTest, TheFaceLookingTowardTheBoyIsTheOneShown) {
    struct Case {
        float dx;
        int face;
    };
    // The middle range includes both ends: at -11 and 11 the face looks ahead, at 11.01 it looks
    // right. With the body at 40, -11.01 puts the boy at 28.99.
    for (const Case& c : {Case{-30, 0}, {-11.01f, 0}, {-11, 1}, {0, 1}, {11, 1}, {11.01f, 2}, {25, 2}}) {
        boy->transform().SetPosition(Vector3{40 + c.dx, 0, 0});
        Frames(1);
        EXPECT_EQ(FaceShown(), c.face) << c.dx;
        EXPECT_EQ(Didodeza::FaceFor(c.dx), c.face) << c.dx;
    }
}

TEST_F(DidodezaTest, StatesSetTheAnimatorsLeavesAndMouths) {
    struct Case {
        Didodeza::State state;
        bool leavesFalling;
        int body, leaves;
        bool talking;
    };
    // Right in front of the body, which brings up face 1, the one whose mouth is checked below.
    boy->transform().SetPosition(Vector3{40, 0, 0});
    Frames(1);
    // Attacking comes twice to show that it is set up again after Revealing. The leaves do not
    // copy the body's number: Revealing gives 1 to the body and 0 to the leaves.
    const std::vector<Case> cases = {{Didodeza::State::Attacking, true, 2, 2, true},
                                     {Didodeza::State::Revealing, false, 1, 0, false},
                                     {Didodeza::State::Attacking, true, 2, 2, true},
                                     {Didodeza::State::Idle, false, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        puppet->state(c.state);
        EXPECT_EQ(puppet->state(), c.state);
        EXPECT_EQ(puppet->fallingLeaves->activeSelf(), c.leavesFalling);
        EXPECT_EQ(body->GetInteger("state"), c.body);
        EXPECT_EQ(leaves->GetInteger("state"), c.leaves);
        EXPECT_EQ(puppet->talkState() == Didodeza::TalkState::Talking, c.talking);
        EXPECT_EQ(Talking(1), c.talking) << "the face in view";
    }
    // an unknown state is kept and changes nothing else
    puppet->state(Didodeza::State::Attacking);
    // What is read afterwards must still be the values of Attacking, set just before.
    puppet->state(static_cast<Didodeza::State>(7));
    EXPECT_EQ(static_cast<int>(puppet->state()), 7);
    EXPECT_EQ(body->GetInteger("state"), 2);
    EXPECT_TRUE(puppet->fallingLeaves->activeSelf());
}

TEST_F(DidodezaTest, OnlyFacesInViewTalkAndAFaceShownLaterCatchesUp) {
    boy->transform().SetPosition(Vector3{40, 0, 0});
    Frames(1);
    ASSERT_EQ(FaceShown(), 1);
    puppet->talkState(Didodeza::TalkState::Talking);
    EXPECT_TRUE(Talking(1));
    EXPECT_FALSE(Talking(0)) << "a hidden face is not told";
    EXPECT_FALSE(Talking(2));
    // An offset of -30 from the body brings up the left face, which was hidden when the talking
    // began.
    boy->transform().SetPosition(Vector3{10, 0, 0});
    Frames(1);
    EXPECT_EQ(FaceShown(), 0);
    EXPECT_TRUE(Talking(0)) << "shown, it takes the talking at once";
    puppet->talkState(Didodeza::TalkState::Idle);
    EXPECT_FALSE(Talking(0));
}

TEST_F(DidodezaTest, IdleVoiceIsOneOfItsLinesAndSilenceWithoutAny) {
    puppet->VOIdleTriggered();  // no lines in the scene: nothing plays
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_FALSE(puppet->audioSourceVO);
    puppet->voIdles = {AudioClip::Create("vo_s3g_didodeza_idle1", 1.0), AudioClip::Create("vo_s3g_didodeza_idle2", 1.0)};
    for (int i = 0; i < 6; ++i) puppet->VOIdleTriggered();
    const auto played = SoundsPlayed();
    // The sounds pile up over the test: none at first, six after six triggers.
    ASSERT_EQ(played.size(), 6u);
    for (auto& p : played) EXPECT_TRUE(p == "vo_s3g_didodeza_idle1" || p == "vo_s3g_didodeza_idle2") << p;
    puppet->VOTalkTriggered();
    // Still six, so the talk trigger added no sound here.
    EXPECT_EQ(SoundsPlayed().size(), 6u);
}

TEST(DidodezaMinionTest, KindZeroIdlesAnyOtherCheers) {
    // This test has no engine fixture, so it clears the engine itself, before for a clean start
    // and after for the tests that follow.
    Engine::Get().ResetForTests();
    GameObject* m = GameObject::Create("Minion");
    auto* minion = m->AddComponent<DidodezaMinion>();
    minion->idle = GameObject::Create("Idle");
    minion->cheerleading = GameObject::Create("Cheer");
    // Zero comes after a positive and after a negative kind, so the return to idling is checked
    // from both.
    for (int kind : {1, 0, 2, -1, 0}) {
        minion->SetKind(kind);
        EXPECT_EQ(minion->idle->activeSelf(), kind == 0) << kind;
        EXPECT_EQ(minion->cheerleading->activeSelf(), kind != 0) << kind;
    }
    Engine::Get().ResetForTests();
}

}  // namespace
