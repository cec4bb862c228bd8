/*
 * Exercises the NamedTween calls, which take their settings as name and value pairs and act on a
 * whole object. Each test creates objects, starts tweens, runs a counted number of frames and
 * compares the transform or alpha. At 60 frames a second the first frame only starts a tween, so a
 * tween of T seconds ends on frame 60 * T + 1. Completions travel by method name to a Landing
 * component, which stores what it was given.
 */
#include <cmath>

#include "platform/core/Registry.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/AlphaTargets.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/NamedTween.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
// A coloured part with an alpha, standing in for sprites and texts.
class Tinted : public Component {
    VOVIV_COMPONENT(Tinted, Component)
public:
    Color color;
};
// Registered before the tests run, so that the fades below can read and write a Tinted's alpha.
// SpriteRenderer is faded too, with no registration here.
[[maybe_unused]] const bool kTintedAlpha = AlphaTargets::Register<Tinted>(
    [](Tinted& t) { return t.color.a; }, [](Tinted& t, float a) { t.color.a = a; });

// Records completions called by name.
class Landing : public Component {
    VOVIV_COMPONENT(Landing, Component)
public:
    // The "oncomplete" strings are matched against these names, so a method that is not bound here
    // cannot be reached by a tween. The parameter type decides what "oncompleteparams" may carry.
    static void DeclareMessages(MessageBinder<Landing>& m) {
        m("Landed", &Landing::Landed);
        m("Counted", &Landing::Counted);
    }
    void Landed(GameObject* what) {
        landed.push_back(what);
    }
    void Counted(int n) { counts.push_back(n); }
    std::vector<GameObject*> landed;
    std::vector<int> counts;
};

class TweenNamedTest : public EngineTest {
protected:
    // The object has no parent, so its local position is also its world position until a test
    // attaches it to something.
    GameObject* At(const char* name, Vector3 p) {
        GameObject* g = GameObject::Create(name);
        g->transform().localPosition = p;
        return g;
    }
};
}  // namespace

TEST_F(TweenNamedTest, DefaultsAreOneSecondEaseOutExpo) {
    GameObject* g = At("Lift", {0, 0, 0});
    NamedTween::MoveTo(g, {{"y", 10.f}});
    Frames(1);  // a tween starts in the frame it was made, and moves from the next
    EXPECT_EQ(g->transform().position().y, 0.f);
    Frames(30);
    // Half of the default second has passed; OutExpo is at 0.96875 there, which puts y near 9.69.
    EXPECT_NEAR(g->transform().position().y, 10 * Evaluate(Ease::OutExpo, 0.5f), 1e-3);
    Frames(30);
    EXPECT_FLOAT_EQ(g->transform().position().y, 10.f);
    EXPECT_EQ(NamedTween::Count(g), 0);
}

TEST_F(TweenNamedTest, DelaysEasesAndSpeed) {
    struct Row {
        TweenArgs args;
        int frames;
        float expectY;
    };
    // The leading 1 in the frame counts is the starting frame. In the second row 60 steps make 1
    // s, the delay takes 0.5 s of it, and half of the 6 units is covered. The easeInQuad row gives
    // 0.25 * 6 = 1.5.
    const Row rows[] = {
        {{{"y", 6.f}, {"time", 1.f}, {"delay", 0.5f}, {"easetype", "linear"}}, 1 + 30, 0.f},
        {{{"y", 6.f}, {"time", 1.f}, {"delay", 0.5f}, {"easetype", "linear"}}, 1 + 60, 3.f},
        {{{"y", 6.f}, {"time", 1.f}, {"delay", -0.2f}, {"easetype", "linear"}}, 1 + 30, 3.f},  // at once
        {{{"y", 6.f}, {"time", 1.f}, {"easetype", "easeInQuad"}}, 1 + 30, 1.5f},
        {{{"y", 6.f}, {"speed", 3.f}, {"easetype", "linear"}}, 1 + 60, 3.f},  // 2 s for 6 units
        {{{"y", 6.f}, {"time", 0.f}}, 1, 6.f},                                 // ends in its own frame
        {{{"y", 6.f}, {"time", 0.01f}}, 2, 6.f},
    };
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(i++);
        GameObject* g = At("G", {});
        NamedTween::MoveTo(g, r.args);
        Frames(r.frames);
        EXPECT_NEAR(g->transform().position().y, r.expectY, 1e-4);
        // Each row gets a fresh object; the extra frame lets the destruction happen before the
        // next row starts.
        Destroy(g);
        Frames(1);
    }
}

