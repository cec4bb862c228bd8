// Every control of the game's screens answers a click at its centre and the keys, and every
// screen that opens can be left by keys, on the game's own scenes: the start-up consent, the
// main menu and its screens, and a level's pause screen, death certificate and level-end
// prompt. The faults these checks were written for each have a test of their own below.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "app/GameModeStart.hpp"
#include "edition/GameCesData.hpp"
#include "edition/GameTipsStop.hpp"
#include "edition/HeaiUI.hpp"
#include "edition/HostCallAndroid.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Time.hpp"
#include "edition/DesktopHost.hpp"
#include "platform/host/Host.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/Modal.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/SceneMainMenu.hpp"
#include "screens/ScreenCredits.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenDead.hpp"
#include "screens/ScreenNewGame.hpp"
#include "screens/ScreenLoadGame.hpp"
#include "screens/SceneSelectSave.hpp"
#include "screens/ScreenOptions.hpp"
#include "screens/ScreenOptionsPanelControls.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/display/QualitySettings.hpp"
#include "screens/ScreenPause.hpp"
#include "screens/SceneEnding.hpp"
#include "screens/SceneMap.hpp"
#include "screens/ScreenMenuMap.hpp"
#include "screens/ScreenSelectLevel.hpp"
#include "screens/ScreenSpecialRun.hpp"
#include "screens/ScreenGoldfishMode.hpp"
#include "screens/ScreenSelectStoryMode.hpp"
#include "screens/SceneMapStage.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"
#include "state/LevelData.hpp"
#include "state/PlayerData.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/ControlsHarness.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// The game's scenes with the desktop host, preferences and saves in a folder of the test's.
class GameControls : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        data = std::make_unique<TempDir>();
        Folders::SetPersistentData(data->path());
        Folders::SetApplicationData(data->path());
        PlayerPrefs::Reload();
        Application::SetLanguageOverride("English");
        Localization::Reload();
        Localization::SetCurrentLanguage("English");
        Globals::ResetForTests();
        RecordLibrary::Clear();
        Camera::SetPixelSize(1280, 720);
        WirePlatformModules();
        Pointer::Reset();
        EventSystem::Reset();
        HostInbox::Clear();
        auto settings = DesktopHost::ContentSettings(nullptr);
        ASSERT_TRUE(settings);
        Host::SetBackend(std::make_unique<DesktopHost>(*settings));
    }
    void TearDown() override {
        Pointer::Reset();
        EventSystem::Reset();
        Globals::ResetForTests();
        RecordLibrary::Clear();
        ControlsTest::TearDown();
        HostInbox::Clear();
        Host::Reset();
        Application::SetLanguageOverride("");
        Localization::Reload();
        data.reset();
    }
    std::unique_ptr<TempDir> data;
};

void Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadNow(scene, &error)) << error;
    HostCallAndroid::EnsureBridge();  // as a run of the game does
}

// --- the screens, each from a fresh start ---

HeaiUI* Consent() { return HeaiUI::_instance(); }
SceneMainMenu* MainMenu() { return FindObjectOfType<SceneMainMenu>(); }
QAVGUIManager* Gui() { return QAVGUIManager::Instance(); }
ScreenDead* Dead() { return Gui() ? Gui()->screenDead.get() : nullptr; }
bool Active(GameObject* go) { return go && go->activeInHierarchy(); }

void ReachConsent(ControlsTest& t) {
    Load("SceneStartup");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(t.RunUntil([] { return Consent() && Active(Consent()->Privacy.get()); }, 4));
}

void ReachMainMenu(ControlsTest& t) {
    PlayerPrefs::SetString(HeaiUI::kConsentKey, "1");
    Load("SceneMainMenu");
    if (::testing::Test::HasFatalFailure()) return;
    t.Run(2.5);  // the title and the menu settle
    ASSERT_TRUE(MainMenu() && MainMenu()->menuSelector->isEnabled());
}

GameObject* Offer() {
    GameTipsStop* tips = FindObjectOfType<GameTipsStop>();
    return tips ? tips->gabegin.get() : nullptr;
}

// The level of the first stage that opens with an offer, as a run of `mode` starts it.
void ReachOffer(ControlsTest& t, const std::string& mode = "normal") {
    StartGameMode(mode, "SceneLevel1b");
    Load("SceneLevel1b");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_NE(QAVLevelManager::InstanceQAV(), nullptr);
    ASSERT_TRUE(t.RunUntil([] { return Active(Offer()); }, 2)) << "no offer at the start";
    t.Run(0.3);
}

