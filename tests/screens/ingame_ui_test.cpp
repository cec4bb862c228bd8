// The in-level interface on its own: the HUD's modes, timers and counter, the growl queue,
// the idle countdown, the pause menu's pop-up and the level-1b aid's invincibility window.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "edition/GameCesData.hpp"
#include "edition/GameTipsStop.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/GrowlLevel.hpp"
#include "screens/GrowlMemento.hpp"
#include "screens/GrowlMemo.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/MenuSelectorMenu.hpp"
#include "screens/Modal.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIGameMap.hpp"
#include "edition/EventCenter.hpp"
#include "platform/i18n/Localization.hpp"
#include "screens/ScreenDead.hpp"
#include "screens/ScreenGrowl.hpp"
#include "screens/ScreenIdle.hpp"
#include "screens/ScreenPause.hpp"
#include "state/Globals.hpp"
#include "state/ItemData.hpp"
#include "state/LevelData.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

using Json = nlohmann::json;
// The default frame step, sixty frames to the second, from which Seconds works out its frame
// count.
constexpr double kDt = 1.0 / 60.0;

// Shared ground for the interface tests. Globals is static, so it is reset both before and after
// each test and no mode, timer or counter carries over. The helpers build object trees by hand,
// and results are read from the components or from the traced events.
class InGameUiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Globals::ResetForTests();
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        return go;
    }
    TextMesh* Text(GameObject* parent, const char* name) { return Child(parent, name)->AddComponent<TextMesh>(); }
    // Parsing runs with exceptions off, so a trace line that isn't JSON becomes a discarded value,
    // fails the object check and is skipped. Each call reads all traces again and keeps their
    // order, so the last element is the newest event.
    std::vector<Json> Events(const std::string& name) const {
        std::vector<Json> out;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
    // Adding 0.5 rounds to the nearest frame: 1.05 seconds become 63 frames. Plain truncation
    // could lose a frame when the quotient lands just under a whole number.
    void Seconds(double s, double dt = kDt) { Frames(int(s / dt + 0.5), dt); }

    // A HUD with every part the template has; its first start runs at the next frame.
    QAVGUIGame* MakeHud() {
        GameObject* root = GameObject::Create("HUD");
        // The root stays inactive until every part is assigned, so the component can't start with
        // empty references. Callers may still set Globals between this call and their first frame.
        root->SetActive(false);
        auto* hud = root->AddComponent<QAVGUIGame>();
        hud->iconGoldfish = Child(root, "IconGoldfish");
        hud->iconRealityRun = Child(root, "IconRealityRun");
        hud->iconNarrative = Child(root, "IconNarrative");
        hud->deathPanel = Child(root, "DeathPanel");
        hud->iconDeath = Child(hud->deathPanel.get(), "Icon");
        hud->textDeath = Text(hud->deathPanel.get(), "Text");
        hud->timerPanel = Child(root, "TimerPanel");
        hud->timerHand = Child(hud->timerPanel.get(), "Hand");
        hud->timerHandMs = Child(hud->timerPanel.get(), "HandMs");
        hud->textTimer = Text(hud->timerPanel.get(), "Run");
        hud->textTimerMs = Text(hud->timerPanel.get(), "RunMs");
        hud->textTimerLevel = Text(hud->timerPanel.get(), "Level");
        hud->textTimerLevelMs = Text(hud->timerPanel.get(), "LevelMs");
        root->SetActive(true);
        return hud;
    }
};

