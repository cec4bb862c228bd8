/*
 * Drives keys, virtual buttons, axes, pointers and timed scripts, and checks what they report
 * frame by frame. Key and button changes, whether set directly or by a script's Apply, become
 * held, down and up states when a frame begins, so the tests set input first, run a frame and then
 * read. Script tests pass the time to Apply by hand; some then run engine frames and others call
 * BeginFrame on Input and VirtualInput directly.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/Pointer.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
// Opens the screen on Return; the screen closes on Return.
class TestOpener : public Component {
    VOVIV_COMPONENT(TestOpener, Component)
public:
    // Must be set before Return is pressed, as Update uses it directly.
    Ref<GameObject> screen;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Return)) screen->SetActive(true);
    }
};
class TestScreen : public Component {
    VOVIV_COMPONENT(TestScreen, Component)
public:
    int closes = 0;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Return)) ++closes;
    }
};

// One key or button as seen in one frame. A first press frame is {true, true, false}, a held one
// {true, false, false}, the release {false, false, true}; the defaulted comparison checks all
// three at once.
struct Edges {
    bool held, down, up;
    bool operator==(const Edges&) const = default;
};
Edges Of(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
Edges OfButton(const char* b) {
    return {VirtualInput::GetButton(b), VirtualInput::GetButtonDown(b), VirtualInput::GetButtonUp(b)};
}
}  // namespace

using InputKeys = EngineTest;

// A short tap in a window: down and up again between two frames.
TEST_F(InputKeys, AKeyOrButtonDownAndUpBetweenTwoFramesIsAPressInTheNext) {
    Frames(1);
    Input::SetKey(KeyCode::DownArrow, true);
    Input::SetKey(KeyCode::DownArrow, false);
    VirtualInput::SetButtonDown("Start");
    VirtualInput::SetButtonUp("Start");
    // Both changes are waiting, so the release is put off by a frame: this one shows the press,
    // the next the release.
    Frames(1);
    EXPECT_EQ(Of(KeyCode::DownArrow), (Edges{true, true, false}));
    EXPECT_EQ(OfButton("Start"), (Edges{true, true, false}));
    Frames(1);
    EXPECT_EQ(Of(KeyCode::DownArrow), (Edges{false, false, true}));
    EXPECT_EQ(OfButton("Start"), (Edges{false, false, true}));
    // A held key told again that it is down is no new press.
    Input::SetKey(KeyCode::Space, true);
    Frames(1);
    Input::SetKey(KeyCode::Space, true);
    Frames(1);
    EXPECT_EQ(Of(KeyCode::Space), (Edges{true, false, false}));
}

// The keyboard's Return and Escape are the virtual "OK" and "Cancel" as well.
TEST_F(InputKeys, ReturnAndEscapeAlsoFeedOkAndCancel) {
    for (auto [key, button] : {std::pair{KeyCode::Return, "OK"}, std::pair{KeyCode::Escape, "Cancel"}}) {
        SCOPED_TRACE(button);
        Input::SetKey(key, true);
        Frames(1);
        EXPECT_EQ(OfButton(button), (Edges{true, true, false}));
        Frames(1);
        EXPECT_EQ(OfButton(button), (Edges{true, false, false}));
        Input::SetKey(key, false);
        Frames(1);
        EXPECT_EQ(OfButton(button), (Edges{false, false, true}));
    }
    // Neither key may spill over into another button.
    EXPECT_FALSE(VirtualInput::GetButton("Start"));
}

TEST_F(InputKeys, KeysGoDownStayHeldAndGoUpOnceEach) {
    Input::SetKey(KeyCode::Space, true);
    Frames(1);
    EXPECT_EQ(Of(KeyCode::Space), (Edges{true, true, false}));
    Frames(1);
    EXPECT_EQ(Of(KeyCode::Space), (Edges{true, false, false}));
    Input::SetKey(KeyCode::Space, false);
    Frames(1);
    EXPECT_EQ(Of(KeyCode::Space), (Edges{false, false, true}));
    Frames(1);
    EXPECT_EQ(Of(KeyCode::Space), (Edges{false, false, false}));

    // A tap needs no release call: the press shows for one frame and the release in the next, with
    // no held frame between.
    Input::TapKey(KeyCode::J);
    Frames(1);
    EXPECT_EQ(Of(KeyCode::J), (Edges{true, true, false}));
    EXPECT_TRUE(Input::anyKeyDown());
    Frames(1);
    EXPECT_EQ(Of(KeyCode::J), (Edges{false, false, true}));

    // Names may be shorter than the enumerator, as Left and 7 are, and an unknown one gives None.
    EXPECT_EQ(KeyFromName("Left"), KeyCode::LeftArrow);
    EXPECT_EQ(KeyFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyFromName("Nope"), KeyCode::None);
    EXPECT_EQ(KeyName(KeyCode::LeftShift), "LeftShift");
}

TEST_F(InputKeys, AxesReadMinusOneZeroOrOneAtOnceFromKeys) {
    using K = KeyCode;
    // Arrows and letters drive the same axes, opposite keys cancel even across the two sets (A
    // with RightArrow gives 0), and a diagonal stays (1, 1) without being shortened.
    struct Case {
        std::initializer_list<K> keys;
        float h, v;
    } cases[] = {
        {{}, 0, 0},
        {{K::LeftArrow}, -1, 0},
        {{K::RightArrow}, 1, 0},
        {{K::A}, -1, 0},
        {{K::D}, 1, 0},
        {{K::LeftArrow, K::RightArrow}, 0, 0},
        {{K::A, K::RightArrow}, 0, 0},
        {{K::UpArrow}, 0, 1},
        {{K::DownArrow}, 0, -1},
        {{K::W}, 0, 1},
        {{K::S}, 0, -1},
        {{K::W, K::S}, 0, 0},
        {{K::D, K::W}, 1, 1},
    };
    for (auto& c : cases) {
        // Keys from the case before would still be held and add to this one.
        Input::Reset();
        for (K k : c.keys) Input::SetKey(k, true);
        Frames(1);
        std::string keys;
        for (K k : c.keys) keys += KeyName(k) + " ";
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.h) << keys;
        EXPECT_EQ(Input::GetAxis("Vertical"), c.v) << keys;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.h) << keys;
    }
    // Without keys the stick speaks; a key wins over it.
    Input::Reset();
    Input::SetStickAxis("Horizontal", 0.4f);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f);
    // The stick is still at 0.4 here, yet the result is -1 and not a sum of both.
    Input::SetKey(KeyCode::LeftArrow, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_EQ(Input::GetAxis("Sideways"), 0);
}

TEST_F(InputKeys, VirtualButtonsHaveTheSameEdges) {
    for (const char* b : {"OK", "Run", "Action", "Start", "Cancel"}) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(VirtualInput::IsButton(b));
        VirtualInput::SetButtonDown(b);
        Frames(1);
        EXPECT_EQ(OfButton(b), (Edges{true, true, false}));
        Frames(1);
        EXPECT_EQ(OfButton(b), (Edges{true, false, false}));
        VirtualInput::SetButtonUp(b);
        Frames(1);
        EXPECT_EQ(OfButton(b), (Edges{false, false, true}));
        // The tap follows straight after the release frame and must count as a new press.
        VirtualInput::TapButton(b);
        Frames(1);
        EXPECT_EQ(OfButton(b), (Edges{true, true, false}));
        Frames(1);
        EXPECT_EQ(OfButton(b), (Edges{false, false, true}));
    }
    EXPECT_FALSE(VirtualInput::IsButton("Jump"));
    VirtualInput::SetButtonDown("Jump");
    Frames(1);
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    // Values are limited to 1 at most, and the new value can be read without a frame in between.
    VirtualInput::SetAxis("Vertical", 3.f);
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 1.f);
}

TEST_F(InputKeys, APressIsNotSeenAgainByTheScreenItOpened) {
    auto* opener = GameObject::Create("Opener")->AddComponent<TestOpener>();
    GameObject* screen = GameObject::Create("Screen");  // steps after the opener
    auto* s = screen->AddComponent<TestScreen>();
    screen->SetActive(false);
    opener->screen = screen;
    Frames(1);
    Input::TapKey(KeyCode::Return);
    // In the first frame the opener activates the screen while Return still counts as down, and
    // the screen's turn comes later in that same frame; it must not count that press. The other
    // frames cover the release and a quiet one.
    Frames(3);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(s->closes, 0);
}

using InputScriptFormat = EngineTest;

TEST_F(InputScriptFormat, EventsApplyWhenTheirTimeComes) {
    const char* text =
        "# a comment line\n"
        "\n"
        "0.5 up Right   # ends the run right\r\n"
        "0   down Right\n"
        "0.25 tap OK\n"
        "0.25 axis Vertical -0.5\n"
        "1 quit\n";
    std::string error;
    auto script = InputScript::Parse(text, "walk.input", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 5u);
    // The 0 s line comes first though it stands fourth in the text; the comment and the blank line
    // count as lines.
    EXPECT_EQ(script->events().front().line, 4) << "sorted by time, lines kept";

    // Apply only feeds the input; the two BeginFrame calls make it readable. At 0.1 s just the
    // line for 0 s is due.
    EXPECT_FALSE(script->Apply(0.1));
    Input::BeginFrame();
    VirtualInput::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_FALSE(VirtualInput::GetButton("OK"));
    // Both 0.25 s events fall due in one call, and the axis can be read through Input as well as
    // VirtualInput.
    EXPECT_FALSE(script->Apply(0.3));
    Input::BeginFrame();
    VirtualInput::BeginFrame();
    EXPECT_TRUE(VirtualInput::GetButtonDown("OK"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), -0.5f);
    EXPECT_FALSE(script->Apply(0.6));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    EXPECT_FALSE(script->finished());
    // Apply reports true when it reaches quit, which is also the last event, so the script is
    // finished.
    EXPECT_TRUE(script->Apply(1.0));
    EXPECT_TRUE(script->finished());
}

namespace {
// Hears the application going to the background and coming back.
class TestPauseListener : public Component {
    VOVIV_COMPONENT(TestPauseListener, Component)
public:
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};
}  // namespace

TEST_F(InputScriptFormat, PauseAndResumeOfTheApplicationReachActiveComponentsOncePerChange) {
    auto* on = GameObject::Create("On")->AddComponent<TestPauseListener>();
    auto* off = GameObject::Create("Off")->AddComponent<TestPauseListener>();
    off->SetEnabled(false);
    std::string error;
    auto script = InputScript::Parse("1 pause-app\n1.5 pause-app\n2 resume-app\n", "app.input", &error);
    ASSERT_TRUE(script) << error;
    // No frame runs in this test, so the callbacks must come from within Apply itself.
    script->Apply(0.5);
    EXPECT_TRUE(on->heard.empty());
    script->Apply(1.6);
    EXPECT_EQ(on->heard, std::vector<bool>{true}) << "a second pause is no change";
    EXPECT_TRUE(Engine::Get().ApplicationPaused());
    script->Apply(2);
    EXPECT_EQ(on->heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(off->heard.empty()) << "a disabled component hears nothing";
    EXPECT_FALSE(InputScript::Parse("1 pause-app now\n", "app.input", &error));
    EXPECT_EQ(error, "app.input:1: pause-app takes no argument");
}

TEST_F(InputScriptFormat, AClickPressesTheMouseForOneFrameAtAPointFromTheTopLeft) {
    // Script points count from the top and Pointer's from the bottom, so the height is needed: 20
    // becomes 720 - 20 = 700.
    Camera::SetPixelSize(1280, 720);
    Pointer::Reset();
    std::string error;
    auto script = InputScript::Parse("0.5 click 100 20\n", "click.input", &error);
    ASSERT_TRUE(script) << error;
    script->Apply(0.4);
    Frames(1);
    EXPECT_FALSE(Pointer::GetMouseButton());
    script->Apply(0.5);
    Frames(1);
    EXPECT_TRUE(Pointer::GetMouseButtonDown());
    EXPECT_EQ(Pointer::mousePosition(), (Vector2{100, 700}));
    // No release is written in the script; the click lets go by itself on the following frame.
    script->Apply(0.52);
    Frames(1);
    EXPECT_TRUE(Pointer::GetMouseButtonUp());
    EXPECT_FALSE(Pointer::GetMouseButton());
    Pointer::Reset();
}

// Two fingers at once, each by its id: pressed, dragged and lifted where it is, with the
// points read from the top left; a scene anchor lifts a finger still down.
TEST_F(InputScriptFormat, FingersArePressedDraggedAndReleasedByTheirIds) {
    Camera::SetPixelSize(1280, 720);
    Pointer::Reset();
    std::string error;
    // Heights flip as for a click: 600 becomes 120 and 650 becomes 70. Finger 0 is never released
    // in the first part, yet the second may press it again, because the check for a finger already
    // down starts anew with each part.
    auto script = InputScript::Parse(
        "0.1 press 0 100 600\n0.2 press 1 1200 650\n0.3 drag 0 150 600\n0.4 release 1\n"
        "scene SceneB\n0.5 press 0 10 10\n# twice down is malformed only within one part\n",
        "fingers.input", &error);
    ASSERT_TRUE(script) << error;
    auto at = [](int id) { return Pointer::Find(id); };
    script->Apply(0.1);
    Frames(1);
    ASSERT_TRUE(at(0));
    EXPECT_EQ(at(0)->phase, PointerPhase::Began);
    EXPECT_EQ(at(0)->position, (Vector2{100, 120}));
    EXPECT_FALSE(at(1));
    script->Apply(0.2);
    Frames(1);
    ASSERT_TRUE(at(1));
    EXPECT_EQ(at(0)->phase, PointerPhase::Stationary);
    EXPECT_EQ(at(1)->phase, PointerPhase::Began);
    EXPECT_EQ(Pointer::touchCount(), 2);
    script->Apply(0.3);
    Frames(1);
    EXPECT_EQ(at(0)->phase, PointerPhase::Moved);
    EXPECT_EQ(at(0)->delta, (Vector2{50, 0}));
    script->Apply(0.4);
    Frames(1);
    EXPECT_EQ(at(1)->phase, PointerPhase::Ended);
    // A release names no point, so the finger ends at its last one.
    EXPECT_EQ(at(1)->position, (Vector2{1200, 70}));
    EXPECT_TRUE(at(0)->pressed);
    // The part starts at 1 s and lifts finger 0 at its dragged place, (150, 120); its own press is
    // due only at 1 + 0.5 = 1.5 s.
    script->SceneLoaded("SceneB", 1.0);
    script->Apply(1.0);
    Frames(1);
    ASSERT_TRUE(at(0));
    EXPECT_EQ(at(0)->phase, PointerPhase::Ended);
    EXPECT_EQ(at(0)->position, (Vector2{150, 120}));
    Frames(1);
    EXPECT_EQ(Pointer::touchCount(), 0);
    script->Apply(1.5);
    Frames(1);
    ASSERT_TRUE(at(0));
    EXPECT_EQ(at(0)->phase, PointerPhase::Began);
    Pointer::Reset();
}

TEST_F(InputScriptFormat, AMalformedLineNamesTheFileAndTheLine) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"soon down Left", "time"},
        {"-1 down Left", "time"},
        {"nan down Left", "time"},
        {"1.0", "verb"},
        {"1.0 push Left", "unknown verb 'push'"},
        {"1.0 press 0 10", "finger id and a point"},
        {"1.0 press 10 5 5", "from 0 to 9"},
        {"1.0 press 1.5 5 5", "from 0 to 9"},
        {"1.0 press 0 -5 5", "pixels of 0 or more"},
        {"1.0 release", "finger id"},
        {"1.0 drag 2 5 5", "drag of finger 2, which is not down"},
        {"1.0 release 3", "release of finger 3, which is not down"},
        {"1.0 down", "key"},
        {"1.0 down Left Right", "key"},
        {"1.0 down Jump", "unknown key or button 'Jump'"},
        {"1.0 axis Sideways 1", "unknown axis 'Sideways'"},
        {"1.0 axis Horizontal 2", "-1 to 1"},
        {"1.0 axis Horizontal", "axis"},
        {"1.0 quit now", "quit"},
        {"1.0 click 10", "screen point"},
        {"1.0 click -5 10", "pixels of 0 or more"},
        {"1.0 click ten 10", "pixels of 0 or more"},
        {"scene", "scene expects one scene name"},
        {"scene SceneA SceneB", "scene expects one scene name"},
    };
    for (auto& c : cases) {
        std::string error;
        // The bad line stands third, after a good event and a comment, so a count that skipped
        // comments would report 2.
        std::string text = std::string("0 down Left\n# fine so far\n") + c.line + "\n1 up Left\n";
        EXPECT_FALSE(InputScript::Parse(text, "bad.input", &error)) << c.line;
        EXPECT_EQ(error.rfind("bad.input:3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/run.input", &error));
    EXPECT_NE(error.find("/nonexistent/run.input"), std::string::npos);
}

// Parts anchored to a scene count their times from its load, in order: a load of a later part's
// scene does not start it early, and a part's start drops what the part before still had to do
// and lets go of what it held.
TEST_F(InputScriptFormat, AnAnchoredPartCountsFromItsScenesLoad) {
    // Three parts: the lines before the first scene count from the script's start, the others from
    // their scene's load. The first part's tap and quit are lost, since Level loads at 0.55 s,
    // before either is due.
    const char* text =
        "0.5 down Right\n"
        "0.6 tap J\n"
        "9 quit\n"
        "scene Level   # the level\n"
        "0.2 down Left\n"
        "scene Map\n"
        "0.1 tap OK\n";
    std::string error;
    auto script = InputScript::Parse(text, "long.input", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->anchors().size(), 2u);
    EXPECT_EQ(script->anchors()[0].scene, "Level");
    EXPECT_EQ(script->anchors()[0].line, 4);

    // Plays one frame at a chosen time without the engine, so the test can jump from 0.75 to 5 s;
    // it hands on whether quit was reached.
    auto frame = [&](double now) {
        const bool quit = script->Apply(now);
        Input::BeginFrame();
        VirtualInput::BeginFrame();
        return quit;
    };
    frame(0.5);
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    // Map may not overtake Level, and this early load is not remembered either: its part waits
    // until Map loads again at 7 s.
    script->SceneLoaded("Map", 0.55);  // not yet its turn
    script->SceneLoaded("Level", 0.55);
    EXPECT_FALSE(frame(0.6)) << "the first part's tap and quit are dropped";
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow)) << "let go at the part's first frame";
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::J));
    // Level loaded at 0.55 s, so its 0.2 s event is due at 0.75 s, and 0.74 s is just too early.
    frame(0.74);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    frame(0.75);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow)) << "0.2 s after the level loaded";
    frame(5);
    EXPECT_FALSE(VirtualInput::GetButton("OK")) << "the map's part waits for the map";
    script->SceneLoaded("Level", 6);  // a reload of a part already started changes nothing
    script->SceneLoaded("Map", 7);
    // The first frame of the map's part lets go of Left, which Level held with no up line; its tap
    // follows at 7 + 0.1 = 7.1 s.
    frame(7.05);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(VirtualInput::GetButton("OK"));
    frame(7.1);
    EXPECT_TRUE(VirtualInput::GetButtonDown("OK"));
    EXPECT_TRUE(script->finished());
}