// The same level in play, the offer declined.
void ReachLevel(ControlsTest& t, const std::string& mode) {
    ReachOffer(t, mode);
    if (::testing::Test::HasFatalFailure()) return;
    t.Key(KeyCode::Space);  // the offer opens on "no"
    ASSERT_FALSE(Active(Offer()));
    // Until the level's opening is over nothing may pause it.
    ASSERT_TRUE(t.RunUntil(
        [] {
            QAVGameManager* gm = QAVGameManager::InstanceQAV();
            return gm && gm->canBePaused && gm->CanMove && !gm->Paused;
        },
        8));
}

void ReachDeath(ControlsTest& t) {
    ReachLevel(t, "normal");
    if (::testing::Test::HasFatalFailure()) return;
    Globals::gameNumDeaths = 0;
    Dead()->Show(nullptr, nullptr);
    t.Run(2);
    ASSERT_TRUE(Dead()->isShown() && Dead()->isActionEnabled);
}

const Station kConsent{"consent", ReachConsent, [](ControlsTest&) { return Consent() && Active(Consent()->Privacy.get()); }};
const Station kConsentText{"consent text viewer",
                           [](ControlsTest& t) {
                               ReachConsent(t);
                               if (!::testing::Test::HasFatalFailure()) Consent()->BtnShiyong();
                               t.Run(0.1);
                           },
                           [](ControlsTest&) { return Consent() && Active(Consent()->TiaoKuangGa.get()); }};
const Station kMainMenu{"main menu", ReachMainMenu, [](ControlsTest&) { return MainMenu() != nullptr; }};
const Station kOptions{"options",
                       [](ControlsTest& t) {
                           ReachMainMenu(t);
                           if (!::testing::Test::HasFatalFailure()) MainMenu()->MenuOptionsSelected();
                           t.Run(0.5);
                       },
                       [](ControlsTest&) { return MainMenu()->screenOptions->isShown(); }};
const Station kCredits{"credits",
                       [](ControlsTest& t) {
                           ReachMainMenu(t);
                           if (!::testing::Test::HasFatalFailure()) MainMenu()->MenuCreditsSelected();
                           t.Run(0.5);
                       },
                       [](ControlsTest&) { return MainMenu()->screenCredits->isShown(); }, true};
const Station kQuit{"quit pop-up",
                    [](ControlsTest& t) {
                        ReachMainMenu(t);
                        if (!::testing::Test::HasFatalFailure()) t.Key(KeyCode::Escape);
                        t.Run(0.5);
                    },
                    [](ControlsTest&) { return MainMenu()->popupConfirmExit->isShown(); }};
const Station kInfo{"information pop-up",
                    [](ControlsTest& t) {
                        ReachMainMenu(t);
                        if (!::testing::Test::HasFatalFailure()) MainMenu()->ShowInfo();
                        t.Run(0.5);
                    },
                    [](ControlsTest&) { return MainMenu()->isPopupInfoShown; }};
SceneSelectSave* Saves() { return FindObjectOfType<SceneSelectSave>(); }
void ReachSaves(ControlsTest& t) {
    Load("SceneSelectSave");
    if (::testing::Test::HasFatalFailure()) return;
    t.Run(1.5);
}
// The save cards read the keys themselves.
const Station kSaves{"save selection", ReachSaves, [](ControlsTest&) { return true; }, true};
const Station kNewGame{"new game",
                       [](ControlsTest& t) {
                           ReachSaves(t);
                           if (::testing::Test::HasFatalFailure()) return;
                           t.Key(KeyCode::Space);  // the first, empty slot
                           t.Run(0.5);
                           ASSERT_TRUE(FindObjectOfType<ScreenNewGame>() && FindObjectOfType<ScreenNewGame>()->isShown());
                       },
                       [](ControlsTest&) { return Saves() && Saves()->screenNewGame->isShown(); }};
ScreenNewGame* NewGame() { return FindObjectOfType<ScreenNewGame>(); }
ScreenLoadGame* LoadGame() { return FindObjectOfType<ScreenLoadGame>(); }
// Options and the story-mode choice over the new-game screen; the save detail of a slot in use.
const Station kSaveOptions{"options over the new game",
                           [](ControlsTest& t) {
                               kNewGame.reach(t);
                               if (::testing::Test::HasFatalFailure()) return;
                               Saves()->MenuOptionsSelected();
                               t.Run(0.5);
                           },
                           [](ControlsTest&) { return Saves()->screenOptions->isShown(); }};
const Station kStoryMode{"story-mode choice",
                         [](ControlsTest& t) {
                             kNewGame.reach(t);
                             if (::testing::Test::HasFatalFailure()) return;
                             NewGame()->MenuSelectStoryModeSelected();
                             t.Run(0.5);
                         },
                         [](ControlsTest&) { return Saves()->screenSelectStoryMode->isShown(); }};
