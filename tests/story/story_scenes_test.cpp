// The interlude scenes as authored: the cinematic scene's skip window and hand-over, the title
// card, the story intro and the lift, the credits and the game's completion.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/core/Camera.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/TextMesh.hpp"
#include "hazards/AnalogClock.hpp"
#include "state/Globals.hpp"
#include "state/ItemData.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "story/CutScene.hpp"
#include "story/SceneCinematic.hpp"
#include "story/SceneCredits.hpp"
#include "story/ScenePreLevel.hpp"
#include "story/ScenePrelevelScreen.hpp"
#include "story/SceneStoryIntro.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

// Plays the interlude scenes in process on simulated time, mostly in steps of a sixtieth of a
// second. A test loads an authored scene or builds one component by hand, steps frames, injects
// keys or clicks, and then reads the trace; a "scene_request" event shows where a scene hands
// over. SetUp gives every test its own folder, English text and a story-mode game, so tests that
// need another mode or stage set it before loading. Traces pile up during a test, so loops that
// count events clear them first. The storyboard test at the end plays nothing and only walks the
// scene files.
class StoryScenes : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    // The folders are redirected before the reloads, so that preferences come from the temporary
    // folder. The globals are reset before InitGame, which would otherwise start from what an
    // earlier test left.
    void SetUp() override {
        EngineTest::SetUp();
        Folders::SetPersistentData(dir.path());
        Folders::SetApplicationData(dir.path());
        PlayerPrefs::Reload();
        Localization::Reload();
        Localization::SetCurrentLanguage("English");
        Globals::ResetForTests();
        Globals::storyModeType = StoryModeType::Normal;
        Globals::InitGame(Globals::GameType::StoryMode, 0, -1);
    }
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(scene, &error)) << error;
    }
    // Adding 0.5 rounds to the nearest frame: 0.1 s becomes 6 frames. A plain cast would lose a
    // frame whenever the division lands just below a whole number.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5), kDt); }
    // Uses up one frame, which tests that keep exact time have to count.
    void Space() {
        Input::TapKey(KeyCode::Space);
        Frames(1, kDt);
    }
    // Returns the events since traces was last cleared, in order. Lines that don't parse to an
    // object are passed over.
    std::vector<Json> Events(const std::string& name) const {
        std::vector<Json> out;
        for (auto& t : traces) {
            Json j = Json::parse(t, nullptr, false);
            if (j.is_object() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
    template <class T>
    T* Find() const {
        return FindObjectOfType<T>();
    }
    TempDir dir;
};

// --- cinematic scenes ---

TEST_F(StoryScenes, TheCinematicSkipsOnASecondPressWithinThreeSeconds) {
    // A press opens a window of three seconds and only a press inside it ends the scene. With 1.0
    // and 4.3 the gap is 3.3 s, so the second press opens a new window; a third at 5.5 comes 1.2 s
    // later and ends it.
    struct Case {
        const char* name;
        std::vector<double> pressesAt;  // seconds after the scene starts, in order
        bool ends;
    } cases[] = {
        {"one press", {1.0}, false},
        {"two presses 2 s apart", {1.0, 3.0}, true},
        {"second press after the window", {1.0, 4.3}, false},
        {"a new window after the old one closed", {1.0, 4.3, 5.5}, true},
        {"the ready moment opens one frame only", {5.2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        traces.clear();
        Load("SceneCinematicDrowning1");
        Frames(1, kDt);
        double t = 0;
        for (double at : c.pressesAt) {
            // The press takes a frame of its own, so the clock goes on from at + kDt. For presses
            // at 1.0 and 3.0 this runs 60 frames, presses, runs 119 frames and presses again.
            RunFor(at - t);
            Space();
            t = at + kDt;
        }
        RunFor(0.1);
        auto* scene = Find<SceneCinematic>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->isEnded, c.ends);
        if (c.ends) {
            int skipped = 0;
            // Adds 1 for each skipped state, so the scene's other cinematic events don't disturb
            // the count.
            for (auto& e : Events("cinematic")) skipped += e.value("state", "") == "skipped";
            EXPECT_EQ(skipped, 1);
            // Gives the closing time to reach the hand-over before the requests are counted.
            RunFor(2.1);
            ASSERT_EQ(Events("scene_request").size(), 1u);
            EXPECT_EQ(Events("scene_request")[0]["next"], "SceneLevel0");
            EXPECT_EQ(Events("scene_request")[0]["loading"], "SceneLoading");
        }
    }
}

TEST_F(StoryScenes, ACinematicThatCompletesWhileASkipWindowIsOpenEndsOnce) {
    Load("SceneCinematicDrowning1");
    // The press comes about 0.3 s before the storyboard's end, so the skip window is still open
    // when the scene ends by itself.
    RunFor(10.3);  // the storyboard completes at 10.6
    Space();
    RunFor(0.5);
    auto* scene = Find<SceneCinematic>();
    EXPECT_TRUE(scene->isEnded);
    // About half a second after the first press and so inside its window, yet the ended scene must
    // not ask for the next one again.
    Space();  // would have been the second press
    RunFor(2.5);
    EXPECT_EQ(Events("scene_request").size(), 1u);
    auto memo = QAVDataManager::Instance()->GetMemo("cinematicdrowning1");
    ASSERT_TRUE(memo);
    EXPECT_TRUE(memo->isUnlocked);
}

TEST_F(StoryScenes, InASpeedRunTheCinematicUnlocksItsMemoAndHandsOverAtOnce) {
    // Replaces the story-mode game from SetUp. It has to come before the load, as the scene hands
    // over in its first frame.
    Globals::InitGame(Globals::GameType::SpeedRunMode, 0, -1);
    Load("SceneCinematicIntro");
    Frames(1, kDt);
    ASSERT_EQ(Events("scene_request").size(), 1u);
    EXPECT_EQ(Events("scene_request")[0]["next"], "SceneStoryIntro");
    EXPECT_TRUE(QAVDataManager::Instance()->GetMemo("cinematicintro")->isUnlocked);
    EXPECT_TRUE(Events("cinematic").empty()) << "the storyboard does not play";
}

TEST_F(StoryScenes, TheHandOverPicksItsLoadingScene) {
    // Only withLoading without withBlankLoading gives the normal loading scene. The other three
    // combinations use the blank one, and only with that is the fader colour passed on.
    struct Case {
        bool withLoading, withBlankLoading;
        const char* loading;
        bool colourHandedOn;
    } cases[] = {
        {true, false, "SceneLoading", false},
        {true, true, "SceneLoadingBlank", true},
        {false, false, "SceneLoadingBlank", true},
        {false, true, "SceneLoadingBlank", true},
    };
    for (const auto& c : cases) {
        traces.clear();
        // White has a red of 1, so a red of 0.2 afterwards can only come from endFaderColor.
        Globals::lastFaderColor = Color::white();
        GameObject* go = GameObject::Create("Cinematic");
        // Kept inactive while the fields are filled, so the component does not start with its
        // defaults.
        go->SetActive(false);
        auto* scene = go->AddComponent<SceneCinematic>();
        scene->nextSceneName = "SceneNext";
        scene->withLoading = c.withLoading;
        scene->withBlankLoading = c.withBlankLoading;
        scene->endFaderColor = Color{0.2f, 0.3f, 0.4f, 1};
        go->SetActive(true);
        // Called directly, so the choice of loading scene is tested without playing a storyboard.
        scene->EndEnd(false);
        ASSERT_EQ(Events("scene_request").size(), 1u);
        EXPECT_EQ(Events("scene_request")[0]["loading"], c.loading);
        EXPECT_EQ(Globals::nextSceneName, "SceneNext");
        // Exact comparison works here because the value is expected to be passed on, not
        // calculated.
        EXPECT_EQ(Globals::lastFaderColor.r == 0.2f, c.colourHandedOn);
        Frames(1, kDt);
    }
}

// --- the title card ---

TEST_F(StoryScenes, TheTitleCardWaitsUntilReadyThenGoesToTheStagesFirstLevel) {
    // ready is the time in seconds from which Space counts. Stage indexes start at 0 and level
    // names at 1, so index 3 leads to SceneLevel4a; index 5 leads to a cinematic and waits
    // longest.
    struct Case {
        int stage;
        double ready;
        const char* next;
        const char* loading;
        bool hand;
    } cases[] = {
        {0, 3, "SceneLevel1a", "SceneLoading", true},
        {3, 3, "SceneLevel4a", "SceneLoadingBlank", false},
        {4, 3, "SceneLevel5a", "SceneLoading", false},
        {5, 10, "SceneCinematicInTheEnd", "SceneLoadingBlank", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        traces.clear();
        Globals::currentStageIndex = c.stage;
        Load("ScenePreLevel");
        Frames(1, kDt);
        auto* card = Find<ScenePreLevel>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->hand->activeSelf(), c.hand);
        auto stage = QAVDataManager::Instance()->stages[c.stage];
        // The clock face has twelve hours: a stage at 15 shows 3, and one at 12 shows 0.
        EXPECT_EQ(card->clock->hour, stage->timeHours % 12);
        EXPECT_EQ(card->clock->minute, stage->timeMinutes);
        EXPECT_EQ(card->screen.get(), card->screens[c.stage].get());
        // Stops 0.2 s short of the ready time. The next 1.5 s pass that moment, and the empty
        // request list shows that the early press was dropped, not kept for later.
        RunFor(c.ready - 0.2);
        Space();  // too early
        RunFor(1.5);
        EXPECT_TRUE(Events("scene_request").empty());
        Space();
        Space();  // ignored: the card ends once
        RunFor(1.1);
        auto requests = Events("scene_request");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["next"], c.next);
        EXPECT_EQ(requests[0]["loading"], c.loading);
    }
}

TEST_F(StoryScenes, TheLastStagesTitleFadesInOnlyFromEightAndAHalfSeconds) {
    for (int stage : {0, 5}) {
        Globals::currentStageIndex = stage;
        Load("ScenePreLevel");
        Frames(1, kDt);
        auto* title = Find<ScenePreLevel>()->screen->textTitle->GetComponent<TextMesh>();
        ASSERT_NE(title, nullptr);
        RunFor(1.0);
        // Comparing two truth values checks both directions: stage 0 must be visible by now and
        // stage 5 must not.
        EXPECT_EQ(title->color.a > 0.1f, stage == 0) << stage;
        RunFor(7.3);  // 8.3 s
        EXPECT_EQ(title->color.a < 0.01f, stage == 5) << stage;
        // Brings the card to about 9.8 s, past the late fade's start, so both titles must now be
        // visible.
        RunFor(1.5);
        EXPECT_GT(title->color.a, 0.1f) << stage;
    }
}

TEST_F(StoryScenes, TheTitleCardsButtonWorksAtOnceAndOnlyOnce) {
    Load("ScenePreLevel");
    Frames(2, kDt);
    auto* card = Find<ScenePreLevel>();
    // Two calls in the same early frame, long before the three seconds Space has to wait.
    card->OnClickSkip();
    card->OnClickSkip();
    RunFor(1.1);
    ASSERT_EQ(Events("scene_request").size(), 1u);
    int ins = 0;
    // The request count alone would miss a second click that only repeats the sound, so the sound
    // is counted as well.
    for (auto& s : SoundsPlayed()) ins += s == "sfx_ui_in";
    EXPECT_EQ(ins, 1);
}

// The start note is a button too: a click on it does nothing while it is hidden, and ends the
// card once it shows, as Space does.
TEST_F(StoryScenes, TheTitleCardsStartNoteAnswersAClickOnceItShows) {
    // This stage has the ten-second wait, which leaves plenty of time to click while the note is
    // hidden.
    Globals::currentStageIndex = 5;
    Load("ScenePreLevel");
    Frames(1, kDt);
    auto* card = Find<ScenePreLevel>();
    ASSERT_NE(card, nullptr);
    auto* note = card->controlNote->GetComponent<BoxCollider2D>();
    ASSERT_NE(note, nullptr);
    // The note's centre in screen pixels, worked out once, so that the early click and the later
    // ones hit the same point.
    const Vector3 at = Camera::main()->WorldToScreenPoint(note->bounds().center);
    // A full click needs a frame with the button down and a frame with it up.
    auto click = [&] {
        Pointer::SetMouse({at.x, at.y}, true);
        Frames(1, kDt);
        Pointer::SetMouse({at.x, at.y}, false);
        Frames(1, kDt);
    };
    RunFor(5);
    click();
    RunFor(1.5);
    EXPECT_TRUE(Events("scene_request").empty()) << "the note is not shown yet";
    // Together with the steps before, this reaches about 10.5 s, just past the ten seconds.
    RunFor(4);
    ASSERT_TRUE(card->controlNote->activeSelf());
    click();
    click();
    RunFor(1.1);
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], "SceneCinematicInTheEnd");
}

