// The Vigil arena's parts: the boss puppet's poses, the arena platforms, and the trembling
// plank of a jungle bridge.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "stages/stage1-3/JungleBridge.hpp"
#include "stages/stage1-3/VigilBoss.hpp"
#include "stages/stage1-3/VigilPlatform.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class VigilPartsTest : public EngineTest {
protected:
    // The animator goes on before VigilBoss because the tests read vigil->animator without setting
    // it here. The dust system is a child object and is wired by hand, since the tests count its
    // particles through dustDie.
    VigilBoss* Puppet() {
        GameObject* go = GameObject::Create("Vigil");
        EXPECT_TRUE(go->AddComponent<Animator>()->SetController("animators/Level3dVigil.json"));
        GameObject* dust = GameObject::Create("Dust");
        dust->transform().SetParent(&go->transform());
        auto* vigil = go->AddComponent<VigilBoss>();
        vigil->dustDie = dust->AddComponent<ParticleSystem>();
        return vigil;
    }
    // Collects the names in kPoses order. Comparing the whole list with a single name checks two
    // things at once: that the wanted boolean is on and that no other pose is still on beside it.
    static std::vector<std::string> PosesOn(const VigilBoss* v) {
        std::vector<std::string> on;
        for (const char* pose : VigilBoss::kPoses)
            if (v->animator->GetBool(pose)) on.push_back(pose);
        return on;
    }
};

