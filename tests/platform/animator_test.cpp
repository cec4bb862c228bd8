/*
 * Drives an Animator through small controller files and checks what it does to parameters, states,
 * sprites and event handlers. The fixture puts an event log, a sprite renderer and the animator on
 * one object and loads the controller. A test then sets parameters and steps time with Update or
 * Frames, since a changed parameter moves the state only at the next step. Results are read from
 * the state's name, its normalized time, the sprite and the log, which is cleared wherever earlier
 * events would blur the next check.
 */
#include "platform/render/Animator.hpp"

#include "platform/core/Registry.hpp"
#include "tests/support/RenderFixture.hpp"

namespace {
// Records the animation events it receives.
class EventLog : public Component {
    VOVIV_COMPONENT(EventLog, Component)
public:
    // Animation events look up their handlers by these strings. The three handlers cover an int
    // argument, no argument and a string argument.
    static void DeclareMessages(MessageBinder<EventLog>& m) {
        m("Step", &EventLog::Step);
        m("AnimationEnd", &EventLog::AnimationEnd);
        m("Say", &EventLog::Say);
    }
    // Each call is stored as text with its argument, so one vector comparison checks order, count
    // and arguments together.
    void Step(int foot) { seen.push_back("Step(" + std::to_string(foot) + ")"); }
    void AnimationEnd() { seen.push_back("AnimationEnd"); }
    void Say(std::string what) { seen.push_back("Say(" + what + ")"); }
    std::vector<std::string> seen;
};
REGISTER_COMPONENT(EventLog);  // events must name handlers of a registered class
}  // namespace

class AnimatorTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        go = GameObject::Create("Platform");
        log = go->AddComponent<EventLog>();
        renderer = go->AddComponent<SpriteRenderer>();
        animator = go->AddComponent<Animator>();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // animator that has no controller.
        ASSERT_TRUE(animator->SetController("test-controllers/platform.json"));
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
    GameObject* go = nullptr;
    EventLog* log = nullptr;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersByNameAndByIdStartAtTheirDefaults) {
    EXPECT_TRUE(animator->GetBool("isShown"));
    EXPECT_EQ(animator->GetInteger("state"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("speedX"), 0.5f);
    // The hashed id and the name must reach the same parameter: the value is written through one
    // and read through the other.
    const int id = Animator::StringToHash("state");
    animator->SetInteger(id, 7);
    EXPECT_EQ(animator->GetInteger("state"), 7);
    animator->SetBool(Animator::StringToHash("isShown"), false);
    EXPECT_FALSE(animator->GetBool("isShown"));

    // A missing parameter or a wrong type warns (unless warnings are off) and changes nothing.
    animator->SetBool("state", true);
    animator->SetFloat("nothing", 1);
    EXPECT_TRUE(Logged("parameter 'state' (bool) does not exist", LogLevel::Warning));
    EXPECT_EQ(animator->GetInteger("state"), 7);
    logs.clear();
    animator->logWarnings = false;
    animator->SetFloat("nothing", 1);
    EXPECT_TRUE(logs.empty());
}

TEST_F(AnimatorTest, FloatDampingFollowsASmoothDamp) {
    animator->SetFloat("speedX", 0);
    // Each call moves the damping on by its own time step, without any Update. Five steps are
    // about 0.08 s against a damping time of 0.1 s, so the value is still on its way. The 120
    // steps below add 2 s, twenty damping times, which lets it settle.
    for (int i = 0; i < 5; ++i) animator->SetFloat("speedX", 1, 0.1f, 1 / 60.f);
    float partway = animator->GetFloat("speedX");
    EXPECT_GT(partway, 0.1f);
    EXPECT_LT(partway, 0.9f);
    for (int i = 0; i < 120; ++i) animator->SetFloat("speedX", 1, 0.1f, 1 / 60.f);
    EXPECT_NEAR(animator->GetFloat("speedX"), 1, 1e-3f);
    animator->SetFloat("speedX", 0.25f, 0, 1 / 60.f);  // no damping time: at once
    EXPECT_FLOAT_EQ(animator->GetFloat("speedX"), 0.25f);
}

TEST_F(AnimatorTest, TransitionsFollowConditionsExitTimesAndTriggers) {
    EXPECT_EQ(State(), "Shown");
    EXPECT_EQ(renderer->sprite.name(), "green");
    animator->SetBool("isShown", false);
    animator->Update(0.01f);
    EXPECT_EQ(State(), "Hidden");
    EXPECT_FALSE(renderer->sprite);  // the state's look: nothing
    animator->SetBool("isShown", true);
    // Hidden's clip lasts 0.4 s, and the update that entered it gave it no time. So this step
    // reaches only the middle, and the next one reaches the end, where the transition may go.
    animator->Update(0.2f);
    EXPECT_EQ(State(), "Hidden");  // waits for its exit time
    animator->Update(0.2f);
    EXPECT_EQ(State(), "Shown");

    animator->SetInteger("state", 3);
    animator->Update(0.01f);
    EXPECT_EQ(State(), "Stage");
    // Stage was entered on 3, so the value is changed first. Otherwise the same condition could
    // hold again once the state is back at Shown.
    animator->SetInteger("state", 0);
    animator->Update(0.5f);
    EXPECT_EQ(State(), "Shown");  // no conditions: leaves at the clip's end

    // A trigger fires one transition and is used up; "any state" reaches from anywhere.
    animator->SetTrigger("hit");
    animator->Update(0.01f);
    EXPECT_EQ(State(), "Hurt");
    animator->Update(0.2f);
    EXPECT_EQ(State(), "Shown");
    // A trigger that was still set would send it to Hurt again on this step.
    animator->Update(0.01f);
    EXPECT_EQ(State(), "Shown");
    animator->SetTrigger("hit");
    // Resetting before any Update withdraws the trigger, so the next step finds nothing to fire.
    animator->ResetTrigger("hit");
    animator->Update(0.01f);
    EXPECT_EQ(State(), "Shown");
}

TEST_F(AnimatorTest, EventsCallHandlersByNameAtTheirTimesWithTheirArguments) {
    // These steps jump over event times without landing on them, so an event is due when its time
    // is passed.
    animator->Update(0.25f);  // the entry time counts once
    animator->Update(0.5f);   // 0.75
    animator->Update(0.5f);   // 1.25: the loop comes round
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Step(0)", "Step(1)", "Step(0)"}));
    log->seen.clear();
    animator->SetBool("isShown", false);
    animator->Update(0.01f);
    animator->Update(1.0f);  // a clip that plays once ends, and stays at its end
    animator->Update(1.0f);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"AnimationEnd"}));
    log->seen.clear();
    // The state is still Hidden here, so this also shows Hurt being reached from a state other
    // than Shown.
    animator->SetTrigger("hit");
    animator->Update(0.01f);
    animator->Update(0.15f);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"Say(ouch)"}));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroHoldsIt) {
    animator->SetBool("isShown", false);
    animator->Update(0.01f);
    log->seen.clear();
    animator->speed = 0;
    Frames(60);
    EXPECT_EQ(log->seen, std::vector<std::string>{});
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
    animator->speed = 2;
    // At speed 2, 0.1 s counts as 0.2 s, half of the 0.4 s clip. The time starts from 0 because
    // the 60 frames at speed 0 added nothing.
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    // Play takes effect without an Update and ignores the conditions: isShown is still false, yet
    // Shown is entered.
    animator->Play("Shown", 0, 0.25f);
    EXPECT_EQ(State(), "Shown");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, ReactivationRestartsTheEntryStateWithDefaultParameters) {
    Frames(2);
    animator->SetBool("isShown", false);
    animator->SetInteger("state", 9);
    Frames(2);
    EXPECT_EQ(State(), "Hidden");
    go->SetActive(false);
    go->SetActive(true);  // as a pool spawn does
    EXPECT_EQ(State(), "Shown");
    EXPECT_TRUE(animator->GetBool("isShown"));
    EXPECT_EQ(animator->GetInteger("state"), 2);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
    // Clearing the log drops the events of the first frames, so the Step(0) below can only come
    // from the restarted entry state.
    log->seen.clear();
    Frames(1);
    EXPECT_EQ(log->seen, std::vector<std::string>{"Step(0)"});
}

TEST_F(AnimatorTest, ABadControllerIsAContentErrorWithItsFile) {
    std::string error;
    Animator* other = GameObject::Create("Other")->AddComponent<Animator>();
    EXPECT_FALSE(other->SetController("test-controllers/broken.json", &error));
    EXPECT_NE(error.find("broken.json: state 'A': transition to unknown state 'Nowhere'"), std::string::npos) << error;
    EXPECT_FALSE(other->SetController("animators/missing.json", &error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    // A refused controller leaves the animator with none at all, not with the part that was read
    // before the error. The calls below must then be harmless.
    EXPECT_FALSE(other->hasController());
    other->SetBool("x", true);  // no controller: nothing happens
    other->Update(1);
    EXPECT_EQ(other->GetCurrentAnimatorStateInfo().name, "");
}