TEST_F(StoryScenes, AStageWithoutATitleScreenShowsTheFirstOne) {
    // There is no screen for this index, so the card must log the fact and fall back to screen 0
    // instead of indexing past the end.
    Globals::currentStageIndex = 9;
    Load("ScenePreLevel");
    Frames(2, kDt);
    auto* card = Find<ScenePreLevel>();
    EXPECT_TRUE(Logged("no title screen for stage index 9"));
    EXPECT_EQ(card->screen.get(), card->screens[0].get());
    EXPECT_TRUE(card->screens[0]->gameObject()->activeSelf());
}

TEST_F(StoryScenes, TheSubTitleShowsOutsideEnglish) {
    for (const char* language : {"English", "Chinese (Simplified)"}) {
        Localization::SetCurrentLanguage(language);
        Load("ScenePreLevel");
        Frames(2, kDt);
        auto* card = Find<ScenePreLevel>();
        // Expects the sub-title to be active exactly when the language is not English, so one line
        // covers both passes.
        EXPECT_EQ(card->screen->textTitleSub->activeSelf(), std::string(language) != "English") << language;
    }
}

// --- the story intro and the lift ---

TEST_F(StoryScenes, TheIntroScrollsWrapsThenWalksIntoTheLift) {
    Load("SceneStoryIntro");
    Frames(1, kDt);
    auto* intro = Find<SceneStoryIntro>();
    // Both backgrounds are placed to wrap in the next step: -57.55 - 0.1 = -57.65 reappears at
    // -0.05, a shift of 57.6, and -38.39 - 0.04 = -38.43 at -0.03, a shift of 38.4.
    intro->background->transform().SetPosition({-57.55f, 0, 5});
    intro->background2->transform().SetPosition({-38.39f, 0, 5});
    Frames(1, 0.02);  // one physics step: 0.1 and 0.04 to the left
    EXPECT_NEAR(intro->background->transform().position().x, -0.05f, 1e-3);
    EXPECT_NEAR(intro->background2->transform().position().x, -0.03f, 1e-3);

    // Set by hand, so the walk to the lift begins without playing the story through.
    intro->isStoryCompleted = true;
    intro->voviv->transform().SetPosition({10.5f, -3.4f, 0});
    Frames(1, 0.02);  // to 10.6: not past it yet
    EXPECT_TRUE(Events("scene_request").empty());
    Frames(1, 0.02);  // 10.7
    Frames(1, 0.02);  // the first step past 10.6 leaves
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], "SceneCinematicLift");
    // A null here means the hand-over names no loading scene.
    EXPECT_TRUE(requests[0]["loading"].is_null());
}

