// The dead body and head: shown with gravity, hidden at rest, one pose at a time.
#include <set>
#include <string>
#include <vector>

#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "gameplay/VovivDeadBody.hpp"
#include "gameplay/VovivDeadHead.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using DeadBody = EngineTest;

// A body with `poses` pose objects and `systems` particle systems, none of them playing.
VovivDeadBody* MakeBody(int poses, int systems) {
    GameObject* root = GameObject::Create("Body");
    auto* body = root->AddComponent<VovivDeadBody>();
    for (int i = 0; i < poses; ++i) {
        GameObject* pose = GameObject::Create("Pose" + std::to_string(i));
        pose->transform().SetParent(&root->transform());
        // Poses and particle systems are paired by index, so pose i goes with system i, while the
        // last system belongs to no pose. With 3 poses and 4 systems each pose has its own system;
        // with 3 and 3 the third pose has none.
        body->chars.emplace_back(pose);
    }
    for (int i = 0; i < systems; ++i) {
        GameObject* g = GameObject::Create("Blood" + std::to_string(i));
        g->transform().SetParent(&root->transform());
        auto* ps = g->AddComponent<ParticleSystem>();
        // Stopped explicitly, so the starting state does not depend on whether a new system plays
        // by itself. A test that wants a system playing has to start it.
        ps->Stop(true);
        body->particles.emplace_back(ps);
    }
    return body;
}

// Gives the index of the shown pose when exactly one is active, and -2 for none or several. The
// count is needed because found keeps just the last active index: with poses 0 and 2 both on,
// found is 2 but count is 2, so the result is -2.
int ActivePose(const VovivDeadBody* body) {
    int found = -1, count = 0;
    for (size_t i = 0; i < body->chars.size(); ++i)
        if (body->chars[i]->activeSelf()) found = static_cast<int>(i), ++count;
    return count == 1 ? found : -2;
}

// Each row sets up what an earlier death may have left playing, then asks for one fixed pose.
// ShowDie has to stop the old pose systems and start the chosen one, unless the chosen index is
// that of the last system. In the first row pose 2 meets system 2 of 3, the last one, so nothing
// plays afterwards.
TEST_F(DeadBody, ShowDiePlaysThePoseParticlesAndNeverTouchesTheLastSystem) {
    struct Case {
        int poses, systems, chosen;
        bool lastPlayingBefore;
        std::vector<bool> playingAfter;
    };
    const Case cases[] = {
        {3, 3, 2, false, {false, false, false}},  // the third pose has no particles of its own
        {3, 3, 0, true, {true, false, true}},     // the last system is not paused either
        {3, 4, 2, false, {false, false, true, false}},
        {3, 4, 1, true, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.poses) + " poses, " + std::to_string(c.systems) + " systems, pose " +
                     std::to_string(c.chosen));
        VovivDeadBody* body = MakeBody(c.poses, c.systems);
        // The bound i + 1 < systems leaves the last system out; its state is set separately by the
        // row, so a change to it can be told apart from a change to the others.
        for (int i = 0; i + 1 < c.systems; ++i) body->particles[i]->Play();  // a previous death's
        if (c.lastPlayingBefore) body->particles.back()->Play();

        body->ShowDie(c.chosen);
        EXPECT_EQ(ActivePose(body), c.chosen);
        for (int i = 0; i < c.systems; ++i) EXPECT_EQ(body->particles[i]->isPlaying(), c.playingAfter[i]) << "system " << i;
        Destroy(body->gameObject());
        Frames(1);
    }
}