void GiveProgress();
const Station kSavesInUse{"save selection, slot 0 in use",
                          [](ControlsTest& t) {
                              GiveProgress();
                              if (!::testing::Test::HasFatalFailure()) ReachSaves(t);
                          },
                          [](ControlsTest&) { return true; }, true};
const Station kLoadGame{"save detail",
                        [](ControlsTest& t) {
                            kSavesInUse.reach(t);
                            if (::testing::Test::HasFatalFailure()) return;
                            t.Key(KeyCode::Space);
                            t.Run(0.5);
                            ASSERT_TRUE(LoadGame() && LoadGame()->isShown());
                        },
                        [](ControlsTest&) { return Saves()->screenLoadGame->isShown(); }};
const Station kStartOffer{"start-of-level offer", [](ControlsTest& t) { ReachOffer(t); },
                          [](ControlsTest&) { return Active(Offer()); }};
const Station kPause{"pause",
                     [](ControlsTest& t) {
                         ReachLevel(t, "normal");
                         if (::testing::Test::HasFatalFailure()) return;
                         t.Key(KeyCode::Space);
                         t.Run(0.5);
                         ASSERT_TRUE(Gui()->screenPause->isShown());
                     },
                     [](ControlsTest&) { return Gui()->screenPause->isShown(); }};
const Station kJournal{"journal",
                       [](ControlsTest& t) {
                           ReachLevel(t, "normal");
                           if (::testing::Test::HasFatalFailure()) return;
                           t.Key(KeyCode::B);
                           t.Run(0.5);
                           ASSERT_TRUE(Gui()->screenData->isShown());
                       },
                       [](ControlsTest&) { return Gui()->screenData->isShown(); }, true};
const Station kDeath{"death certificate", ReachDeath, [](ControlsTest&) { return Dead()->isShown(); }};
const Station kOffer{"revive offer",
                     [](ControlsTest& t) {
                         ReachDeath(t);
                         if (!::testing::Test::HasFatalFailure()) Dead()->OnClickReplay();
                         t.Run(0.2);
                     },
                     [](ControlsTest&) { return Active(Dead()->VideoUI.get()); }};
const Station kLeave{"leave pop-up",
                     [](ControlsTest& t) {
                         ReachDeath(t);
                         if (!::testing::Test::HasFatalFailure()) Dead()->ExitMain();
                         t.Run(0.2);
                     },
                     [](ControlsTest&) { return Active(Dead()->modeExit.get()); }};
const Station kLevelEnd{"level-end prompt",
                        [](ControlsTest& t) {
                            ReachLevel(t, "narrative");
                            if (::testing::Test::HasFatalFailure()) return;
                            FindObjectOfType<QAVFinishLevel>()->GoToNextLevel();
                            t.Run(0.3);
                            ASSERT_TRUE(GameCesData::PromptUp());
                        },
                        [](ControlsTest&) { return GameCesData::PromptUp(); }};

// A level in play reads the keys itself; an Escape there that no screen takes asks whether to quit.
const Station kPlay{"level in play", [](ControlsTest& t) { ReachLevel(t, "normal"); },
                    [](ControlsTest&) { return !HostCallAndroid::ExitAsked() && !Gui()->screenPause->isShown(); }, true};
const Station kExitQuestion{"exit question",
                            [](ControlsTest& t) {
                                ReachLevel(t, "normal");
                                if (::testing::Test::HasFatalFailure()) return;
                                t.Key(KeyCode::Escape);
                                t.Run(0.2);
                                ASSERT_TRUE(HostCallAndroid::ExitAsked());
                            },
                            [](ControlsTest&) { return HostCallAndroid::ExitAsked(); }};

// --- the world map and the results, on a save with progress ---

// Slot 0 with the first stage beaten, the second open and the game once completed: every node
// of the map's overlays has something to offer (levels, the speed run and the reality run).
void GiveProgress() {
    PlayerPrefs::SetString(HeaiUI::kConsentKey, "1");
    StartInSaveSlot(0);
    QAVDataManager* dm = QAVDataManager::Instance();
    ASSERT_TRUE(dm && dm->stages.size() >= 2 && dm->playerData);
    for (auto& level : dm->stages[0]->levels) {
        level->isBeaten = level->isBeatenWithoutGoldfish = true;
        level->bestPlayTime = 61.5f;
        level->totalPlayTime = 200;
    }
    dm->stages[1]->isUnlocked = true;
    dm->playerData->hasCompletedGame = true;
    dm->SaveData();
}