TEST_F(StoryScenes, TheLiteIntroWalksStraightOffPast10_4) {
    GameObject* boy = GameObject::Create("Voviv");
    // Starts off the z = 0 plane on purpose: the check below expects the intro to bring him back
    // to 0.
    boy->transform().SetPosition({10.3f, -3, 2});
    GameObject* go = GameObject::Create("Story");
    // The boy must be assigned before the component starts, so its object is switched on only
    // afterwards.
    go->SetActive(false);
    go->AddComponent<SceneStoryIntroLite>()->voviv = boy;
    go->SetActive(true);
    Frames(1, 0.02);  // first start, then one step: 10.4
    EXPECT_NEAR(boy->transform().position().x, 10.4f, 1e-4);
    EXPECT_FLOAT_EQ(boy->transform().position().z, 0);
    EXPECT_TRUE(Events("scene_request").empty());
    Frames(2, 0.02);  // 10.5, then it leaves
    ASSERT_EQ(Events("scene_request").size(), 1u);
    EXPECT_EQ(Events("scene_request")[0]["next"], "SceneCinematicLift");
}

TEST_F(StoryScenes, TheLiftTalksAfterFiveSecondsAndLeavesTwoAndAHalfAfter) {
    Load("SceneCinematicLift");
    Frames(1, kDt);
    RunFor(4.9);
    // 4.9 s without talk and 0.2 s more with it enclose the five-second delay from both sides.
    EXPECT_TRUE(Events("cutscene").empty());
    RunFor(0.2);
    ASSERT_FALSE(Events("cutscene").empty());
    EXPECT_EQ(Events("cutscene")[0]["state"], "started");
    auto* cut = Find<CutScene>();
    // Each of the three lines gets 1.5 s and one press; the third press completes the talk.
    for (int i = 0; i < 3; ++i) {
        RunFor(1.5);
        Space();
    }
    ASSERT_TRUE(cut->isCompleted);
    const double done = Time::time();
    // Nothing at 2.4 s after completion and one request by 2.6 s put the delay at about 2.5 s; the
    // event's own time is compared below.
    RunFor(2.4);
    EXPECT_TRUE(Events("scene_request").empty());
    RunFor(0.2);
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], "ScenePreLevel");
    EXPECT_EQ(requests[0]["loading"], "SceneLoadingBlank");
    EXPECT_EQ(requests[0]["color"], "#000000");
    EXPECT_NEAR(requests[0]["time"].get<double>() - done, 2.5, 0.1);
}