TEST_F(TweenNamedTest, CompletionByNameReachesTheTargetWithItsArgument) {
    GameObject* boss = GameObject::Create("Boss");
    auto* landing = boss->AddComponent<Landing>();
    GameObject* shot = At("Projectile", {0, 15, 0});
    NamedTween::MoveTo(shot, {{"y", 0.f}, {"time", 0.4f}, {"easetype", "linear"},
                              {"oncomplete", "Landed"}, {"oncompletetarget", boss}, {"oncompleteparams", shot}});
    // 0.4 s is 24 steps, so with the starting frame the move ends on frame 25. This stops one
    // frame short to show that the completion does not come early.
    Frames(24);
    EXPECT_TRUE(landing->landed.empty());
    Frames(1);
    ASSERT_EQ(landing->landed.size(), 1u);
    EXPECT_EQ(landing->landed[0], shot);
    EXPECT_EQ(shot->transform().position().y, 0.f);

    // Without a target, the tweened object itself; an int argument.
    auto* self = shot->AddComponent<Landing>();
    NamedTween::ScaleTo(shot, {{"scale", Vector3{2, 2, 1}}, {"time", 0.1f}, {"oncomplete", "Counted"}, {"oncompleteparams", 7}});
    Frames(8);
    // Comparing the whole list also shows that the completion ran just once.
    EXPECT_EQ(self->counts, std::vector<int>{7});
    EXPECT_EQ(shot->transform().localScale, Vector3(2, 2, 1));
}

TEST_F(TweenNamedTest, ScaledTimeHoldsAtTimeScaleZeroUnlessIgnored) {
    Time::SetTimeScale(0);
    GameObject* a = At("A", {});
    GameObject* b = At("B", {});
    NamedTween::MoveTo(a, {{"x", 1.f}, {"time", 0.5f}});
    NamedTween::MoveTo(b, {{"x", 1.f}, {"time", 0.5f}, {"ignoretimescale", true}});
    // Enough for the 31 frames that b needs, so a can only be at 0 because its clock stands still.
    Frames(40);
    EXPECT_EQ(a->transform().position().x, 0.f);
    EXPECT_EQ(b->transform().position().x, 1.f);
}

TEST_F(TweenNamedTest, FadeReachesChildrenInactiveOnesAndComesBackFrom) {
    GameObject* root = GameObject::Create("Logo");
    GameObject* child = GameObject::Create("Text");
    GameObject* off = GameObject::Create("Hidden");
    child->transform().SetParent(&root->transform());
    off->transform().SetParent(&child->transform());
    // A search that skipped inactive objects would leave this part's alpha alone and fail the loop
    // below.
    off->SetActive(false);
    Tinted* parts[] = {root->AddComponent<Tinted>(), child->AddComponent<Tinted>(), off->AddComponent<Tinted>()};
    parts[1]->color.a = 0.5f;
    auto* sprite = child->AddComponent<SpriteRenderer>();

    NamedTween::FadeTo(root, {{"alpha", 0.2f}, {"time", 0.3f}});
    Frames(20);
    for (Tinted* t : parts) EXPECT_FLOAT_EQ(t->color.a, 0.2f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.2f);

    parts[0]->color.a = 1;
    parts[1]->color.a = 0.5f;
    // The goal of a FadeFrom is the alpha each part has at the moment of the call, so the values
    // set just above are what it must come back to: 1 for the root and 0.5 for the child.
    NamedTween::FadeFrom(root, {{"alpha", 0.f}, {"time", 0.5f}, {"delay", 0.5f}});
    for (Tinted* t : parts) EXPECT_EQ(t->color.a, 0.f);  // from the call on, through the delay
    // 29 steps, one short of the 0.5 s delay.
    Frames(30);
    EXPECT_EQ(parts[0]->color.a, 0.f);
    Frames(40);
    EXPECT_FLOAT_EQ(parts[0]->color.a, 1.f);  // each part back to its own alpha
    EXPECT_FLOAT_EQ(parts[1]->color.a, 0.5f);

    parts[0]->color.a = parts[1]->color.a = 1;
    NamedTween::FadeTo(root, {{"alpha", 0.f}, {"time", 0.1f}, {"includechildren", false}});
    Frames(10);
    EXPECT_EQ(parts[0]->color.a, 0.f);
    EXPECT_EQ(parts[1]->color.a, 1.f);
}