TEST_F(DeadBody, ARandomPoseEachTimeRepeatsAllowedAndNoPosesIsHarmless) {
    // The fixed seed makes the 60 draws the same on every run, so neither the three-pose check nor
    // the repeat check can fail by chance from one run to the next.
    Random::InitState(7);
    VovivDeadBody* body = MakeBody(3, 4);
    std::set<int> seen;
    bool repeated = false;
    int last = -1;
    for (int i = 0; i < 60; ++i) {
        body->ShowDie(-1);
        const int pose = ActivePose(body);
        // An assertion that stops the test, because a -2 put into the set would be counted as one
        // more pose and spoil the size check below.
        ASSERT_GE(pose, 0) << "exactly one pose is shown";
        // The variable last starts at -1, which is no pose index, so the first draw can't count as
        // a repeat.
        repeated |= pose == last;
        last = pose;
        seen.insert(pose);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(repeated) << "two deaths in a row may show the same pose";

    // With no poses and a single system there is nothing to pick, and that system is the last one.
    // Both ways of showing the body, ShowDie(-1) and SetActive(true), have to get through without
    // choosing from an empty list or logging anything.
    VovivDeadBody* empty = MakeBody(0, 1);
    empty->ShowDie(-1);
    empty->SetActive(true);
    EXPECT_TRUE(empty->gameObject()->activeSelf());
    EXPECT_TRUE(logs.empty());
}

TEST_F(DeadBody, HiddenPiecesKeepNoSpeedAndShowAgainAtRest) {
    for (const char* path : {"templates/VovivDeadBody.json", "templates/VovivDeadHead.json"}) {
        SCOPED_TRACE(path);
        Template tpl = Template::Load(path);
        ASSERT_TRUE(tpl);
        GameObject* go = ObjectPool::Spawn(tpl, {-100, -100, 0});
        // Both templates are reached through their common base type, so one loop body checks the
        // body and the head alike.
        auto* part = go->GetComponent<VovivDeadBodyPart>();
        ASSERT_NE(part, nullptr);
        ASSERT_TRUE(part->body);
        part->SetActive(false);
        EXPECT_FALSE(go->activeSelf());
        // Two values share a name: body->gravityScale is what the physics uses now, and
        // part->gravityScale is the setting kept on the part. Hiding zeroes the first and leaves
        // the second, so that showing can restore it.
        EXPECT_EQ(part->body->gravityScale, 0.f);

        go->transform().SetPosition({0, 5, 0});
        part->SetActive(true);
        EXPECT_EQ(part->body->gravityScale, part->gravityScale);
        Frames(30);
        EXPECT_LT(part->body->velocity().y, -1.f) << "falls while shown";
        EXPECT_LT(go->transform().position().y, 5.f);

        part->SetActive(false);  // hidden while falling
        EXPECT_EQ(part->body->gravityScale, 0.f);
        // Zero gravity alone would let a piece that is already falling keep its speed, so hiding
        // has to clear the velocity as well.
        EXPECT_EQ(part->body->velocity(), Vector2(0, 0));
        // Moved while hidden and shown again with no frame in between, so the exact comparisons
        // below see what SetActive itself did and not a physics step.
        go->transform().SetPosition({3, 5, 0});
        part->SetActive(true);
        EXPECT_EQ(part->body->velocity(), Vector2(0, 0)) << "shown again at rest";
        EXPECT_EQ(go->transform().position(), Vector3(3, 5, 0));
    }
}

TEST_F(DeadBody, TheBodyTemplateShowsOnePoseWhenShown) {
    Template tpl = Template::Load("templates/VovivDeadBody.json");
    auto* body = ObjectPool::Spawn(tpl, {-100, -100, 0})->GetComponent<VovivDeadBody>();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->chars.size(), 3u);
    ASSERT_EQ(body->particles.size(), 4u);
    // Hidden first, so that the next call really goes from hidden to shown and has to choose a
    // pose by itself.
    body->SetActive(false);
    body->SetActive(true);
    const int pose = ActivePose(body);
    ASSERT_GE(pose, 0);
    // Three poses and four systems mean that any pose index has its own system, so this holds
    // whichever pose was drawn.
    EXPECT_TRUE(body->particles[pose]->isPlaying());
    EXPECT_TRUE(body->particles.back()->isPlaying()) << "the drip plays by itself";
}

}  // namespace