// --- the credits and the completion ---

class Credits : public StoryScenes {
protected:
    // Builds the credits without their authored scene, so a test can choose height and duration.
    // All fields are set while the root is inactive; switching it on and stepping one frame lets
    // the component start and scroll once.
    SceneCredits* Build(float height, float duration) {
        GameObject* root = GameObject::Create("Credits Script");
        root->SetActive(false);
        content = GameObject::Create("Credits");
        // Not the position the scroll starts from: the tests expect the component to put the top
        // edge at -5.5 itself.
        content->transform().SetPosition({0, -20, 0});
        box = content->AddComponent<BoxCollider2D>();
        box->size = {10, height};
        note = GameObject::Create("ControlNote");
        credits = root->AddComponent<SceneCredits>();
        credits->credits = content;
        credits->box = box;
        credits->controlNote = note;
        credits->duration = duration;
        credits->nextSceneName = "SceneAllGameEnding";
        root->SetActive(true);
        Frames(1, kDt);
        return credits;
    }
    // Half the height above the centre, which holds because Build sets neither an offset nor a
    // scale.
    float BoxTop() const { return content->transform().position().y + box->size.y / 2; }
    GameObject* content = nullptr;
    GameObject* note = nullptr;
    BoxCollider2D* box = nullptr;
    SceneCredits* credits = nullptr;
};