TEST_F(InGameUiTest, TheHudShowsThePanelsAndIconsOfTheGameMode) {
    using GT = Globals::GameType;
    using SM = StoryModeType;
    struct Case {
        GT type;
        SM story;
        bool timer, deaths, goldfish, reality, narrative;
    } cases[] = {
        {GT::SpeedRunMode, SM::Normal, true, true, false, false, true},  // narrative left as authored (on)
        {GT::RealityRunMode, SM::Normal, false, false, false, true, true},
        {GT::StoryMode, SM::Normal, false, true, false, false, false},
        {GT::StoryMode, SM::GoldFish, false, true, true, false, false},
        {GT::StoryMode, SM::Narrative, false, true, false, false, true},
    };
    // The mode is set before the HUD's first frame, because that is when the panels are chosen.
    // Every case gets a new HUD, and the earlier ones stay in the scene unchecked.
    for (const Case& c : cases) {
        Globals::gameType = c.type;
        Globals::storyModeType = c.story;
        QAVGUIGame* hud = MakeHud();
        // Starting with the icon on separates a mode that leaves it alone from one that hides it:
        // the speed run keeps it on, normal story mode turns it off.
        hud->iconNarrative->SetActive(true);  // as authored
        Frames(1);
        const std::string at = std::to_string(int(c.type)) + "/" + std::to_string(int(c.story));
        EXPECT_EQ(hud->timerPanel->activeSelf(), c.timer) << at;
        EXPECT_EQ(hud->deathPanel->activeSelf(), c.deaths) << at;
        EXPECT_EQ(hud->iconGoldfish->activeSelf(), c.goldfish) << at;
        EXPECT_EQ(hud->iconRealityRun->activeSelf(), c.reality) << at;
        EXPECT_EQ(hud->iconNarrative->activeSelf(), c.narrative) << at;
    }
}

