// One-shot effects and the small animation helpers.
#include <cmath>
#include <string>

#include "hazards/AnimationCallFunction.hpp"
#include "hazards/AnimationOnce.hpp"
#include "hazards/AutoDestroyAnimation.hpp"
#include "hazards/RotateObject.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Random.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

// Counts its enables, so a restart of the object shows.
class EnableCounter : public Component {
    VOVIV_COMPONENT(EnableCounter, Component)
public:
    int enables = 0;
    int pings = 0;
    static void DeclareMessages(MessageBinder<EnableCounter>& m) { m("Ping", &EnableCounter::Ping); }
    // Runs on each activation of the object, so switching it off and on again raises the count,
    // while activating an object that is already active does not.
    void OnEnable() override { ++enables; }
    void Ping() { ++pings; }
};

using AnimationBehaviours = EngineTest;

TEST_F(AnimationBehaviours, AnimationOncePlaysUntilItsEndOrAStop) {
    GameObject* effect = GameObject::Create("Effect");
    auto* once = effect->AddComponent<AnimationOnce>();
    auto* counter = effect->AddComponent<EnableCounter>();
    Frames(1);
    EXPECT_FALSE(effect->activeSelf()) << "first start switches it off";
    EXPECT_FALSE(once->isPlaying);

    once->Play();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(once->isPlaying);
    // Taken after Play because creating the object and switching it on have already been counted.
    // Only the change from here on matters: none for a repeated Play, one for a Play after the
    // end.
    const int enables = counter->enables;
    once->Play();  // already playing: left on, not restarted
    EXPECT_EQ(counter->enables, enables);

    Frames(3);
    EXPECT_TRUE(effect->activeSelf());
    // Three frames alone do not end the effect; it is this message that switches the object off
    // and clears isPlaying. StopPlay below reaches the same state without the message.
    effect->SendMessage("AnimationEnd");  // the clip's end event
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(once->isPlaying);

    once->Play();
    EXPECT_EQ(counter->enables, enables + 1);
    once->StopPlay();
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(once->isPlaying);
}

TEST_F(AnimationBehaviours, APlayBeforeTheFirstStartIsUndoneByIt) {
    GameObject* effect = GameObject::Create("Effect");
    auto* once = effect->AddComponent<AnimationOnce>();
    // The first start runs in the next frame and switches the object off, whatever was asked
    // before. A caller must let that start pass before Play has a lasting effect.
    once->Play();
    Frames(1);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(once->isPlaying);
}

TEST_F(AnimationBehaviours, CallFunctionReachesItsObjectOrTheHierarchySilently) {
    GameObject* parent = GameObject::Create("Parent");
    auto* above = parent->AddComponent<EnableCounter>();
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    auto* relay = child->AddComponent<AnimationCallFunction>();
    auto* here = child->AddComponent<EnableCounter>();

    relay->CallFunction("Ping");
    EXPECT_EQ(here->pings, 1);
    EXPECT_EQ(above->pings, 0);
    // The upward call includes the relay's own object, so the child goes from 1 to 2 and the
    // parent from 0 to 1. The plain call before it stopped at the child.
    relay->CallFunctionUpwards("Ping");
    EXPECT_EQ(here->pings, 2);
    EXPECT_EQ(above->pings, 1);
    // Names that no component handles are ignored in both directions and leave nothing in the log.
    relay->CallFunction("Nobody");
    relay->CallFunctionUpwards("Nobody");
    EXPECT_FALSE(Logged("Nobody"));
}

TEST_F(AnimationBehaviours, RotateObjectSpinsAtOneDrawnRateAndRespawnsRestoreTheAngle) {
    // A fixed seed makes the drawn speed error the same on each run.
    Random::InitState(7);
    GameObject* fan = GameObject::Create("Fan");
    fan->transform().localEulerAngles = {0, 0, 30};
    auto* rotate = fan->AddComponent<RotateObject>();
    rotate->rotationSpeed = 90;
    rotate->rotationSpeedError = 10;
    // The error is drawn during the first frame, so the rate can be read only after it. With 90
    // and an error of up to 10, the rate lies between 80 and 100 degrees per second.
    Frames(1, 0.1);
    const float rate = rotate->rotationSpeed + rotate->speedError;
    EXPECT_GE(rate, 80.f);
    EXPECT_LE(rate, 100.f);
    // The first frame already turns the fan, so 1 + 4 frames of 0.1 s make 0.5 s. A rate of 96,
    // for example, would give 30 + 48 = 78 degrees.
    Frames(4, 0.1);
    EXPECT_NEAR(fan->transform().localEulerAngles.z, 30 + rate * 0.5f, 1e-3f);

    // The respawn puts back the starting angle of 30 but keeps the drawn error, so two more frames
    // add 0.2 s of turning at the same rate.
    rotate->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_NEAR(fan->transform().localEulerAngles.z, 30.f, 1e-4f);
    const float drawn = rotate->speedError;
    Frames(2, 0.1);
    EXPECT_EQ(rotate->speedError, drawn) << "the rate is drawn once per scene";
    EXPECT_NEAR(fan->transform().localEulerAngles.z, 30 + rate * 0.2f, 1e-3f);
}

TEST_F(AnimationBehaviours, AutoDestroyAnimationReturnsItsObjectToThePool) {
    Content::SetRoot(std::string(VOVIV_TEST_FIXTURES) + "/hazards");
    Template tpl = Template::Load("Splash");
    ASSERT_TRUE(tpl);
    GameObject* spawned = ObjectPool::Spawn(tpl, Vector3{1, 2, 0});
    ASSERT_TRUE(ObjectPool::IsSpawned(spawned));
    // The component answers the message named Destroy by handing its object back to the pool. The
    // object lives on, inactive, and is counted as pooled, which is why it can still be examined
    // afterwards.
    spawned->SendMessage("Destroy");
    EXPECT_FALSE(ObjectPool::IsSpawned(spawned));
    EXPECT_FALSE(spawned->activeSelf());
    EXPECT_EQ(ObjectPool::CountPooled(tpl), 1);
}

}  // namespace
