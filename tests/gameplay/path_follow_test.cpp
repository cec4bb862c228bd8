// The path follower: waits to be switched on, reports the last point once, resets.
#include <string>
#include <vector>

#include "gameplay/QAVPathFollow.hpp"
#include "platform/core/GameObject.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class PathOwner : public Component {
    VOVIV_COMPONENT(PathOwner, Component)
public:
    int finished = 0;
    // The follower knows its owner only by this message name. The mover is a child of the owner's
    // object, and the count shows that the message arrives there.
    static void DeclareMessages(MessageBinder<PathOwner>& m) { m("QAVPathFollowFinished", &PathOwner::Finished); }
    void Finished() { ++finished; }
};

class PathFollow : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        path = GameObject::Create("Path")->AddComponent<MovementPath>();
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{2, 0, 0}, Vector3{2, 2, 0}}) {
            GameObject* point = GameObject::Create("Point");
            point->transform().SetPosition(p);
            path->Points.push_back(&point->transform());
        }
        owner = GameObject::Create("Level")->AddComponent<PathOwner>();
        // Authored fields are in place before the creation step, as in a scene file.
        GameObject* mover = GameObject::Create("Lift");
        mover->SetActive(false);
        mover->transform().SetParent(&owner->transform());
        // Away from the path, so standing at (0, 0, 0) later proves that the follower moved itself
        // to the first point.
        mover->transform().SetPosition({7, 7, 0});
        follow = mover->AddComponent<QAVPathFollow>();
        follow->Path = path;
        follow->Speed = 4;
        follow->MaxDistanceToGoal = 0.05f;
        mover->SetActive(true);
    }
    Vector3 At() const { return follow->transform().position(); }
    static constexpr float kDt = 1.f / 50.f;  // one physics step per frame

    MovementPath* path = nullptr;
    PathOwner* owner = nullptr;
    QAVPathFollow* follow = nullptr;
};

TEST_F(PathFollow, StandsAtTheFirstPointUntilSwitchedOn) {
    Frames(30, kDt);
    EXPECT_EQ(At(), (Vector3{0, 0, 0}));
    EXPECT_EQ(follow->initialSpeed, 4.f);
    EXPECT_FALSE(follow->isEnabled);
    EXPECT_EQ(owner->finished, 0);
}

TEST_F(PathFollow, ReportsTheLastPointOnceAndStaysThere) {
    Frames(1, kDt);
    follow->isEnabled = true;
    // Each step covers 4 / 50 = 0.08, so ten steps give about 0.8, still on the first leg; the
    // bounds leave room for a step or two.
    Frames(10, kDt);  // along the first leg
    EXPECT_GT(At().x, 0.5f);
    EXPECT_LT(At().x, 1.f);
    EXPECT_EQ(At().y, 0.f);
    EXPECT_NEAR(follow->CurrentSpeed.x, 4.f, 1e-3f);
    // The path is 4 units long, about 50 steps. The other 150 give a repeated report plenty of
    // time to show.
    Frames(200, kDt);
    EXPECT_EQ(At(), (Vector3{2, 2, 0}));
    EXPECT_EQ(owner->finished, 1) << "still within reach on later steps, but reported once";
    EXPECT_TRUE(follow->isFinished);
    EXPECT_EQ(follow->Speed, 0.f);
}

TEST_F(PathFollow, ResetWhileMovingGoesBackStoppedAtTheAuthoredSpeed) {
    Frames(1, kDt);
    follow->isEnabled = true;
    follow->Speed = 9;  // a level script sped it up
    // 15 steps at 9 / 50 = 0.18 cover about 2.7 units, so the reset happens on the second leg,
    // past the corner.
    Frames(15, kDt);
    ASSERT_NE(At(), (Vector3{0, 0, 0}));
    follow->Reset();
    EXPECT_EQ(At(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(follow->isEnabled);
    EXPECT_FALSE(follow->isFinished);
    // Back to the speed stored at the start, not the 9 set by the test.
    EXPECT_EQ(follow->Speed, 4.f);
    // Frames after the reset prove that it also stopped the movement and did not just put the
    // position back.
    Frames(10, kDt);
    EXPECT_EQ(At(), (Vector3{0, 0, 0}));

    // After a finished run, a reset lets it report again.
    follow->isEnabled = true;
    Frames(200, kDt);
    follow->Reset();
    follow->isEnabled = true;
    Frames(200, kDt);
    // One report from each of the two full runs; the interrupted run before them added none.
    EXPECT_EQ(owner->finished, 2);
}

TEST_F(PathFollow, WithoutAPathItLogsAndStaysPut) {
    // Cleared before the first frame, so the follower never gets to the first point and stays
    // where the fixture put it.
    follow->Path = Ref<MovementPath>();
    follow->isEnabled = true;
    Frames(5, kDt);
    EXPECT_TRUE(Logged("Path Cannot be null"));
    EXPECT_EQ(At(), (Vector3{7, 7, 0}));
    EXPECT_EQ(owner->finished, 0);
}

}  // namespace