TEST_F(InGameUiTest, TheSpeedRunTimersWriteTheLevelAndTheEarlierLevels) {
    // 3725.5 seconds are 1 hour, 2 minutes and 5.5 seconds; the hour appears only when there is
    // one, and without padding. 59.9996 rounds to 60.000 before it is split, so both halves must
    // carry together. Otherwise the text would read 00:59 beside .000.
    struct Case {
        double seconds;
        const char *text, *ms;
    } texts[] = {{3725.5, "1:02:05", ".500"}, {65.25, "01:05", ".250"}, {0, "00:00", ".000"}, {59.9996, "01:00", ".000"}};
    for (const Case& c : texts) {
        EXPECT_EQ(QAVGUIGame::TimeText(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(QAVGUIGame::MillisecondsText(c.seconds), c.ms) << c.seconds;
    }

    Globals::gameType = Globals::GameType::SpeedRunMode;
    QAVGUIGame* hud = MakeHud();
    Globals::currentLevelIndex = 0;
    Globals::levelTimer = 30.5f;
    // A total of 100 seconds is present on purpose: on level index 0 it must still show as dashes.
    Globals::gameTimer = 100;
    Frames(1);
    EXPECT_EQ(hud->textTimerLevel->text, "00:30");
    EXPECT_EQ(hud->textTimerLevelMs->text, ".500");
    // the first level of a stage has no earlier levels
    EXPECT_EQ(hud->textTimer->text, "--:--");
    EXPECT_EQ(hud->textTimerMs->text, ":---");
    // The second hand moves in whole seconds, 30 / 60 * 360 = 180 degrees clockwise, and the extra
    // half second doesn't push it to -183. That half second turns the other hand instead, 0.5 *
    // 360 = 180.
    EXPECT_NEAR(hud->timerHand->transform().localEulerAngles.z, -180, 0.01);
    EXPECT_NEAR(hud->timerHandMs->transform().localEulerAngles.z, -180, 0.01);

    Globals::currentLevelIndex = 2;
    Globals::levelTimer = 65.25f;
    // The game timer includes the current level, so the run text shows the difference, 3790.75 -
    // 65.25 = 3725.5. These values are exact in a float, so the subtraction adds no error to the
    // milliseconds.
    Globals::gameTimer = 65.25f + 3725.5f;
    Frames(1);
    EXPECT_EQ(hud->textTimerLevel->text, "01:05");
    EXPECT_EQ(hud->textTimer->text, "1:02:05");
    EXPECT_EQ(hud->textTimerMs->text, ".500");
    EXPECT_EQ(hud->timer, "1:02:05");
}

TEST_F(InGameUiTest, TheLivesCounterChangesOnceAndNeverShowsBelowZero) {
    Globals::storyModeType = StoryModeType::Normal;
    Globals::gameNumDeaths = 3;
    QAVGUIGame* hud = MakeHud();
    Frames(3);
    EXPECT_EQ(hud->textDeath->text, "3");
    // The baseline is taken after the counter has settled, since filling it for the first time may
    // trace events too.
    const size_t before = Events("hud").size();
    Frames(5);
    EXPECT_EQ(Events("hud").size(), before) << "an unchanged counter does nothing";

    Globals::gameNumDeaths = 2;
    Frames(2);
    EXPECT_EQ(hud->textDeath->text, "2");
    // Two frames passed but only one event was added, so the HUD reports the change and not each
    // frame on which the number differs from the first one.
    ASSERT_EQ(Events("hud").size(), before + 1);
    EXPECT_EQ(Events("hud").back()["lives"], 2);

    // a Space restart at no lives left goes on below zero
    Globals::gameNumDeaths = -1;
    Frames(2);
    // The stored number keeps the real -1 and only the text is held at zero.
    EXPECT_EQ(hud->numDeath, -1);
    EXPECT_EQ(hud->textDeath->text, "0");
}

TEST_F(InGameUiTest, TheMapHudShowsTheModeIconsAndFollowsTheEdition) {
    // Listeners are kept statically. The last check expects an empty chain, which a listener left
    // by another test would spoil.
    EventCenter::ResetForTests();
    Globals::storyModeType = StoryModeType::GoldFish;
    GameObject* root = GameObject::Create("MapHUD");
    root->SetActive(false);
    auto* hud = root->AddComponent<QAVGUIGameMap>();
    hud->iconGoldfish = Child(root, "IconGoldfish");
    hud->iconNarrative = Child(root, "IconNarrative");
    root->SetActive(true);
    Frames(1);
    EXPECT_TRUE(hud->iconGoldfish->activeSelf());
    EXPECT_FALSE(hud->iconNarrative->activeSelf());
    // No health bar was assigned, and the HUD starts without one and doesn't make its own.
    EXPECT_EQ(hud->healthBar.get(), nullptr);

    Globals::storyModeType = StoryModeType::Narrative;
    // The event is handled inside the call: the icons are checked right after it, with no frame in
    // between.
    EventCenter::send(EventTypes::UINit);
    EXPECT_FALSE(hud->iconGoldfish->activeSelf());
    EXPECT_TRUE(hud->iconNarrative->activeSelf());
    Destroy(root);
    // Destruction takes effect with the frame, so the listener chain is looked at only afterwards.
    Frames(1);
    EXPECT_EQ(EventCenter::Chain(EventTypes::UINit), nullptr) << "its listener left with it";
}

// The growl screen with its three growls, as the template builds it.
class GrowlQueueTest : public InGameUiTest {
protected:
    void SetUp() override {
        InGameUiTest::SetUp();
        GameObject* root = GameObject::Create("Growls");
        screen = root->AddComponent<ScreenGrowl>();
        GameObject* l = Child(root, "Level");
        screen->growlLevel = l->AddComponent<GrowlLevel>();
        screen->growlLevel->textLocation = Text(l, "Location");
        screen->growlLevel->textHour = Text(l, "Hour");
        screen->growlLevel->textTick = Text(l, "Tick");
        screen->growlLevel->textMinute = Text(l, "Minute");
        screen->growlMemento = Child(root, "Memento")->AddComponent<GrowlMemento>();
        screen->growlMemo = Child(root, "Memo")->AddComponent<GrowlMemo>();
        level = std::make_shared<LevelData>();
        level->id = "level1a";
        level->timeHours = 6;
        level->timeMinutes = 50;
        memento = std::make_shared<MementoData>();
        memento->id = "memento1a";
        memo = std::make_shared<MemoData>();
        memo->id = "memo1";
        // All growls and texts are assigned before this first frame, so the components start with
        // their parts in place.
        Frames(1);
    }
    // Lists the growls in the order they appeared, each as kind and id, such as "level:level1a".
    // An event lacking either field throws here and fails the test, so it can't go unnoticed.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto& e : Events("growl")) out.push_back(e["kind"].get<std::string>() + ":" + e["id"].get<std::string>());
        return out;
    }
    ScreenGrowl* screen = nullptr;
    std::shared_ptr<LevelData> level;
    std::shared_ptr<MementoData> memento;
    std::shared_ptr<MemoData> memo;
};

TEST_F(GrowlQueueTest, TheTitleCardStaysSixSecondsAndTheMementoAndMemoFive) {
    screen->GrowlLevel(level, 0);
    Seconds(0.5);
    // Both are requested while the title card is still up. All three are listed one frame later,
    // so neither waits for the card to end.
    screen->GrowlMemento(memento, 0);
    screen->GrowlMemo(memo, 0);
    Frames(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"level:level1a", "memento:memento1a", "memo:memo1"}));
    EXPECT_TRUE(screen->growlLevel->isShown);
    // The time so far is 0.5 seconds and one frame, so this reaches about 5.92 seconds and the
    // next step about 6.12, one on each side of the six second limit.
    Seconds(5.4);
    EXPECT_TRUE(screen->growlLevel->isShown) << "5.9 s in";
    Seconds(0.2);
    EXPECT_FALSE(screen->growlLevel->isShown) << "6.1 s in";
}