SceneMap* Map() { return FindObjectOfType<SceneMap>(); }
bool MapScreenUp() {
    SceneMap* map = Map();
    if (!map) return false;
    for (QAVGUI* s : std::initializer_list<QAVGUI*>{map->screenMenuMap.get(), map->screenOptions.get(), map->screenData.get(),
                                                     map->screenSelectLevel.get(), map->screenGoldfishMode.get(),
                                                     map->screenSelectStoryMode.get(), map->screenSpecialRun.get()})
        if (s && s->isShown()) return true;
    return false;
}

void ReachMap(ControlsTest& t) {
    GiveProgress();
    if (::testing::Test::HasFatalFailure()) return;
    StartGameMode("normal", "SceneMap");
    Load("SceneMap");
    if (::testing::Test::HasFatalFailure()) return;
    t.Run(2);
    ASSERT_TRUE(Map() && !MapScreenUp());
}

// The map reads the keys itself while none of its screens is up.
const Station kMap{"world map", ReachMap, [](ControlsTest&) { return Map() && !MapScreenUp(); }, true};
const Station kSelectLevel{"level selection",
                           [](ControlsTest& t) {
                               ReachMap(t);
                               if (::testing::Test::HasFatalFailure()) return;
                               Map()->Stage_Selected(Map()->stages[0].get());
                               t.Run(0.5);
                               ASSERT_TRUE(Map()->screenSelectLevel->isShown());
                           },
                           [](ControlsTest&) { return Map()->screenSelectLevel->isShown(); }, true};
const Station kSpecialRuns{"special runs",
                           [](ControlsTest& t) {
                               ReachMap(t);
                               if (::testing::Test::HasFatalFailure()) return;
                               ASSERT_TRUE(Map()->isSpecialStageUnlocked);
                               Map()->Stage_Selected(Map()->stageSpecial.get());
                               t.Run(0.5);
                               ASSERT_TRUE(Map()->screenSpecialRun->isShown());
                           },
                           [](ControlsTest&) { return Map()->screenSpecialRun->isShown(); }};
const Station kMapMenu{"map menu",
                       [](ControlsTest& t) {
                           ReachMap(t);
                           if (::testing::Test::HasFatalFailure()) return;
                           t.Key(KeyCode::M);
                           t.Run(0.5);
                           ASSERT_TRUE(Map()->screenMenuMap->isShown());
                       },
                       [](ControlsTest&) { return Map()->screenMenuMap->isShown(); }};

const Station kMapStoryMode{"map story-mode choice",
                            [](ControlsTest& t) {
                                ReachMap(t);
                                if (::testing::Test::HasFatalFailure()) return;
                                Map()->MenuGoldfishModeSelected();
                                t.Run(0.5);
                                ASSERT_TRUE(Map()->screenSelectStoryMode->isShown());
                            },
                            [](ControlsTest&) { return Map()->screenSelectStoryMode->isShown(); }};

// A results scene after a run of stage 1 in `mode`, once its sheet is counted and the stamp waits.
template <class Results>
void ReachResults(ControlsTest& t, const char* mode, const char* scene) {
    GiveProgress();
    if (::testing::Test::HasFatalFailure()) return;
    StartGameMode(mode, "SceneLevel1a");
    Globals::currentStageIndex = 0;
    Load(scene);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(t.RunUntil([] { return FindObjectOfType<Results>() && FindObjectOfType<Results>()->isReady; }, 15));
    t.Run(0.5);
}
template <class Results>
bool ResultsWait() {
    Results* r = FindObjectOfType<Results>();
    return r && r->isReady;
}
const Station kStoryResults{"story results",
                            [](ControlsTest& t) { ReachResults<SceneEndingStoryMode>(t, "normal", "SceneEnding"); },
                            [](ControlsTest&) { return ResultsWait<SceneEndingStoryMode>(); }, true};
const Station kSpeedResults{"speed-run results",
                            [](ControlsTest& t) { ReachResults<SceneEndingSpeedRunMode>(t, "speedrun", "SceneEndingSpeedRun"); },
                            [](ControlsTest&) { return ResultsWait<SceneEndingSpeedRunMode>(); }, true};
const Station kRealityResults{"reality-run certificate",
                              [](ControlsTest& t) {
                                  ReachResults<SceneEndingRealityRunMode>(t, "reality", "SceneEndingRealityRun");
                              },
                              [](ControlsTest&) { return ResultsWait<SceneEndingRealityRunMode>(); }, true};