TEST_F(Credits, ThirtyUnitsInSixtySecondsRiseAtHalfAUnitASecond) {
    Build(30, 60);
    EXPECT_FLOAT_EQ(credits->scrollSpeed, 0.5f);
    // 30 units in 60 s make 0.5 a second. Build has already stepped one frame, so the top edge is
    // 0.5/60, about 0.008, above its start.
    EXPECT_NEAR(BoxTop(), -5.5f + 0.5f * kDt, 1e-3);
    RunFor(4.9);
    EXPECT_FALSE(note->activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(note->activeSelf()) << "the hint at 5 s without a press";
    // The total is now about 59.9 s, just short of the duration; the next 0.2 s cross it.
    RunFor(54.8);
    EXPECT_FALSE(credits->isEnded);
    RunFor(0.2);
    EXPECT_TRUE(credits->isEnded);
    // The top edge has risen by the full height, from -5.5 to 24.5, which brings the bottom edge
    // to where the top began.
    EXPECT_NEAR(BoxTop() - 30, -5.5f, 0.02f) << "the bottom edge at -5.5";
    RunFor(2.1);
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], "SceneAllGameEnding");
    EXPECT_EQ(requests[0]["loading"], "SceneLoadingBlank");
}

TEST_F(Credits, ADoublePressEndsThemOnceAndALonePressOnlyShowsTheHint) {
    Build(30, 10);
    RunFor(1);
    Space();
    EXPECT_TRUE(note->activeSelf());
    // More than three seconds after the press, so its window has closed and the next press counts
    // as a first one again.
    RunFor(3.2);
    EXPECT_FALSE(note->activeSelf()) << "the window closed";
    EXPECT_FALSE(credits->isEnded);
    Space();
    RunFor(1);
    Space();
    EXPECT_TRUE(credits->isEnded);
    // The credits ended by hand after about 5.3 s. Running past the ten-second scroll shows that
    // its natural end sends no second request.
    RunFor(8);  // past the scroll's own end
    int requests = 0;
    // Counts by target, so a request for another scene would not be mistaken for a second ending.
    for (auto& r : Events("scene_request")) requests += r["next"] == "SceneAllGameEnding";
    EXPECT_EQ(requests, 1);
}

TEST_F(StoryScenes, TheCreditsSongsWordsFollowItsPlaybackPosition) {
    Load("SceneCredits");
    // Nine seconds reach the second line but not a third.
    RunFor(9);
    auto lyrics = Events("lyric");
    ASSERT_EQ(lyrics.size(), 2u);
    EXPECT_EQ(lyrics[0]["line"], 0);
    EXPECT_NEAR(lyrics[0]["time"].get<double>(), 2, 0.05);
    EXPECT_EQ(lyrics[1]["line"], 1);
}

