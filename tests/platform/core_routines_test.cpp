/*
 * Tests how component routines start, wait, stop and fail, along with delayed calls made by name.
 * TestRunner supplies small routines whose steps append "what@frame" to a log, and a test starts
 * some of them, steps the engine with Frames and compares the log with an expected list. The
 * stamps are exact, so they rely on the frame count beginning at 0 in each test and on the order
 * in which routines were started.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
class TestRunner : public Component {
    VOVIV_COMPONENT(TestRunner, Component)
public:
    std::vector<std::string> log;
    // Handle that SelfStopByHandleCo stops itself with. StartCoroutine returns it only after the
    // body has reached its first wait, so the routine must not read it earlier.
    Coroutine self;
    int restarts = 0, others = 0;

    static void DeclareMessages(MessageBinder<TestRunner>& m) {
        // Methods that StartCoroutine and Invoke can find by name. A name passed along with a
        // ready routine, such as "Self" or "A", is only a label for stopping and counting and
        // needs no entry.
        m.Routine("PlayCo", &TestRunner::PlayCo);
        m("Restart", &TestRunner::Restart)("Other", &TestRunner::Other);
    }
    void Restart() {
        ++restarts;
        Note("Restart");
    }
    void Other() { ++others; }

    // "what@frame"
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

    // Logs n numbered steps, one per frame, then the end mark a frame after the last: "s" with n =
    // 2 started in frame 0 gives s0@0, s1@1, s-end@2. The tag is taken by value because the
    // coroutine keeps its parameters across waits, where a reference to a temporary would dangle.
    Routine StepsCo(std::string tag, int n) {
        for (int i = 0; i < n; ++i) {
            Note(tag + std::to_string(i));
            co_await NextFrame{};
        }
        Note(tag + "-end");
    }
    Routine PlayCo() { return StepsCo("play", 3); }
    Routine SecondsCo(float s) {
        co_await WaitForSeconds{s};
        Note("seconds");
    }
    Routine RealCo(float s) {
        co_await WaitForSecondsRealtime{s};
        Note("real");
    }
    Routine FixedCo(int n) {
        co_await WaitForFixedUpdate{n};
        // Adds the physics step number and whether the routine resumed inside a step, so n = 1
        // gives "fixed1in".
        Note("fixed" + std::to_string(Engine::Get().StepCount()) + (Time::inFixedTimeStep() ? "in" : "out"));
    }
    // Takes a pointer so that the condition sees later changes made by the test; the flag must
    // outlive the routine.
    Routine UntilCo(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        Note("until");
    }
    Routine WhileCo(const bool* flag) {
        co_await WaitWhile{[flag] { return *flag; }};
        Note("while");
    }
    Routine AwaitCo(Coroutine other) {
        co_await other;
        Note("awaited");
    }
    Routine ChildCo(int frames) {
        Note("child");
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        Note("child-end");
    }
    Routine ParentCo(int childFrames) {
        Note("parent");
        co_await ChildCo(childFrames);
        Note("parent-end");
    }
    // The stop comes before the first wait, while StartCoroutine is still running, so the name
    // must already be registered when the body begins.
    Routine SelfStopByNameCo() {
        Note("a");
        StopCoroutine("Self");
        Note("b");
        co_await NextFrame{};
        Note("never");
    }
    Routine SelfStopByHandleCo() {
        co_await NextFrame{};
        StopCoroutine(self);
        co_await NextFrame{};
        Note("never");
    }
    Routine StopAllCo() {
        co_await NextFrame{};
        StopAllCoroutines();
        gameObject()->SetActive(false);
        co_await NextFrame{};
        Note("never");
    }
    // Stops the routine that is awaiting it, either during that routine's own start or a frame
    // later. "killer-end" shows that the awaited routine outlives the one that started it.
    Routine KillerCo(bool atOnce) {
        if (!atOnce) co_await NextFrame{};
        StopCoroutine("Starter");
        Note("killer");
        co_await NextFrame{};
        Note("killer-end");
    }
    Routine StarterCo(bool atOnce) {
        Note("starter");
        co_await KillerCo(atOnce);
        Note("never");
    }
    // The co_await makes this a coroutine even when atOnce skips it, so the exception arises
    // inside the routine and not in a plain call. The thrown int covers what a catch of
    // std::exception would miss.
    Routine ThrowCo(bool atOnce, bool nonStandard) {
        if (!atOnce) co_await NextFrame{};
        if (nonStandard) throw 7;
        throw std::runtime_error("routine failed");
    }
};

class TestTicker : public Component {
    VOVIV_COMPONENT(TestTicker, Component)
public:
    int updates = 0;
    void Update() override { ++updates; }
};
}  // namespace

class CoreRoutines : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Runner");
        r = go->AddComponent<TestRunner>();
    }
    GameObject* go = nullptr;
    TestRunner* r = nullptr;
    using Log = std::vector<std::string>;
};

TEST_F(CoreRoutines, RunsAtOnceUpToTheFirstWait) {
    Coroutine c = r->StartCoroutine("Steps", r->StepsCo("s", 2));
    EXPECT_EQ(r->log, Log{"s0@0"}) << "before StartCoroutine returned";
    EXPECT_TRUE(c.IsRunning());
    Frames(3);
    EXPECT_EQ(r->log, (Log{"s0@0", "s1@1", "s-end@2"}));
    EXPECT_FALSE(c.IsRunning());

    r->log.clear();
    r->StartCoroutine("PlayCo");  // by name from the class's table
    EXPECT_EQ(r->log, Log{"play0@3"});
    EXPECT_EQ(r->RunningCoroutines("PlayCo"), 1u);
    r->StopCoroutine("PlayCo");
    Frames(2);
    EXPECT_EQ(r->log, Log{"play0@3"});
}

TEST_F(CoreRoutines, StopByNameReachesEveryCopyStartedByThatNameOnly) {
    r->StartCoroutine("A", r->StepsCo("a", 9));
    r->StartCoroutine("A", r->StepsCo("b", 9));
    r->StartCoroutine("B", r->StepsCo("c", 9));
    r->StartCoroutine(r->StepsCo("d", 9));
    Coroutine e = r->StartCoroutine(r->StepsCo("e", 9));
    EXPECT_EQ(r->RunningCoroutines("A"), 2u);
    r->StopCoroutine("A");
    r->StopCoroutine(e);
    EXPECT_EQ(r->RunningCoroutines("A"), 0u);
    EXPECT_FALSE(e.IsRunning());
    r->log.clear();
    Frames(1);
    EXPECT_EQ(r->log, (Log{"c1@1", "d1@1"}));
    r->StopAllCoroutines();
    Frames(1);
    EXPECT_EQ(r->log, (Log{"c1@1", "d1@1"}));
}

TEST_F(CoreRoutines, ARoutineMayStopItselfOrTheRoutineThatStartedIt) {
    r->StartCoroutine("Self", r->SelfStopByNameCo());
    r->self = r->StartCoroutine(r->SelfStopByHandleCo());
    Frames(3);
    EXPECT_EQ(r->log, (Log{"a@0", "b@0"})) << "it runs on to its next wait, then ends";

    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "while starting" : "a frame later");
        r->log.clear();
        r->StartCoroutine("Starter", r->StarterCo(atOnce));
        Frames(3);
        // Three frames have passed since the start, so f is the starting frame: 3 in the first
        // pass, 6 in the second. The killer therefore logs at 3 and then at 7.
        int64_t f = Time::frameCount() - 3;
        int64_t k = atOnce ? f : f + 1;
        EXPECT_EQ(r->log, (Log{"starter@" + std::to_string(f), "killer@" + std::to_string(k),
                               "killer-end@" + std::to_string(k + 1)}));
        EXPECT_EQ(r->RunningCoroutines("Starter"), 0u);
    }

    // Stopping everything and switching its own object off from inside a routine.
    r->StartCoroutine(r->StepsCo("x", 9));
    r->StartCoroutine(r->StopAllCo());
    Frames(2);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(CoreRoutines, EveryWaitKindResumesWhenItShould) {
    Time::SetFixedDeltaTime(0.02f);
    bool until = false, whileOn = true;
    r->StartCoroutine(r->SecondsCo(0.3f));
    r->StartCoroutine(r->SecondsCo(0.f));
    r->StartCoroutine(r->RealCo(0.2f));
    r->StartCoroutine(r->FixedCo(1));
    r->StartCoroutine(r->FixedCo(7));
    r->StartCoroutine(r->UntilCo(&until));
    r->StartCoroutine(r->WhileCo(&whileOn));
    Coroutine steps = r->StartCoroutine(r->StepsCo("s", 2));
    r->StartCoroutine(r->AwaitCo(steps));
    r->StartCoroutine(r->ParentCo(1));
    r->log.clear();
    Frames(1, 0.1);  // 5 physics steps of 0.02 s
    // Physics waits resume before the others, which follow in starting order. The 0 s wait takes
    // one frame, and a child's end lets its parent go on in the same frame.
    EXPECT_EQ(r->log, (Log{"fixed1in@1", "seconds@1", "s1@1", "child-end@1", "parent-end@1"}));
    r->log.clear();
    Frames(1, 0.1);
    // Step 7 is the second step of this frame (5 + 2), and two frames of 0.1 s complete the 0.2 s
    // real wait.
    EXPECT_EQ(r->log, (Log{"fixed7in@2", "real@2", "s-end@2", "awaited@2"}));
    r->log.clear();
    Frames(1, 0.1);
    until = true;
    whileOn = false;
    EXPECT_EQ(r->log, (Log{"seconds@3"}));
    r->log.clear();
    Frames(1, 0.1);
    EXPECT_EQ(r->log, (Log{"until@4", "while@4"}));
}

TEST_F(CoreRoutines, TimeScaleZeroHoldsScaledWaitsAndPhysicsWaitsButNotRealOnes) {
    r->StartCoroutine(r->SecondsCo(0.f));
    r->StartCoroutine(r->SecondsCo(0.1f));
    r->StartCoroutine(r->RealCo(0.25f));
    r->StartCoroutine(r->FixedCo(1));
    Time::SetTimeScale(0);
    Frames(1, 0.1);
    EXPECT_EQ(r->log, Log{"seconds@1"}) << "a 0 s wait still yields one frame, then goes on";
    Frames(9, 0.1);
    // Real time still advances 0.1 s a frame, so the 0.25 s wait is over in frame 3.
    EXPECT_EQ(r->log, (Log{"seconds@1", "real@3"}));
    Time::SetTimeScale(1);
    Frames(1, 0.1);
    // The step number is only 1 in frame 11, which shows that no physics step ran in the ten held
    // frames.
    EXPECT_EQ(r->log, (Log{"seconds@1", "real@3", "fixed1in@11", "seconds@11"}));
}

TEST_F(CoreRoutines, RefusedOnAnInactiveObjectAndEndedBySwitchingItOff) {
    GameObject* off = GameObject::Create("Sleeper");
    auto* s = off->AddComponent<TestRunner>();
    off->SetActive(false);
    // StepsCo only builds the routine; its body does not run until a start is accepted, hence the
    // empty log below.
    EXPECT_FALSE(s->StartCoroutine(s->StepsCo("z", 3)));
    EXPECT_FALSE(s->StartCoroutine("PlayCo"));
    EXPECT_TRUE(s->log.empty());
    EXPECT_TRUE(Logged("Sleeper"));
    EXPECT_TRUE(Logged("inactive"));

    r->StartCoroutine("Steps", r->StepsCo("s", 9));
    r->StartCoroutine(r->SecondsCo(0.1f));
    r->Invoke("Restart", 0.1f);
    r->InvokeRepeating("Other", 0.f, 0.05f);
    Frames(1);
    // The object is active again for the later frames, so the silence there proves that routines
    // and calls were ended and not just paused.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(r->IsInvoking());
    r->log.clear();
    Frames(20);
    EXPECT_TRUE(r->log.empty());
    EXPECT_EQ(r->restarts, 0);
    EXPECT_EQ(Routines::Count(), 0u);

    // Destroying the component ends them too.
    r->StartCoroutine(r->StepsCo("t", 9));
    r->Invoke("Restart", 0.05f);
    Destroy(r);
    Frames(10);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(CoreRoutines, DelayedCallsRunOnScaledTimeAndCancelByName) {
    r->Invoke("Restart", 0.5f);
    r->Invoke("Other", 0.5f);
    EXPECT_TRUE(r->IsInvoking("Restart"));
    // 0.4 s of scaled time passes here, none in the next five frames, and the last 0.1 s in frame
    // 10.
    Frames(4, 0.1);
    EXPECT_EQ(r->restarts, 0);
    Time::SetTimeScale(0);
    Frames(5, 0.1);
    EXPECT_EQ(r->restarts, 0) << "held while the time scale is 0";
    Time::SetTimeScale(1);
    Frames(1, 0.1);
    EXPECT_EQ(r->log, Log{"Restart@10"});
    EXPECT_EQ(r->others, 1);

    r->Invoke("Restart", 0.2f);
    r->Invoke("Other", 0.2f);
    r->CancelInvoke("Restart");
    EXPECT_FALSE(r->IsInvoking("Restart"));
    EXPECT_TRUE(r->IsInvoking("Other"));
    Frames(3, 0.1);
    EXPECT_EQ(r->restarts, 1);
    EXPECT_EQ(r->others, 2);

    r->Invoke("NoSuchMethod", 0.f);
    Frames(1);
    EXPECT_TRUE(Logged("NoSuchMethod"));
}

TEST_F(CoreRoutines, AnExceptionInARoutineIsLoggedAndTheFrameGoesOn) {
    auto* ticker = go->AddComponent<TestTicker>();
    // Covers a throw inside StartCoroutine and one in a later frame, each with a standard and a
    // non-standard exception; every one of the four must leave one error line naming the object.
    for (bool atOnce : {true, false})
        for (bool nonStandard : {false, true}) r->StartCoroutine(r->ThrowCo(atOnce, nonStandard));
    r->StartCoroutine(r->StepsCo("s", 3));
    Frames(4);
    EXPECT_EQ(ticker->updates, 4);
    EXPECT_EQ(r->log.back(), "s-end@3");
    int lines = 0;
    for (auto& l : logs)
        if (l.level == LogLevel::Error && l.line.find("Runner") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 4);
}