const Station* const kStations[] = {&kConsent, &kConsentText, &kMainMenu, &kOptions, &kCredits, &kQuit,
                                    &kInfo,    &kSaves, &kNewGame, &kSaveOptions, &kStoryMode, &kLoadGame, &kStartOffer, &kPause, &kJournal, &kDeath,    &kOffer,   &kLeave,   &kLevelEnd,
                                    &kMap, &kSelectLevel, &kSpecialRuns, &kMapMenu, &kMapStoryMode, &kStoryResults, &kSpeedResults, &kRealityResults,
                                    &kExitQuestion};

// The stations from the start-of-level offer on are in play: a level, the world map, results.
bool InPlay(const Station* s) {
    return std::find(std::begin(kStations), std::end(kStations), s) >=
           std::find(std::begin(kStations), std::end(kStations), &kStartOffer);
}

// The world map itself is played, not pressed: it is the opener of its overlays. The front end
// and the stations in play are two tests, each short enough under the sanitizers.
TEST_F(GameControls, EveryControlAnswersAClickAtItsCentre) {
    for (const Station* s : kStations)
        if (!InPlay(s)) CheckEveryControlByPointer(*s);
}
TEST_F(GameControls, EveryControlInPlayAnswersAClickAtItsCentre) {
    for (const Station* s : kStations)
        if (s != &kMap && InPlay(s)) CheckEveryControlByPointer(*s);
}

// Screens whose keys are not a menu's have keys tests of their own: the options rows (settings
// fields), the journal's list and grid, the save cards, the level selection's arrows, and the
// results' stamp (moved by the arrows, stamped with Space).
TEST_F(GameControls, EveryEntryIsReachedAndPressedByKeys) {
    const Station* ownKeys[] = {&kCredits, &kOptions, &kSaveOptions, &kJournal,      &kSaves,          &kMap,
                                &kSelectLevel, &kStoryResults, &kSpeedResults, &kRealityResults};
    for (const Station* s : kStations)
        if (std::find(std::begin(ownKeys), std::end(ownKeys), s) == std::end(ownKeys)) CheckEveryEntryByKeys(*s);
}

// Each screen closes by keys back to where it was opened, with the focus somewhere all along.
TEST_F(GameControls, EveryScreenIsLeftByKeys) {
    auto call = [](void (SceneMainMenu::*f)()) { return [f](ControlsTest&) { (MainMenu()->*f)(); }; };
    CheckLeftByKeys(kMainMenu, call(&SceneMainMenu::MenuOptionsSelected), kOptions, {KeyCode::Escape});
    CheckLeftByKeys(kMainMenu, call(&SceneMainMenu::MenuCreditsSelected), kCredits, {KeyCode::Escape});
    CheckLeftByKeys(kMainMenu, [](ControlsTest& t) { t.Key(KeyCode::Escape); }, kQuit, {KeyCode::Escape});
    CheckLeftByKeys(kMainMenu, call(&SceneMainMenu::ShowInfo), kInfo, {KeyCode::Escape});
    CheckLeftByKeys(kConsent, [](ControlsTest&) { Consent()->BtnShiyong(); }, kConsentText, {KeyCode::Escape});
    CheckLeftByKeys(kDeath, [](ControlsTest&) { Dead()->OnClickReplay(); }, kOffer, {KeyCode::Escape});
    CheckLeftByKeys(kDeath, [](ControlsTest&) { Dead()->ExitMain(); }, kLeave, {KeyCode::Escape});
    auto node = [](bool special) {
        return [special](ControlsTest&) { Map()->Stage_Selected(special ? Map()->stageSpecial.get() : Map()->stages[0].get()); };
    };
    CheckLeftByKeys(kMap, node(false), kSelectLevel, {KeyCode::Escape});
    CheckLeftByKeys(kMap, node(true), kSpecialRuns, {KeyCode::Escape});
    CheckLeftByKeys(kMap, [](ControlsTest& t) { t.Key(KeyCode::M); }, kMapMenu, {KeyCode::Escape});
    CheckLeftByKeys(kMap, [](ControlsTest&) { Map()->MenuGoldfishModeSelected(); }, kMapStoryMode, {KeyCode::Escape});
    CheckLeftByKeys(kPlay, [](ControlsTest& t) { t.Key(KeyCode::Escape); }, kExitQuestion, {KeyCode::Escape});
    CheckLeftByKeys(kSaves, [](ControlsTest& t) { t.Key(KeyCode::Space); }, kNewGame, {KeyCode::Escape});
    CheckLeftByKeys(kSavesInUse, [](ControlsTest& t) { t.Key(KeyCode::Space); }, kLoadGame, {KeyCode::Escape});
    CheckLeftByKeys(kNewGame, [](ControlsTest&) { Saves()->MenuOptionsSelected(); }, kSaveOptions, {KeyCode::Escape});
    CheckLeftByKeys(kNewGame, [](ControlsTest&) { NewGame()->MenuSelectStoryModeSelected(); }, kStoryMode, {KeyCode::Escape});
}