TEST_F(TweenNamedTest, StopWithAndWithoutChildrenAndTargetsThatGo) {
    GameObject* root = At("Root", {});
    GameObject* kid = At("Kid", {});
    kid->transform().SetParent(&root->transform());
    NamedTween::MoveTo(root, {{"x", 5.f}, {"time", 1.f}});
    // A local goal keeps the kid's own motion apart from the parent, which is moving at the same
    // time.
    NamedTween::MoveTo(kid, {{"y", 5.f}, {"time", 1.f}, {"islocal", true}});
    Frames(10);
    NamedTween::Stop(root);
    EXPECT_EQ(NamedTween::Count(root), 0);
    // Stopping the root alone leaves the kid's tween running, and the count with children finds
    // it.
    EXPECT_EQ(NamedTween::Count(root, true), 1);
    float x = root->transform().position().x;
    Frames(10);
    EXPECT_EQ(root->transform().position().x, x);
    NamedTween::Stop(root, true);
    EXPECT_EQ(NamedTween::Count(root, true), 0);

    // Switched off: held; destroyed: dropped quietly.
    NamedTween::MoveTo(kid, {{"y", 5.f}, {"time", 0.5f}, {"islocal", true}, {"easetype", "linear"}});
    // 15 of 30 steps done, so the kid is held half way. After it is switched on again the
    // remaining 15 steps fit in 20 frames, which shows that the tween resumes and does not start
    // over.
    Frames(16);
    float y = kid->transform().localPosition.y;
    kid->SetActive(false);
    Frames(30);
    EXPECT_EQ(kid->transform().localPosition.y, y);
    kid->SetActive(true);
    Frames(20);
    EXPECT_FLOAT_EQ(kid->transform().localPosition.y, 5.f);
    NamedTween::MoveTo(kid, {{"y", 0.f}, {"oncomplete", "Landed"}});
    Destroy(kid);
    Frames(70);
    EXPECT_FALSE(Logged(""));
}

TEST_F(TweenNamedTest, AnObjectGivenAsTheGoalIsHeldWeaklyThroughTheDelay) {
    GameObject* mover = At("Mover", {});
    Ref<GameObject> goal = At("Goal", {4, 0, 0});
    NamedTween::MoveTo(mover, {{"position", goal.get()}, {"delay", 0.5f}, {"time", 0.5f}});
    Destroy(goal.get());
    // Covers the delay and the full move, 61 frames, so a move towards a stale position would have
    // shown.
    Frames(70);
    EXPECT_FALSE(goal);
    EXPECT_EQ(mover->transform().position(), Vector3(0, 0, 0)) << "with its goal gone, it stays";

    // A goal that stays is read when the move starts.
    GameObject* flag = At("Flag", {1, 0, 0});
    NamedTween::MoveTo(mover, {{"position", flag}, {"delay", 0.2f}, {"time", 0.2f}});
    // Changed after the call but within the delay. The move must end at this position, not at (1,
    // 0, 0) where the flag stood when the tween was made.
    flag->transform().localPosition = {2, 1, 0};
    Frames(40);
    EXPECT_EQ(mover->transform().position(), Vector3(2, 1, 0));
}