// The pieces in the intro level: left where the boy dies, hidden and at rest after the restart.
namespace {

class DeadBodyInLevel : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both folders point into the test's own temporary directory, so saving in the level can't
        // touch or read real player data.
        Folders::SetPersistentData(dir.path());
        Folders::SetApplicationData(dir.path());
        Globals::ResetForTests();
        Globals::storyModeType = StoryModeType::Normal;
        // Three lives leave two after the death in the pit, so the level restarts; dying on the
        // last life would open the death screen instead.
        Globals::gameNumDeaths = 3;
    }
    // Globals are static and outlive a test, so they are reset here too and not just in SetUp;
    // otherwise the next test could start with this one's lives and mode.
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }
    TempDir dir;
};

TEST_F(DeadBodyInLevel, PiecesAreLeftAtTheDeathAndHiddenAtRestByTheRestart) {
    SceneManager::LoadNow("SceneLevel0");
    Frames(2);
    QAVLevelManager* manager = QAVLevelManager::InstanceQAV();
    ASSERT_NE(manager, nullptr);
    VovivCharacter* boy = manager->player.get();
    ASSERT_NE(boy, nullptr);
    VovivDeadBody* body = manager->deadBody.get();
    VovivDeadHead* head = manager->deadHead.get();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(body->gameObject()->activeSelf());
    EXPECT_FALSE(head->gameObject()->activeSelf());

    // Walk right into the pit; note where he was in the frame he died.
    Vector3 at, headAt;
    // The loop is capped at 600 frames so that a boy who never reaches the pit fails the assertion
    // below instead of hanging the test.
    for (int i = 0; i < 600 && !boy->isKilled(); ++i) {
        at = boy->transform().position();
        headAt = boy->HeadPosition->position();
        boy->SetHorizontalMove(1);
        Frames(1);
    }
    ASSERT_TRUE(boy->isKilled());
    EXPECT_TRUE(body->gameObject()->activeSelf());
    EXPECT_TRUE(head->gameObject()->activeSelf());
    // The noted positions were read before the frame in which he died, so they lag by up to one
    // frame of movement. The tolerances cover that step, with more room for the head.
    EXPECT_NEAR(body->transform().position().x, at.x, 0.3f);
    EXPECT_NEAR(head->transform().position().x, headAt.x, 0.5f);
    EXPECT_EQ(body->transform().localScale.x, 1.f) << "facing right";
    EXPECT_GE(ActivePose(body), 0);
    EXPECT_EQ(body->body->gravityScale, body->gravityScale);
    EXPECT_EQ(head->body->gravityScale, head->gravityScale);

    // Kept to compare after the restart: the pieces must be hidden and used again, not destroyed
    // and made anew.
    const GameObject* bodyObject = body->gameObject();
    // The move is cleared before the restart, so that he does not set off towards the pit again
    // once he is back.
    boy->SetHorizontalMove(0);
    // Ends in the frame he comes back, so the pieces are checked straight after the restart and
    // can't pass by settling later.
    for (int i = 0; i < 240 && boy->isKilled(); ++i) Frames(1);
    ASSERT_FALSE(boy->isKilled()) << "restarted";
    // The casts give both entries one type, which the braced list needs; a list of two different
    // pointer types would not compile.
    for (VovivDeadBodyPart* part : {static_cast<VovivDeadBodyPart*>(body), static_cast<VovivDeadBodyPart*>(head)}) {
        SCOPED_TRACE(part->gameObject()->name);
        EXPECT_FALSE(part->gameObject()->activeSelf());
        EXPECT_EQ(part->body->gravityScale, 0.f);
        EXPECT_EQ(part->body->velocity(), Vector2(0, 0));
    }
    EXPECT_EQ(manager->deadBody->gameObject(), bodyObject) << "the same body serves every death";
}

}  // namespace