// An Escape that no screen takes, in a level or on the world map, asks before the program ends:
// under the question nothing moves and the game's keys do nothing; Escape (or "Close") goes
// back to the game as it stood, and "Quit" ends the program.
TEST_F(GameControls, AnEscapeNoScreenTakesAsksBeforeTheProgramEnds) {
    for (const Station* place : {&kPlay, &kMap}) {
        SCOPED_TRACE(place->name);
        Fresh();
        place->reach(*this);
        if (HasFatalFailure()) return;
        VovivCharacter* boy = QAVGameManager::InstanceQAV()->PlayerQAV();
        ASSERT_NE(boy, nullptr);
        Key(KeyCode::Escape);
        ASSERT_TRUE(HostCallAndroid::ExitAsked()) << "no question";
        EXPECT_FALSE(Engine::Get().QuitRequested()) << "ended without asking";
        EXPECT_EQ(Time::timeScale(), 0.f);
        const float x = boy->transform().position().x;
        Input::SetKey(KeyCode::D, true);  // D walks too, and leaves the question's focus alone
        Run(0.5);
        Input::SetKey(KeyCode::D, false);
        EXPECT_NEAR(boy->transform().position().x, x, 0.01f) << "walked under the question";
        const float y = boy->transform().position().y;
        for (KeyCode k : {KeyCode::J, KeyCode::M, KeyCode::B}) Key(k);
        Run(0.3);
        EXPECT_TRUE(HostCallAndroid::ExitAsked()) << "a key of the game took the question away";
        EXPECT_NEAR(boy->transform().position().y, y, 0.01f) << "jumped under the question";
        EXPECT_FALSE(Gui() && Gui()->screenData->isShown()) << "the journal opened under the question";
        EXPECT_FALSE(MapScreenUp()) << "a map screen opened under the question";

        Key(KeyCode::Escape);
        EXPECT_FALSE(HostCallAndroid::ExitAsked());
        EXPECT_EQ(Time::timeScale(), 1.f);
        Run(0.2);
        EXPECT_FALSE(HostCallAndroid::ExitAsked()) << "the Escape that closed it asked again";
        EXPECT_FALSE(Engine::Get().QuitRequested());

        Key(KeyCode::Escape);
        ASSERT_TRUE(HostCallAndroid::ExitAsked());
        Key(KeyCode::Space);  // the question opens on "Close"
        EXPECT_FALSE(HostCallAndroid::ExitAsked());
        EXPECT_FALSE(Gui() && Gui()->screenPause->isShown()) << "the Space also paused the level";
        EXPECT_FALSE(Engine::Get().QuitRequested());

        Key(KeyCode::Escape);
        ASSERT_TRUE(HostCallAndroid::ExitAsked());
        Key(KeyCode::LeftArrow);
        Key(KeyCode::Return);
        EXPECT_TRUE(Engine::Get().QuitRequested()) << "Quit did not end the program";
    }
}

// The level end of a narrative run asks before leaving: the keys answer it, and while it is up
// the level's keys do nothing (no pause under it, the boy stands).
TEST_F(GameControls, TheLevelEndPromptTakesTheKeysAndHoldsTheLevel) {
    kLevelEnd.reach(*this);
    if (HasFatalFailure()) return;
    VovivCharacter* boy = QAVLevelManager::InstanceQAV()->player.get();
    ASSERT_NE(boy, nullptr);
    EXPECT_EQ(Focus(), "SingletonCarrier/GameCesPanel/HeiyeGa/HeyBtn");
    const float x = boy->transform().position().x;
    Input::SetKey(KeyCode::RightArrow, true);
    Run(0.5);
    Input::SetKey(KeyCode::RightArrow, false);
    EXPECT_NEAR(boy->transform().position().x, x, 0.05f) << "walked on under the prompt";
    traces.clear();
    Key(KeyCode::Space);
    EXPECT_FALSE(Gui()->screenPause->isShown()) << "the Space paused the level";
    EXPECT_FALSE(GameCesData::PromptUp());
    int shown = 0, hidden = 0;
    for (const auto& t : traces) {
        hidden += t.find("\"event\":\"screen\",\"name\":\"HeiyeGa\",\"state\":\"hidden\"") != std::string::npos;
        shown += t.find("\"name\":\"HeiyeGa\",\"state\":\"shown\"") != std::string::npos;
    }
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(RunUntil([] { return Globals::nextSceneName == "SceneMap"; }, 3)) << "not on the way to the map";
}