TEST_F(VigilPartsTest, EachPoseLeavesExactlyItsOwnBooleanOn) {
    // One row per pose: the call, the animator boolean it should leave on, and the state the
    // animator should settle in. A std::function can hold a member function directly, so op(v)
    // calls it on the puppet.
    struct Case {
        const char* name;
        std::function<void(VigilBoss*)> op;
        const char* pose;
        const char* state;  // the animator's state a few frames later
    };
    const std::vector<Case> cases = {
        {"FlyUp", &VigilBoss::FlyUp, "isFlyUp", "FlyUp"},
        {"FlyDown", &VigilBoss::FlyDown, "isFlyDown", "FlyDown"},
        {"TouchDown", &VigilBoss::TouchDown, "isTouchDown", "TouchDown"},
        {"Fall", &VigilBoss::Fall, "isFall", "Fall"},
        {"Die", &VigilBoss::Die, "isDie", "Die"},
        {"Taunt", &VigilBoss::Taunt, "isTaunt", "Taunt"},
    };
    // One puppet goes through all 36 ordered pairs, so each pair also starts from whatever the
    // previous one left. The pairs include a pose after itself: Die then Die must throw a second
    // 200 particles.
    VigilBoss* v = Puppet();
    ASSERT_TRUE(v->animator);
    // every pose from every other: none is left on by the one before
    for (const Case& before : cases)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(before.name) + " then " + c.name);
            before.op(v);
            Frames(3);
            // emittedCount is a running total, so the count is taken after the first pose and
            // subtracted later. The traces are emptied for the same reason: a Taunt as the first
            // pose must not be counted as a sound of the second.
            const int64_t dust = v->dustDie->emittedCount();
            traces.clear();
            c.op(v);
            // No frame runs between the call and these checks, so the boolean, the dust and the
            // voice must all take effect within the call itself. The animator's state is checked
            // later because it needs frames to follow.
            EXPECT_EQ(PosesOn(v), std::vector<std::string>{c.pose});
            EXPECT_EQ(v->dustDie->emittedCount() - dust, std::string(c.name) == "Die" ? 200 : 0);
            const std::vector<std::string> sounds = SoundsPlayed();
            EXPECT_EQ(sounds, std::string(c.name) == "Taunt" ? std::vector<std::string>{"sfx_vigil_voice_taunt"}
                                                               : std::vector<std::string>{});
            Frames(3);
            if (std::string(c.name) != "TouchDown") {  // its end taunts
                EXPECT_EQ(v->animator->GetCurrentAnimatorStateInfo().name, c.state);
            }
        }
    // The last pair was Taunt then Taunt, so isTaunt is still on here and the empty list shows
    // that ResetState clears it.
    v->ResetState();
    EXPECT_TRUE(PosesOn(v).empty());
    Frames(3);
    EXPECT_EQ(v->animator->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(VigilPartsTest, TheLandingEndsInATauntFromTheAnimation) {
    VigilBoss* v = Puppet();
    v->TouchDown();
    // Nothing here calls Taunt, so the pose and the voice must come from the landing animation
    // reaching its end. The traces are not cleared after TouchDown, so the one-entry list also
    // shows that the landing is silent and that the taunt plays once.
    Frames(60);
    EXPECT_EQ(PosesOn(v), std::vector<std::string>{"isTaunt"});
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sfx_vigil_voice_taunt"});
}

// A platform as the arena places it: the picture in a child, the collider on the object.
VigilPlatform* Platform(bool withCollider) {
    GameObject* go = GameObject::Create("Platform");
    GameObject* picture = GameObject::Create("Picture");
    picture->transform().SetParent(&go->transform());
    // The animator sits on the child while VigilPlatform sits on the parent, so the platform has
    // to find it below itself. The tests use p->animator without assigning it.
    EXPECT_TRUE(picture->AddComponent<Animator>()->SetController("animators/Level3dPillar.json"));
    // The collider has to be there before VigilPlatform is added, because the test expects
    // p->collider to be set and already disabled as soon as this function returns.
    if (withCollider) go->AddComponent<BoxCollider2D>()->size = {2, 0.5f};
    return go->AddComponent<VigilPlatform>();
}

TEST_F(VigilPartsTest, APlatformStartsShownAndResetAnimationReplaysItsAppearance) {
    for (bool withCollider : {true, false}) {
        SCOPED_TRACE(withCollider ? "with a collider" : "a picture only");
        VigilPlatform* p = Platform(withCollider);
        EXPECT_EQ(p->collider != nullptr, withCollider);
        if (p->collider) { EXPECT_FALSE(p->collider->enabled()) << "not solid before its first start"; }
        // Gives the platform time to start and its appearance time to play out. The test calls no
        // Show here: the platform shows itself and turns its collider on.
        Frames(30);
        EXPECT_TRUE(p->animator->GetBool("isShown"));
        EXPECT_EQ(p->animator->GetCurrentAnimatorStateInfo().name, "Shown");
        if (p->collider) { EXPECT_TRUE(p->collider->enabled()); }

        // The boolean and the collider change within the call, while the picture takes some of the
        // next 30 frames to reach Hidden.
        p->Hide();
        EXPECT_FALSE(p->animator->GetBool("isShown"));
        if (p->collider) { EXPECT_FALSE(p->collider->enabled()); }
        Frames(30);
        EXPECT_EQ(p->animator->GetCurrentAnimatorStateInfo().name, "Hidden");

        // shown or hidden before, the animator starts over from its entry state
        for (bool hiddenBefore : {true, false}) {
            // The 30 frames let the platform settle fully in Hidden or Shown, so each reset begins
            // from a resting state and not from the middle of a transition.
            hiddenBefore ? p->Hide() : p->Show();
            Frames(30);
            p->ResetAnimation();
            EXPECT_TRUE(p->animator->GetBool("isShown"));
            if (p->collider) { EXPECT_TRUE(p->collider->enabled()); }
            // One frame is enough to enter Appear but not to finish it. Coming from Shown, isShown
            // is already true, so setting the boolean alone would leave the animator where it is;
            // seeing Appear proves a real restart.
            Frames(1);
            EXPECT_EQ(p->animator->GetCurrentAnimatorStateInfo().name, "Appear");
            Frames(30);
            EXPECT_EQ(p->animator->GetCurrentAnimatorStateInfo().name, "Shown");
        }
    }
    EXPECT_FALSE(Logged("", LogLevel::Error));
}

TEST_F(VigilPartsTest, APatternRecordKeepsWhatItWasGiven) {
    const VigilPlatformPattern p({0, 3, 6}, 1.1f, true);
    EXPECT_EQ(p.pattern, (std::vector<int>{0, 3, 6}));
    EXPECT_FLOAT_EQ(p.duration, 1.1f);
    EXPECT_TRUE(p.doPatternMeanOn);
    // The records only store their values: a pattern of -1 with a duration of 0 is accepted as it
    // stands. The differing flags, true then false, show that the session keeps the order of its
    // patterns.
    const VigilPlatformPatternSession s({p, VigilPlatformPattern({-1}, 0, false)});
    ASSERT_EQ(s.patterns.size(), 2u);
    EXPECT_FALSE(s.patterns[1].doPatternMeanOn);
}

class JungleBridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Bridge");
        GameObject* plank = GameObject::Create("Plank");
        plank->transform().SetParent(&go->transform());
        // The z of 0.3 is there to be lost: the tests expect z to be 0 during the tremble and
        // after the stop, so only x and y of the starting place are kept.
        plank->transform().localPosition = Vector3{1.5f, -0.25f, 0.3f};
        bridge = go->AddComponent<JungleBridge>();
        bridge->bridge = plank;
        // The plank can be assigned only once the component exists, so Awake is called by hand
        // afterwards, with the plank in place, and a frame runs before any test starts a shake.
        bridge->Awake();
        Frames(1);
    }
    Vector3 Plank() const { return bridge->bridge->transform().localPosition.value(); }
    // The plank's places over `steps` physics steps.
    std::vector<Vector3> Steps(int steps) {
        std::vector<Vector3> out;
        for (int i = 0; i < steps; ++i) {
            Frames(1, 0.02);
            out.push_back(Plank());
        }
        return out;
    }
    JungleBridge* bridge = nullptr;
};