// The card of the intro level reads "06 50 a.m." half of the time: the separator blinks.
TEST_F(GrowlQueueTest, TheTitleCardClockBlinksItsSeparatorEveryHalfSecond) {
    screen->GrowlLevel(level, 0);
    Frames(1);
    EXPECT_EQ(screen->growlLevel->textHour->text, "06");
    EXPECT_EQ(screen->growlLevel->textMinute->text, "50 a.m.");
    // The blink starts on the blank half, so the first sample is a space. Each later sample is 30
    // frames on, one full half period, and must find the other state.
    std::vector<std::string> ticks{screen->growlLevel->textTick->text};
    for (int i = 0; i < 3; ++i) {
        Seconds(0.5);
        ticks.push_back(screen->growlLevel->textTick->text);
    }
    EXPECT_EQ(ticks, (std::vector<std::string>{" ", ":", " ", ":"}));
}

TEST_F(GrowlQueueTest, AHiddenMementoGrowlGetsItsFullTimeWhenShownAgain) {
    screen->GrowlMemento(memento, 0);
    // Three seconds leave two on the first sequence. If hiding didn't cancel it, it would still
    // run out at 5 seconds and take the second growl away early.
    Seconds(3);
    screen->HideGrowlMemento();  // the boy died during the countdown
    screen->GrowlMemento(memento, 0);
    Seconds(4.5);
    // the first sequence would have hidden it at 5 s; the new one holds it until 8 s
    GameObject* go = screen->growlMemento->gameObject();
    EXPECT_NEAR(go->transform().localPosition.x, 0, 0.01) << "still in place 7.5 s after the first show";
    // This brings the second show to 5.7 seconds, leaving 0.7 after its end for the growl to move
    // out of place. The position is checked because leaving shows as a shift to negative x.
    Seconds(1.2);
    EXPECT_LT(go->transform().localPosition.x, -1) << "gone 5 s after the second";
    EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(GrowlQueueTest, AMissingLevelRecordShowsNoCardAndASecondCardIsNotCutShort) {
    // A null record is accepted and dropped: no card, no event and no failure.
    screen->GrowlLevel(nullptr, 0);
    Frames(2);
    EXPECT_FALSE(screen->growlLevel->isShown);
    EXPECT_TRUE(Shown().empty());

    screen->GrowlLevel(level, 0);
    Seconds(3);
    screen->GrowlLevel(level, 0);
    Seconds(4);  // 7 s after the first: its end no longer hides the second
    EXPECT_TRUE(screen->growlLevel->isShown);
    // The second card began at 3 seconds and so ends at 9. This step reaches 9.2 seconds in all.
    Seconds(2.2);
    EXPECT_FALSE(screen->growlLevel->isShown);
}

TEST_F(InGameUiTest, TheIdleScreenCountsDownAndGoesToTheMainMenu) {
    GameObject* root = GameObject::Create("Idle");
    auto* idle = root->AddComponent<ScreenIdle>();
    idle->textCounter = Text(root, "Counter");
    // The first number is written by the call itself, before any frame has run.
    idle->Show();
    EXPECT_EQ(idle->textCounter->text, "5");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Seconds(1);
        seen.push_back(idle->textCounter->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "3", "2", "1"}));
    EXPECT_TRUE(Events("scene_request").empty());

    // paused, the count stands still
    Time::SetTimeScale(0);
    Seconds(3);
    EXPECT_TRUE(Events("scene_request").empty());
    Time::SetTimeScale(1);
    const Color before = Globals::lastFaderColor;
    // The extra 0.05 seconds are three frames of margin, so that rounding can't leave the count
    // just short of its end. The single request expected below also rules out a repeat on those
    // frames.
    Seconds(1.05);
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], "SceneMainMenu");
    EXPECT_EQ(requests[0]["loading"], "SceneLoading");
    EXPECT_EQ(Globals::nextSceneName, "SceneMainMenu");
    // Leaving for the main menu must not change the remembered fader colour.
    EXPECT_TRUE(Globals::lastFaderColor == before);
}