// The death certificate in a level: a click on Leave, then Revive, and the revive grants three
// lives through the host, as the same keys do.
TEST_F(GameControls, TheDeathCertificatesButtonsWorkByClickAndByKeys) {
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "keys" : "clicks");
        Fresh();
        kDeath.reach(*this);
        if (HasFatalFailure()) return;
        auto press = [&](const char* path) {
            GameObject* go = GameObject::Find(std::string("Main Camera/GUI/ScreenDead/") + path);
            ASSERT_NE(go, nullptr) << path;
            Click(*EntryCentre(go));
        };
        if (keys) {
            Key(KeyCode::RightArrow);
            Key(KeyCode::Return);
        } else {
            press("ExitNote/Exit");
        }
        ASSERT_TRUE(Active(Dead()->modeExit.get())) << "Leave";
        if (keys)
            Key(KeyCode::Escape);
        else
            press("ModeExit/No");
        ASSERT_FALSE(Active(Dead()->modeExit.get()));
        if (keys) {
            Key(KeyCode::LeftArrow);
            Key(KeyCode::Return);
        } else {
            press("ExitNote/Replay");
        }
        ASSERT_TRUE(Active(Dead()->VideoUI.get())) << "Revive";
        if (keys)
            Key(KeyCode::Return);  // "watch" is chosen first
        else
            press("VideoUI/Yes");
        Run(0.2);
        EXPECT_FALSE(Dead()->isShown());
        EXPECT_EQ(Globals::gameNumDeaths, 3);
    }
}

// Closed and opened again before its fade-out ends, the information pop-up stays.
TEST_F(GameControls, TheInformationPopUpReopenedQuicklyStaysOpen) {
    ReachMainMenu(*this);
    if (HasFatalFailure()) return;
    SceneMainMenu* menu = MainMenu();
    menu->ShowInfo();
    Run(0.5);
    menu->HideInfo();
    Run(0.1);
    menu->ShowInfo();
    Run(1);
    EXPECT_TRUE(Active(menu->popupInfo.get()));
    EXPECT_FALSE(menu->menuSelector->isEnabled());
    Key(KeyCode::Space);
    Run(0.5);
    EXPECT_FALSE(Active(menu->popupInfo.get()));
    EXPECT_TRUE(menu->menuSelector->isEnabled());
}