TEST_F(JungleBridgeTest, OneTrembleAtATimeAroundTheStartingPlace) {
    EXPECT_FLOAT_EQ(bridge->bridgeInitialPosition.x, 1.5f);
    EXPECT_FLOAT_EQ(bridge->bridgeInitialPosition.y, -0.25f);
    bridge->StartShake();
    // A second start during a tremble must not add another loop, hence the count of one coroutine
    // below.
    bridge->StartShake();
    EXPECT_TRUE(bridge->isShaking);
    EXPECT_EQ(bridge->RunningCoroutines("StartShakeCo"), 1u);
    int moved = 0;
    Vector3 last = Plank();
    for (const Vector3& p : Steps(50)) {
        const float dx = p.x - 1.5f, dy = p.y + 0.25f;
        // The distance is measured from the starting place and not from the previous one, so small
        // moves cannot add up to a drift. The 1e-5 allows for float rounding.
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), JungleBridge::kTremble + 1e-5f);
        EXPECT_EQ(p.z, 0.f);
        // The comparison adds 1 when either coordinate changed. The check after the loop asks for
        // 45 of the 50 steps, which leaves room for a few that do not move the plank.
        moved += p.x != last.x || p.y != last.y;
        last = p;
    }
    EXPECT_GE(moved, 45) << "a new place each physics step";
}

TEST_F(JungleBridgeTest, StopShakeEndsTheTrembleAndAStartAfterItRunsOneLoop) {
    bridge->StartShake();
    Steps(5);
    bridge->StopShake();
    EXPECT_FALSE(bridge->isShaking);
    EXPECT_EQ(bridge->RunningCoroutines("StartShakeCo"), 0u);
    // The comparison is exact: the stop must put the plank back on its starting place, not just
    // leave it wherever the last tremble had it, and 20 more steps must not move it.
    for (const Vector3& p : Steps(20)) EXPECT_EQ(p, (Vector3{1.5f, -0.25f, 0})) << "still after the stop";
    bridge->StartShake();
    EXPECT_EQ(bridge->RunningCoroutines("StartShakeCo"), 1u);
    bridge->StopShake();
    bridge->StopShake();  // a stop with nothing running is harmless
    EXPECT_EQ(Plank(), (Vector3{1.5f, -0.25f, 0}));
}

}  // namespace