TEST_F(InGameUiTest, HidingTheIdleScreenStopsItsCount) {
    GameObject* root = GameObject::Create("Idle");
    auto* idle = root->AddComponent<ScreenIdle>();
    // The counter text is left unassigned here, so the screen has to count without one.
    idle->Show();
    Seconds(2);
    idle->Hide();
    root->SetActive(true);  // even active again, nothing counts
    // Only three of the five counted seconds were left at the hide, so a count that had survived
    // would have made its request well within this time.
    Seconds(5);
    EXPECT_TRUE(Events("scene_request").empty());
}

TEST_F(InGameUiTest, ThePauseMenuOpensOnItsFirstEntryAndGivesWayToItsPopup) {
    GameObject* root = GameObject::Create("Pause");
    root->SetActive(false);
    auto* pause = root->AddComponent<ScreenPause>();
    GameObject* menu = Child(root, "Menu");
    pause->menuSelector = menu->AddComponent<MenuSelector>();
    for (const char* n : {"Resume", "Journal", "Exit"})
        pause->menuSelector->menus.push_back(Child(menu, n)->AddComponent<MenuSelectorMenu>());
    GameObject* pop = Child(root, "Popup");
    pause->popupConfirmExit = pop->AddComponent<Modal>();
    root->SetActive(true);
    Frames(1);

    // The last entry is selected first, so that the return to index 0 has to come from hiding and
    // showing again and not from the starting value.
    pause->menuSelector->SelectMenu(2);
    pause->Hide();
    pause->Show();
    EXPECT_EQ(pause->menuSelector->currentMenuIndex, 0);
    EXPECT_FALSE(pause->popupConfirmExit->isShown());

    pause->MenuExitSelected();
    Frames(1);
    EXPECT_TRUE(pause->popupConfirmExit->isShown());
    EXPECT_FALSE(pause->menuSelector->isEnabled()) << "the arrows and Space drive the pop-up alone";
    // Declining closes the pop-up and hands the input back, so exactly one of the two menus reacts
    // to the keys at a time.
    pause->popupConfirmExit->MenuModalNegative();
    Frames(1);
    EXPECT_TRUE(pause->menuSelector->isEnabled());
}

TEST_F(InGameUiTest, TheDeathScreenPromptFollowsTheScene) {
    // The prompt is a localization term and not finished text, so it is translated before its
    // wording is checked.
    const std::string aid1b = ScreenDead::PromptFor("SceneLevel1b");
    const std::string aid4 = ScreenDead::PromptFor("SceneLevel4c");
    const std::string plain = ScreenDead::PromptFor("SceneLevel2a");
    auto zh = [](const std::string& term) { return Localization::Translate(term, "Chinese (Simplified)"); };
    EXPECT_NE(zh(aid1b).find("buff免疫"), std::string::npos);
    EXPECT_NE(zh(aid4).find("特殊buff"), std::string::npos);
    EXPECT_EQ(zh(plain), "是否观看广告获得三条生命，并从最近的检查点开始挑战");
    // The level's letter makes no difference within level 4: 4b and 4d must give the same term as
    // 4c.
    for (const char* s : {"SceneLevel4b", "SceneLevel4d"}) EXPECT_EQ(ScreenDead::PromptFor(s), aid4);
    // The English prompt says the same in English: no Chinese left in it.
    for (const std::string& term : {aid1b, aid4, plain}) {
        const std::string en = Localization::Translate(term, "English");
        // A translation equal to its own term counts as a missing entry, just like an empty one.
        EXPECT_FALSE(en.empty() || en == term) << term;
        // Chinese characters are bytes of 0x80 and above in UTF-8. The parameter must be unsigned,
        // because where char is signed those bytes are negative and would pass the comparison.
        EXPECT_TRUE(std::all_of(en.begin(), en.end(), [](unsigned char c) { return c < 0x80; })) << en;
    }
}