// A click does on the options, the journal and the credits what their keys do: a row's name
// focuses it, its arrows and its switch change it, the tabs switch, and the close buttons close.
TEST_F(GameControls, ThePointerChangesTheOptionsAndClosesTheirScreens) {
    auto press = [&](const std::string& path) {
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        auto at = EntryCentre(go);
        ASSERT_TRUE(at) << path;
        Click(*at);
    };
    kOptions.reach(*this);
    if (HasFatalFailure()) return;
    ScreenOptions* options = MainMenu()->screenOptions.get();
    auto* settings = options->GetComponentInChildren<ScreenOptionsPanelSettings>();
    ASSERT_NE(settings, nullptr);
    const std::string rows = "MainMenu/ScreenOptions/Content/Settings/Rows/";
    press(rows + "Music/Name");
    EXPECT_EQ(settings->currentFieldIndex, ScreenOptionsPanelSettings::BGM);
    const float music = BGMusicManager::Instance()->GetVolume();
    press(rows + "Effects/Left");
    EXPECT_EQ(settings->currentFieldIndex, ScreenOptionsPanelSettings::SFX);
    EXPECT_NEAR(SoundManager::Instance()->EffectsVolume(), 0.9f, 1e-4);
    press(rows + "Effects/Right");
    EXPECT_NEAR(SoundManager::Instance()->EffectsVolume(), 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(BGMusicManager::Instance()->GetVolume(), music) << "another row changed";
    const bool vsync = QualitySettings::vSyncCount() > 0;
    press(rows + (vsync ? "VSync/On" : "VSync/Off"));
    EXPECT_EQ(QualitySettings::vSyncCount() > 0, !vsync);
    press(rows + "Language/Right");
    EXPECT_NE(Localization::CurrentLanguage(), "English");
    press(rows + "Language/Left");
    EXPECT_EQ(Localization::CurrentLanguage(), "English");

    press("MainMenu/ScreenOptions/Content/Tabs/Controls");
    EXPECT_EQ(options->currentPanelIndex, 1);
    auto* controls = options->GetComponentInChildren<ScreenOptionsPanelControls>();
    ASSERT_NE(controls, nullptr);
    for (int tab : {0, 1}) {
        press(std::string("MainMenu/ScreenOptions/Content/Controls/") + (tab ? "KeyTab" : "PadTab"));
        EXPECT_EQ(controls->tabId, tab);
    }
    press("MainMenu/ScreenOptions/Content/Tabs/Settings");
    EXPECT_EQ(options->currentPanelIndex, 0);
    press("MainMenu/ScreenOptions/Content/Close");
    EXPECT_FALSE(options->isShown());
    Run(0.2);
    EXPECT_TRUE(MainMenu()->menuSelector->isEnabled()) << "the menu did not get the input back";

    Fresh();
    kCredits.reach(*this);
    if (HasFatalFailure()) return;
    press("MainMenu/ScreenCredits/Content/Close");
    EXPECT_FALSE(MainMenu()->screenCredits->isShown());

    Fresh();
    kJournal.reach(*this);
    if (HasFatalFailure()) return;
    press("Main Camera/GUI/ScreenData/content/Close");
    EXPECT_FALSE(Gui()->screenData->isShown());
    EXPECT_FALSE(QAVGameManager::InstanceQAV()->Paused);
}

// The save screens' touch buttons answer only while their menu has the input: a tap on the
// new-game screen's close button under the options or the story-mode choice does nothing, and
// the save selection's back button goes back from the cards, not through a screen over them.
TEST_F(GameControls, TheSaveScreensTouchButtonsAnswerOnlyWhileTheirMenuHasTheInput) {
    const std::string close = "SelectSave/ScreenNewGame/Content/Menu/Close", back = "SelectSave/Back";
    const struct {
        const Station* at;
        std::string button;
        bool back;  // whether the tap leaves for the title
    } cases[] = {{&kSaveOptions, close, false}, {&kStoryMode, close, false}, {&kNewGame, back, false},
                 {&kSaves, back, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at->name + ": " + c.button);
        Fresh();
        c.at->reach(*this);
        if (HasFatalFailure()) return;
        const bool newGame = Saves()->screenNewGame->isShown();
        auto at = EntryCentre(GameObject::Find(c.button));
        ASSERT_TRUE(at);
        Click(*at);
        Run(0.2);
        EXPECT_TRUE(c.at->shown(*this));
        EXPECT_EQ(Saves()->screenNewGame->isShown(), newGame);
        EXPECT_EQ(Saves()->isHalted, c.back);
    }
}

// The journal's touch arrows move its selection as the keys do: pressed, the list steps down
// once; let go, it stays.
TEST_F(GameControls, TheJournalsTouchArrowsMoveItsSelection) {
    kJournal.reach(*this);
    if (HasFatalFailure()) return;
    auto entries = [&] {
        std::vector<int> out;
        for (const auto& t : traces)
            if (t.find("\"event\":\"journal\"") != std::string::npos) {
                const size_t at = t.find("\"entry\":");
                out.push_back(std::stoi(t.substr(at + 8)));
            }
        return out;
    };
    traces.clear();
    const Vector2 down = Centre(GameObject::Find("Main Camera/GUI/ScreenData/JournalPad/Down"));
    Pointer::SetMouse(down, true);
    Frames(1, kDt);
    Pointer::SetMouse(down, false);
    Run(0.2);
    EXPECT_EQ(entries(), std::vector<int>{1}) << "one step down from the first entry";
    Run(1);
    EXPECT_EQ(entries(), std::vector<int>{1}) << "it went on moving after the release";
}

// Escape closes the special runs (through the "Cancel" button the key also feeds) and does
// nothing more: the map goes on, the boy can walk again, and the program does not end.
TEST_F(GameControls, EscapeClosesTheSpecialRunsAndOnlyThem) {
    kSpecialRuns.reach(*this);
    if (HasFatalFailure()) return;
    Key(KeyCode::Escape);
    EXPECT_FALSE(Map()->screenSpecialRun->isShown());
    Run(0.2);
    EXPECT_FALSE(Engine::Get().QuitRequested()) << "the Escape also ended the program";
    EXPECT_FALSE(Map()->isPlayerFrozen);
    EXPECT_FALSE(MapScreenUp());
}

// The credits say how to leave them.
TEST_F(GameControls, TheCreditsHintNamesEscape) {
    kCredits.reach(*this);
    if (HasFatalFailure()) return;
    bool told = false;
    for (TextMesh* t : MainMenu()->screenCredits->GetComponentsInChildren<TextMesh>())
        told = told || t->text.find("[Esc]") != std::string::npos;
    EXPECT_TRUE(told);
}

}  // namespace