TEST_F(Credits, NoDurationEndsAtOnceWithALogLine) {
    // A speed of height over duration can't be formed with 0, so the credits must end at once and
    // log a warning.
    Build(30, 0);
    EXPECT_TRUE(credits->isEnded);
    EXPECT_TRUE(Logged("is not positive", LogLevel::Warning));
    RunFor(2.1);
    EXPECT_EQ(Events("scene_request").size(), 1u);
}

TEST_F(StoryScenes, TheCompletionIsRecordedBeforeTheSaveThenTheMap) {
    // Run once as a story game and once as a reality run; only the second may change the stored
    // reality record.
    for (bool reality : {false, true}) {
        SCOPED_TRACE(reality);
        traces.clear();
        QAVDataManager* data = QAVDataManager::Instance();
        data->InitNewSaveData(0);
        data->SelectSaveData(0);
        // An older record of 500 in the slot: the story run must leave it alone, while the reality
        // run replaces it with the timer's 420.
        data->playerData->realityRun->duration = 500;
        Globals::InitGame(reality ? Globals::GameType::RealityRunMode : Globals::GameType::StoryMode, 5, 3);
        Globals::gameTimer = 420;
        // Cleared again after the slot is set up, so that the save count below covers only what
        // the scene does.
        traces.clear();
        Load("SceneAllGameEnding");
        Frames(1, kDt);
        ASSERT_EQ(Events("save_written").size(), 1u);
        // Read from the stored slot, not from the live player data. The values can only be there
        // if they were recorded before the save.
        const auto& saved = data->saves[0].playerData;
        EXPECT_TRUE(saved.hasCompletedGame);
        EXPECT_EQ(saved.realityRun->isSuccessful, reality);
        EXPECT_FLOAT_EQ(saved.realityRun->duration, reality ? 420.f : 500.f);
        EXPECT_EQ(saved.realityRun->timeStamp > 0, reality);
        // No request by 0.45 s and one after 0.1 s more put the hand-over at about half a second.
        RunFor(0.45);
        EXPECT_TRUE(Events("scene_request").empty());
        RunFor(0.1);
        auto requests = Events("scene_request");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["next"], "SceneMap");
        // The game was started at stage 5, so a 0 here shows that the scene reset the index.
        EXPECT_EQ(Globals::currentStageIndex, 0);
        Frames(2, kDt);
    }
}

}  // namespace

namespace {

// Every caption of the authored storyboards has its text in both languages.
TEST(StoryboardContent, EveryCaptionIsTranslated) {
    // The root has to be set before the reload, so that the texts are read from the source
    // content.
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
    Localization::Reload();
    int captions = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VOVIV_SOURCE_CONTENT) + "/scenes")) {
        std::ifstream in(entry.path());
        Json scene = Json::parse(in, nullptr, false);
        // A stack of pointers replaces recursion over nested objects. The pointers stay valid
        // because nothing is added to the scene after the first one is taken.
        std::vector<const Json*> objects;
        for (auto& o : scene["objects"]) objects.push_back(&o);
        while (!objects.empty()) {
            const Json& o = *objects.back();
            objects.pop_back();
            if (o.contains("children"))
                for (auto& c : o["children"]) objects.push_back(&c);
            if (!o.contains("components")) continue;
            for (auto& c : o["components"]) {
                // a class with a field of its own named "type" is named under "component"
                const Json& kind = c.contains("component") ? c["component"] : c["type"];
                // Other components are passed over, and so are storyboards not marked ready for
                // translation; an absent mark counts as not ready.
                if (kind != "Cinematic" || !c.value("isLocalizationReady", false)) continue;
                for (auto& s : c["scenes"])
                    for (auto& cap : s["captions"]) {
                        // An id of "a" and a caption text of "b" give the key "Cinematic_a/b".
                        const std::string key = "Cinematic_" + c.value("cinematicId", "") + "/" + cap.value("text", "");
                        // Getting the key itself back is taken as the sign that the language has
                        // no text for it.
                        for (const char* language : {"English", "Chinese (Simplified)"})
                            EXPECT_NE(Localization::Translate(key, language), key) << entry.path() << " " << language;
                        ++captions;
                    }
            }
        }
    }
    // Without this lower limit the test would also pass if no caption were found, since the checks
    // above would never run.
    EXPECT_GE(captions, 15);
}

}  // namespace
