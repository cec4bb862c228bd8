/*
 * Drives key presses, stick values and pause calls through the input and game managers, then
 * checks what reaches the player, which screens show and how fast time runs. The fixture builds a
 * small scene around a character that records its inputs as short strings such as "h1" or "jump";
 * a test takes the recorded list after some frames and compares it in order. Game state, held keys
 * and the time scale carry over between steps of a test, so the order of steps and table rows
 * matters. Tests add the parts they need, such as a level manager, a cut-scene or a map.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVControllerManager.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVInputManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/QAVMapInputManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/store/Files.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/SceneMap.hpp"
#include "screens/SceneMapStage.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenDead.hpp"
#include "screens/ScreenPause.hpp"
#include "state/QAVDataManager.hpp"
#include "story/CutScene.hpp"
#include "story/Dialogue.hpp"
#include "story/QAVCutSceneManager.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// A character that writes down every input it is given.
class RecordingCharacter : public CharacterBehaviour {
    VOVIV_COMPONENT(RecordingCharacter, CharacterBehaviour)
public:
    std::vector<std::string> calls;
    void SetHorizontalMove(float v) override {
        // Recorded first and then passed on, so the base class still keeps its own movement state.
        // The jump and run inputs below are only recorded.
        calls.push_back("h" + Num(v));
        CharacterBehaviour::SetHorizontalMove(v);
    }
    void SetVerticalMove(float v) override {
        calls.push_back("v" + Num(v));
        CharacterBehaviour::SetVerticalMove(v);
    }
    void JumpStart() override { calls.push_back("jump"); }
    void JumpStop() override { calls.push_back("jumpstop"); }
    void RunStart() override { calls.push_back("run"); }
    void RunStop() override { calls.push_back("runstop"); }
    // Returns the list and leaves it empty, so each check sees only the inputs since the last
    // Take. Calling it without using the result discards them.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

private:
    static std::string Num(float v) {
        // A stream prints the shortest form, 1 as "1" and -0.5 as "-0.5", which gives entries like
        // "h1" and "h-0.5".
        std::ostringstream o;
        o << v;
        return o.str();
    }
};

using Calls = std::vector<std::string>;

// A map node the boy stands on.
class FocusedStage : public SceneMapStage {
    VOVIV_COMPONENT(FocusedStage, SceneMapStage)
public:
    // Sets the protected flag directly, so no character has to walk onto the node.
    void Focus(bool on) { _isFocused = on; }
};

// A level-like scene: a recording player, the game manager, the in-level screens and the
// keyboard input manager.
class PauseInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Folders::SetPersistentData(dir.path());
        GameObject* p = GameObject::Create("Player");
        p->tag = "Player";
        player = p->AddComponent<RecordingCharacter>();
        player->SetEnabled(false);  // it does not move; only its inputs matter
        gm = QAVGameManager::InstanceQAV();
        gm->Player = player;

        // Must exist before the calls to Screen, which put each screen under this object.
        gui = GameObject::Create("GUI")->AddComponent<QAVGUIManager>();
        gui->screenPause = Screen<ScreenPause>("ScreenPause");
        gui->screenData = Screen<ScreenData>("ScreenData");
        gui->screenDead = Screen<ScreenDead>("ScreenDead");
        Frames(1);
    }
    void TearDown() override {
        // The time scale is global and a test may end while paused, at 0; without this the next
        // test would start with time standing still.
        Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    // Makes a screen under the GUI object and hides it, so each test starts with no screen shown.
    template <class T>
    T* Screen(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&gui->transform(), false);
        T* s = go->AddComponent<T>();
        s->Hide();
        return s;
    }
    QAVInputManager* KeyboardInput() {
        auto* input = GameObject::Create("QAVInputManager")->AddComponent<QAVInputManager>();
        // Lets the manager start, then drops whatever it sent to the player in that frame, so
        // tests begin with an empty list.
        Frames(1);
        player->Take();
        return input;
    }
    // A level manager that reports only what the test sets (its start is not run).
    QAVLevelManager* LevelManager() {
        GameObject* go = GameObject::Create("LevelManagers");
        auto* lm = go->AddComponent<QAVLevelManager>();
        // Disabled before any frame runs, which is what keeps its start from running.
        lm->SetEnabled(false);
        return lm;
    }
    // A press of one frame and the frame of its release.
    void Tap(KeyCode key) {
        Input::TapKey(key);
        Frames(2);
    }
    // Everything a pause may change, compared as a whole so that a step cannot alter one part
    // unnoticed.
    struct State {
        bool paused;
        float timeScale;
        QAVGameManager::PauseType type;
        bool pauseShown, dataShown;
    };
    void ExpectState(const State& s, const std::string& where) {
        EXPECT_EQ(gm->Paused, s.paused) << where;
        EXPECT_EQ(Time::timeScale(), s.timeScale) << where;
        EXPECT_EQ(gm->pauseType, s.type) << where;
        EXPECT_EQ(gui->screenPause->isShown(), s.pauseShown) << where;
        EXPECT_EQ(gui->screenData->isShown(), s.dataShown) << where;
    }
    int TraceCount(const std::string& event) const {
        int n = 0;
        // The search text includes both quotes around the name, so counting "pause" does not also
        // count "unpause".
        for (const std::string& t : traces)
            if (t.find("\"event\":\"" + event + "\"") != std::string::npos) ++n;
        return n;
    }

    TempDir dir;
    RecordingCharacter* player = nullptr;
    QAVGameManager* gm = nullptr;
    QAVGUIManager* gui = nullptr;
};

using Kind = QAVGameManager::PauseType;

TEST_F(PauseInputTest, PauseKindsToggleAndSwitchScreens) {
    // The rows build on each other: each call starts from the state the row before it left,
    // including the flags that some rows switch off for good.
    struct Step {
        const char* what;
        std::function<void(QAVGameManager*)> call;
        State expected;
    } steps[] = {
        {"pause", [](QAVGameManager* g) { g->Pause(Kind::Pause); }, {true, 0, Kind::Pause, true, false}},
        {"pause again resumes", [](QAVGameManager* g) { g->Pause(Kind::Pause); }, {false, 1, Kind::Pause, false, false}},
        {"pause()", [](QAVGameManager* g) { g->Pause(); }, {true, 0, Kind::Pause, true, false}},
        {"journal while paused", [](QAVGameManager* g) { g->Pause(Kind::Data); }, {true, 0, Kind::Data, false, true}},
        {"back to the pause screen", [](QAVGameManager* g) { g->Pause(Kind::Pause); }, {true, 0, Kind::Pause, true, false}},
        {"journal", [](QAVGameManager* g) { g->Pause(Kind::Data); }, {true, 0, Kind::Data, false, true}},
        {"journal again resumes", [](QAVGameManager* g) { g->Pause(Kind::Data); }, {false, 1, Kind::Data, false, false}},
        {"world map: no pause screen",
         [](QAVGameManager* g) {
             // Refused from here on. The expected kind stays Data from the earlier row, because a
             // refused pause leaves the last kind alone.
             g->canBePaused = false;
             g->Pause(Kind::Pause);
         },
         {false, 1, Kind::Data, false, false}},
        {"world map: the journal opens", [](QAVGameManager* g) { g->Pause(Kind::Data); }, {true, 0, Kind::Data, false, true}},
        {"resume", [](QAVGameManager* g) { g->UnPause(); }, {false, 1, Kind::Data, false, false}},
        {"no journal either",
         [](QAVGameManager* g) {
             // With both flags off nothing opens any more, and time keeps running at 1.
             g->canViewData = false;
             g->Pause(Kind::Data);
         },
         {false, 1, Kind::Data, false, false}},
        {"resume when not paused", [](QAVGameManager* g) { g->UnPause(); }, {false, 1, Kind::Data, false, false}},
    };
    for (const Step& s : steps) {
        s.call(gm);
        ExpectState(s.expected, s.what);
    }
    // The six are: pause, pause(), the journal while paused, back to the pause screen, the
    // journal, and the journal on the world map. Refused calls leave no trace.
    EXPECT_EQ(TraceCount("pause"), 6);    // every opening and every switch
    // The two toggles that close a screen and the one UnPause while paused; resuming when not
    // paused adds nothing.
    EXPECT_EQ(TraceCount("unpause"), 3);  // only real resumes
}

TEST_F(PauseInputTest, PauseIsRefusedDuringATransitionAndResumesAtFullSpeed) {
    QAVLevelManager* lm = LevelManager();
    // Only the level manager's flag blocks the pause here; both of the game manager's own flags
    // are still on.
    lm->isLevelTransition = true;
    gm->Pause(Kind::Pause);
    gm->Pause(Kind::Data);
    EXPECT_FALSE(gm->Paused);
    lm->isLevelTransition = false;

    // A death's half speed, then a pause and a resume: full speed, the step lengths untouched.
    const float step = Time::fixedDeltaTime(), largest = Time::maximumDeltaTime();
    // Resuming goes to 1 and not back to the scale before the pause, so the half speed is gone
    // afterwards.
    gm->SetTimeScale(0.5f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    gm->Pause();
    EXPECT_EQ(Time::timeScale(), 0.f);
    gm->UnPause();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(Time::fixedDeltaTime(), step);
    EXPECT_EQ(Time::maximumDeltaTime(), largest);
}

TEST_F(PauseInputTest, FreezingStopsTheRunnerAtOnceUntilReleased) {
    KeyboardInput();
    Input::SetKey(KeyCode::RightArrow, true);
    Frames(2);
    // A held direction is sent again every frame. No vertical value appears, since that direction
    // was never pressed.
    EXPECT_EQ(player->Take(), (Calls{"h1", "h1"}));

    gm->FreezeCharacter();
    // Both zeros are sent inside FreezeCharacter itself, with no frame in between, so the runner
    // cannot coast on its last input.
    EXPECT_EQ(player->Take(), (Calls{"h0", "v0"}));
    EXPECT_FALSE(gm->CanMove);
    Tap(KeyCode::J);
    Frames(2);
    // The right arrow is still held and J was tapped, yet a frozen player gets nothing, not even
    // zeros.
    EXPECT_EQ(player->Take(), Calls{});

    gm->FreezeCharacter(true);
    EXPECT_TRUE(gm->isStaticFloating);
    // Discards what the second freeze sent, so the last check sees only what follows the release.
    player->Take();
    gm->UnFreezeCharacter();
    EXPECT_TRUE(gm->CanMove);
    EXPECT_FALSE(gm->isStaticFloating);
    Frames(1);
    // The key was held all along, so movement resumes on the next frame without a new press.
    EXPECT_EQ(player->Take(), Calls{"h1"});
}

TEST_F(PauseInputTest, ReleasingADirectionSendsOneZero) {
    KeyboardInput();
    Input::SetKey(KeyCode::RightArrow, true);
    Input::SetKey(KeyCode::DownArrow, true);
    Frames(2);
    // Within one frame the horizontal value comes before the vertical one.
    EXPECT_EQ(player->Take(), (Calls{"h1", "v-1", "h1", "v-1"}));
    Input::SetKey(KeyCode::RightArrow, false);
    Frames(3);
    // Three frames: h0 with v-1, then v-1 twice. The zero is sent once, and the other direction
    // goes on undisturbed.
    EXPECT_EQ(player->Take(), (Calls{"h0", "v-1", "v-1", "v-1"}));
    Input::SetKey(KeyCode::DownArrow, false);
    Frames(3);
    EXPECT_EQ(player->Take(), Calls{"v0"});

    // The stick the same way.
    Input::SetStickAxis("Horizontal", -0.5f);
    Frames(1);
    Input::SetStickAxis("Horizontal", 0);
    Frames(3);
    // One frame with the value and three without give just two entries, so the stick also sends a
    // single zero.
    EXPECT_EQ(player->Take(), (Calls{"h-0.5", "h0"}));
}

TEST_F(PauseInputTest, SpacePausesBOpensTheJournalAndPausedKeysAreIgnored) {
    KeyboardInput();
    Tap(KeyCode::Space);
    ExpectState({true, 0, Kind::Pause, true, false}, "space");

    // Held through the paused part, to show that directions are ignored just like taps.
    Input::SetKey(KeyCode::RightArrow, true);
    Tap(KeyCode::J);
    Tap(KeyCode::Space);  // resuming is the pause screen's business
    Tap(KeyCode::B);
    ExpectState({true, 0, Kind::Pause, true, false}, "keys while paused");
    EXPECT_EQ(player->Take(), Calls{});

    gm->UnPause();
    // Released before the next frame; the Take below then clears whatever the resume may have
    // sent.
    Input::SetKey(KeyCode::RightArrow, false);
    Frames(1);
    player->Take();
    Tap(KeyCode::B);
    ExpectState({true, 0, Kind::Data, false, true}, "b");
}

TEST_F(PauseInputTest, PauseKeysRespectTheFlagsTheDeathScreenAndCinematicMode) {
    KeyboardInput();
    QAVLevelManager* lm = nullptr;
    // Makes the level manager and its camera on first use only, so the earlier rows really run
    // without a level manager. Moving a cinematic row to the top would change what the others
    // test.
    auto cinematic = [&](bool on) {
        if (!lm) {
            lm = LevelManager();
            GameObject* c = GameObject::Create("Camera");
            lm->cameraQAV = c->AddComponent<QAVCameraController>();
            lm->cameraQAV->SetEnabled(false);
        }
        lm->cameraQAV->isCinematicMode = on;
    };
    // The two flags are separate: canBePaused stops Space but not B, while canViewData stops B.
    // The death screen and cinematic mode stop both keys, and the last row shows that a level
    // manager alone stops neither.
    struct Case {
        const char* what;
        std::function<void()> setup;
        KeyCode key;
        bool pauses;
    } cases[] = {
        {"space, no level manager", [] {}, KeyCode::Space, true},
        {"b, no level manager", [] {}, KeyCode::B, true},
        {"space, no pause allowed", [&] { gm->canBePaused = false; }, KeyCode::Space, false},
        {"b, no pause allowed", [&] { gm->canBePaused = false; }, KeyCode::B, true},
        {"b, no journal allowed", [&] { gm->canViewData = false; }, KeyCode::B, false},
        {"space, death screen", [&] { gui->screenDead->Show(); }, KeyCode::Space, false},
        {"b, death screen", [&] { gui->screenDead->Show(); }, KeyCode::B, false},
        {"space, cinematic", [&] { cinematic(true); }, KeyCode::Space, false},
        {"b, cinematic", [&] { cinematic(true); }, KeyCode::B, false},
        {"space, level not cinematic", [&] { cinematic(false); }, KeyCode::Space, true},
    };
    for (const Case& k : cases) {
        k.setup();
        Tap(k.key);
        EXPECT_EQ(gm->Paused, k.pauses) << k.what;
        // Undoes whatever the row did, so rows do not affect each other. Calling it when the key
        // was refused changes nothing.
        gm->UnPause();
        gm->canBePaused = gm->canViewData = true;
        gui->screenDead->Hide();
        if (lm) lm->cameraQAV->isCinematicMode = false;
    }
}

TEST_F(PauseInputTest, CutSceneKeysGiveTheNextLineAndSkipWithoutPausing) {
    GameObject::Create("QAVDataManager")->AddComponent<QAVDataManager>()->isLoadData = false;
    auto* dialogue = GameObject::Create("Dialogue")->AddComponent<Dialogue>();
    // Three lines, so moving on by one does not reach the end and the cut-scene is still playing
    // when Space skips it.
    dialogue->dialogues = {{"a", Dialogue::Direction::Left}, {"b", Dialogue::Direction::Right}, {"c"}};
    GameObject* csObject = GameObject::Create("CutScene");
    // Inactive while it is put together, so the dialogue is already set when the cut-scene is
    // activated.
    csObject->SetActive(false);
    auto* cutScene = csObject->AddComponent<CutScene>();
    cutScene->dialogue = dialogue;
    csObject->SetActive(true);
    KeyboardInput();

    QAVCutSceneManager* manager = QAVCutSceneManager::Instance();
    manager->PlayCutScene(cutScene);
    ASSERT_TRUE(manager->isPlaying());
    ASSERT_EQ(dialogue->currentDialogueIndex, 0);
    Frames(30);  // the first line is typed out
    // B would open the journal outside a cut-scene; here it moves the index from 0 to 1 and the
    // game stays unpaused.
    Tap(KeyCode::B);
    EXPECT_EQ(dialogue->currentDialogueIndex, 1);
    EXPECT_FALSE(gm->Paused);
    EXPECT_FALSE(gui->screenData->isShown());

    // Made skippable only now, so the tap of Space that follows is what ends the scene.
    cutScene->SetSkippable(true);
    Tap(KeyCode::Space);
    EXPECT_FALSE(manager->isPlaying());
    EXPECT_FALSE(gm->Paused);
    EXPECT_EQ(Time::timeScale(), 1.f);

    // With the cut-scene over, Space pauses again.
    Tap(KeyCode::Space);
    EXPECT_TRUE(gm->Paused);
}

TEST_F(PauseInputTest, SpaceOnTheMapSelectsTheFocusedNodeInsteadOfPausing) {
    QAVInputManager* input = KeyboardInput();
    input->isMap = true;
    auto* map = GameObject::Create("SceneMap")->AddComponent<SceneMap>();
    auto* special = GameObject::Create("Special")->AddComponent<FocusedStage>();
    map->stageSpecial = special;
    // The focus is set by hand, which leaves the player's Jumping flag as the only difference
    // between the two taps below.
    special->Focus(true);

    player->Jumping = true;  // no selection in the air
    Tap(KeyCode::Space);
    // The log line is the sign that the node was selected; while the player jumps it must be
    // missing, and Space falls through to the normal pause.
    EXPECT_FALSE(Logged("dakai", LogLevel::Info));
    EXPECT_TRUE(gm->Paused);  // the map's own script would have switched the pause off
    // Needed before the second tap, because keys are ignored while paused.
    gm->UnPause();

    player->Jumping = false;
    Tap(KeyCode::Space);
    EXPECT_TRUE(Logged("dakai", LogLevel::Info));  // the special-runs node opens its screen
    EXPECT_FALSE(gm->Paused);
}

TEST_F(PauseInputTest, SpecialActionOnJAndWhetherItBlocksTheJump) {
    QAVInputManager* input = KeyboardInput();
    int actions = 0;
    // The false leaves the default action unblocked, so the first J runs the callback and also
    // makes the player jump.
    input->SetSpecialActionCallback(QAVInputManager_SpecialActionCallback(std::function<void()>([&] { ++actions; })),
                                    false);
    Tap(KeyCode::J);
    Frames(1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(player->Take(), (Calls{"jump", "jumpstop"}));

    // Set directly, with the callback unchanged, so the next tap differs only in whether the jump
    // is blocked.
    input->isBlockingDefaultAction = true;
    Tap(KeyCode::J);
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(player->Take(), Calls{"jumpstop"});  // no jump; the release still ends one

    gm->FreezeCharacter();
    // Drops the zeros sent by the freeze. No Take follows until the end, so the last check also
    // proves that the tap while frozen sent the player nothing.
    player->Take();
    Tap(KeyCode::J);
    EXPECT_EQ(actions, 3);  // a frozen player still triggers the action
    gm->UnFreezeCharacter();

    input->ClearSpecialActionCallback();
    // Clearing the callback also lifts the block; otherwise J would do nothing at all afterwards.
    EXPECT_FALSE(input->isBlockingDefaultAction);
    Tap(KeyCode::J);
    Frames(1);
    EXPECT_EQ(actions, 3);
    EXPECT_EQ(player->Take(), (Calls{"jump", "jumpstop"}));
}

TEST_F(PauseInputTest, VirtualInputVariantSendsEveryValueAndSharesTheInstance) {
    auto* input = GameObject::Create("QAVMapInputManager")->AddComponent<QAVMapInputManager>();
    // The variant registers as the shared input manager, so code that asks for QAVInputManager
    // gets this one.
    EXPECT_EQ(QAVInputManager::Instance(), input);
    Frames(1);
    player->Take();
    VirtualInput::SetAxis("Horizontal", 1);
    VirtualInput::SetButtonDown("Run");
    VirtualInput::SetButtonDown("Action");
    Frames(2);
    VirtualInput::SetAxis("Horizontal", 0);
    VirtualInput::SetButtonUp("Run");
    VirtualInput::SetButtonUp("Action");
    Frames(2);
    // Frame by frame: both axes are sent each time, zeros included, unlike the keyboard manager's
    // single zero. Run repeats while held, whereas jump appears only in the first frame of the
    // press; the releases come once.
    EXPECT_EQ(player->Take(), (Calls{"h1", "v0", "run", "jump", "h1", "v0", "run", "h0", "v0", "runstop", "jumpstop",
                                     "h0", "v0"}));
    gm->Pause(Kind::Pause);
    Frames(2);
    // While paused even the steady zeros stop.
    EXPECT_EQ(player->Take(), Calls{});
}

TEST_F(PauseInputTest, ControllerManagerFollowsTheConnectedPads) {
    auto* controllers = QAVControllerManager::Instance();
    struct Case {
        std::vector<std::string> names;
        QAVControllerManager::InputType expected;
        bool anyName;
    } cases[] = {
        {{}, QAVControllerManager::InputType::Keyboard, false},
        {{"", "Pad"}, QAVControllerManager::InputType::Gamepad, true},
        {{""}, QAVControllerManager::InputType::Keyboard, false},
    };
    // Each row replaces the whole list of names. An empty name does not count as a pad, so {""} is
    // Keyboard, while {"", "Pad"} is Gamepad thanks to its second entry. The last row also checks
    // the way back from Gamepad.
    for (const Case& k : cases) {
        Input::SetJoystickNames(k.names);
        Frames(1);
        EXPECT_EQ(controllers->inputType, k.expected);
        EXPECT_EQ(controllers->isJoystickNames, k.anyName);
        // The stored list is the full one, empty names included.
        EXPECT_EQ(controllers->joystickNames, k.names);
    }
}

}  // namespace