TEST_F(TweenNamedTest, RelativeMovesAddUpAbsoluteOnesReplace) {
    GameObject* p = At("Platform", {0, 0, 0});
    NamedTween::MoveBy(p, {{"y", -30.f}, {"time", 3.f}, {"islocal", true}, {"easetype", "easeOutQuad"}});
    Frames(60);
    // Started while the first move still has about 2 s to run. Both add their own share each
    // frame, giving -30 - 30 = -60; a replacement would lose the rest of the first move.
    NamedTween::MoveBy(p, {{"y", -30.f}, {"time", 3.f}, {"islocal", true}, {"easetype", "easeOutQuad"}});
    Frames(300);
    EXPECT_NEAR(p->transform().localPosition.y, -60.f, 1e-3);

    GameObject* q = At("Q", {});
    NamedTween::MoveTo(q, {{"x", 10.f}, {"time", 1.f}});
    Frames(10);
    NamedTween::MoveTo(q, {{"x", -2.f}, {"time", 0.5f}});
    // Long enough for the first move to finish as well, so if it were still alive it would carry q
    // on to 10.
    Frames(100);
    EXPECT_FLOAT_EQ(q->transform().position().x, -2.f);

    // A ping-pong bob goes there and back for ever.
    GameObject* bob = At("Bob", {0, 1, 0});
    // 0.1 units at 0.1 units per second is 1 s each way. The checks fall at 0.5 s going down, 1.5
    // s coming back and 2 s at the start again.
    NamedTween::MoveBy(bob, {{"y", -0.1f}, {"speed", 0.1f}, {"looptype", "pingPong"}, {"easetype", "linear"}});
    Frames(31);
    EXPECT_NEAR(bob->transform().position().y, 0.95f, 1e-4);
    Frames(60);
    EXPECT_NEAR(bob->transform().position().y, 0.95f, 1e-4);
    Frames(30);
    EXPECT_NEAR(bob->transform().position().y, 1.f, 1e-4);
    EXPECT_EQ(NamedTween::Count(bob), 1);
}

TEST_F(TweenNamedTest, RotateTheShortWayScaleFromAndShakeReturns) {
    GameObject* cannon = At("Cannon", {});
    cannon->transform().localEulerAngles = {0, 0, 350};
    NamedTween::RotateTo(cannon, {{"z", 10.f}, {"time", 0.25f}, {"easetype", "linear"}});
    // 7 of 15 steps along a 20 degree turn is about 359.3; the long way round would be near 191.
    Frames(1 + 7);  // about half way: through 360, not back through 180
    float z = cannon->transform().eulerAngles().z;
    EXPECT_TRUE(z > 355 || z < 5) << z;
    Frames(10);
    EXPECT_NEAR(std::fmod(cannon->transform().eulerAngles().z + 360.f, 360.f), 10.f, 1e-3);

    GameObject* portal = At("Portal", {});
    NamedTween::ScaleFrom(portal, {{"scale", Vector3{0, 0, 1}}, {"time", 2.f}, {"easetype", "easeOutElastic"}});
    EXPECT_EQ(portal->transform().localScale, Vector3(0, 0, 1));
    // 120 steps and the starting frame: the exact frame on which the scale is back at its old
    // value.
    Frames(121);
    EXPECT_EQ(portal->transform().localScale, Vector3(1, 1, 1));

    GameObject* icon = At("Icon", {3, 4, 0});
    // Two shakes run together on one object, since one changes the scale and the other the
    // position. The longer takes 48 steps, so both are over after the 60 frames below.
    NamedTween::ShakeScale(icon, {{"x", 0.4f}, {"y", 0.4f}, {"time", 0.8f}, {"ignoretimescale", true}});
    NamedTween::ShakePosition(icon, {{"amount", Vector3{1, 1, 0}}, {"time", 0.5f}});
    Frames(10);
    EXPECT_NE(icon->transform().position(), Vector3(3, 4, 0));
    Frames(50);
    EXPECT_EQ(icon->transform().position(), Vector3(3, 4, 0));
    EXPECT_EQ(icon->transform().localScale, Vector3(1, 1, 1));
}