// The aid component of level 1b with its offer panel, and the game manager that pauses.
class AidTest : public InGameUiTest {
protected:
    void SetUp() override {
        InGameUiTest::SetUp();
        // Normal story mode matters here: a narrative run reported later can then come only from
        // the aid.
        Globals::storyModeType = StoryModeType::Normal;
        cheats = GameObject::Create("GameCesData")->AddComponent<GameCesData>();
        gm = QAVGameManager::InstanceQAV();
        GameObject* canvas = GameObject::Create("Canvas");
        GameObject* go = Child(canvas, "GameTips");
        // The object is activated only once its panel is assigned, so the component doesn't start
        // without it.
        go->SetActive(false);
        tips = go->AddComponent<GameTipsStop>();
        tips->gabegin = Child(go, "Panel");
        go->SetActive(true);
    }
    GameCesData* cheats = nullptr;
    QAVGameManager* gm = nullptr;
    GameTipsStop* tips = nullptr;
};

TEST_F(AidTest, TheLevelStopsBehindTheOfferAndCannotBePausedUntilItIsAnswered) {
    // The offer opens with a short delay. The level still runs at 0.1 seconds and has stopped by
    // 0.25.
    Seconds(0.1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    Seconds(0.15);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(gm->canBePaused);
    EXPECT_FALSE(gm->canViewData);
    // The request is made in spite of the cleared flag, to show that the manager itself refuses
    // it. A later resume would otherwise set the time scale back to 1.
    gm->Pause(QAVGameManager::PauseType::Pause);
    EXPECT_FALSE(gm->Paused) << "pause and resume would run the level behind the panel";

    // Declining must undo everything the offer did: time runs, the panel goes and both permissions
    // return, while the aid flag stays false.
    tips->Level2bNoInfo();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(tips->gabegin->activeSelf());
    EXPECT_TRUE(gm->canBePaused);
    EXPECT_TRUE(gm->canViewData);
    EXPECT_FALSE(Globals::leve2bVideo);
}

TEST_F(AidTest, EveryLifeGetsSevenSecondsAndADeathInsideStartsAFullNewWindow) {
    // Long enough for the offer to have opened, so the reward is given from the stopped state as
    // in play.
    Seconds(0.3);
    tips->leveVideo2();  // the offer's reward
    EXPECT_TRUE(Globals::leve2bVideo);
    EXPECT_TRUE(cheats->Wudi);
    EXPECT_TRUE(Globals::isNarrativeModeRun()) << "deaths cost nothing while it lasts";
    Seconds(5);
    // The new window runs from 5 to 12 seconds and has to replace the first one, whose timer would
    // otherwise end the protection at 7. The checks fall at 11.5 and 12.1 seconds.
    tips->StartWudi();  // a death at 5 s, and its respawn
    Seconds(6.5);
    EXPECT_TRUE(cheats->Wudi) << "11.5 s after the grant, 6.5 s into the second life";
    Seconds(0.6);
    EXPECT_FALSE(cheats->Wudi);
    EXPECT_FALSE(tips->isonIe);

    // StartWudi depends on this flag: a respawn without the aid must not open a window.
    Globals::leve2bVideo = false;
    tips->StartWudi();
    EXPECT_FALSE(cheats->Wudi) << "no aid, no window";
}

TEST_F(AidTest, LeavingTheLevelClearsTheAid) {
    Seconds(0.3);
    tips->leveVideo2();
    // Destroying the canvas takes the offer component with it. The flag is static and the cheats
    // sit on an object of their own, so both outlive the canvas and the component has to clear
    // them as it goes. This is also why the cheats pointer can still be read below.
    Destroy(tips->gameObject()->transform().parent()->gameObject());
    Frames(1);
    EXPECT_FALSE(Globals::leve2bVideo);
    EXPECT_FALSE(cheats->Wudi);
}

}  // namespace
