// The hand-over between scenes and the front end: the fader's timings, the loading scenes'
// timelines and fallbacks, the save cards, the settings rows and the guard against a second
// scene change. Each test keeps its preferences and save file in a folder of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameplay/BGMusicManager.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/display/QualitySettings.hpp"
#include "platform/Wiring.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/SaveSlotGUI.hpp"
#include "screens/SceneMainMenu.hpp"
#include "screens/SceneSelectSave.hpp"
#include "screens/ScreenFader.hpp"
#include "screens/ScreenOptions.hpp"
#include "screens/ScreenOptionsPanelSettings.hpp"
#include "screens/SettingField.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Scene changes are followed through the active scene's name and through the trace. Frames are
// stepped at a fixed sixtieth of a second, so the tests can add up elapsed time themselves and
// compare it with the scenes' timelines.
class FlowTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    TempDir data;
    std::string savedData;

    void SetUp() override {
        EngineTest::SetUp();
        // Remembered before the redirection, because TearDown has to give the same folder back.
        savedData = Folders::persistentDataPath();
        Folders::SetPersistentData(data.path());
        PlayerPrefs::Reload();
        Localization::Reload();
        QualitySettings::ResetForTests();
        // The time scale and the hand-over globals are static and some tests alter them, so each
        // test starts from known values: a running clock, no next scene, a white fader and no
        // stage chosen.
        Time::SetTimeScale(1);
        Globals::nextSceneName.clear();
        Globals::lastFaderColor = Color::white();
        Globals::currentStageIndex = -1;
        Globals::currentLevelIndex = 0;
    }
    void TearDown() override {
        // The engine goes down while the test's folder is still in force. Then the old folder is
        // restored, and the preferences and languages are reloaded so that they no longer reflect
        // this test's data.
        EngineTest::TearDown();
        Folders::SetPersistentData(savedData);
        PlayerPrefs::Reload();
        Localization::Reload();
        QualitySettings::ResetForTests();
        Time::SetTimeScale(1);
    }
    // A data manager that writes a plain save file into the test's folder.
    QAVDataManager* MakeDataManager() {
        // The file settings are assigned before any frame runs. Callers step one frame afterwards
        // and then clear the traces, so that only what happens from there on is counted.
        GameObject* go = GameObject::Create("QAVDataManager");
        auto* dm = go->AddComponent<QAVDataManager>();
        dm->fileName = "test_save.dat";
        dm->isFileTypeBinary = false;
        dm->isLoadData = true;
        return dm;
    }
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(scene, &error)) << error;
    }
    int Count(const std::string& event) const {
        int n = 0;
        // A plain text search, so it depends on the trace being written without a space after the
        // colon. The closing quote keeps a name from matching a longer one that begins the same
        // way. A line adds at most one.
        for (auto& t : traces) n += t.find("\"event\":\"" + event + "\"") != std::string::npos;
        return n;
    }
    // Runs frames until the active scene is `name`; the real time it took, or -1.
    double RunUntilScene(const std::string& name, double limit = 10) {
        double t = 0;
        // The scene is checked after each step, so a success is at least one frame long. The -1 of
        // a timeout also fails the callers' lower bounds, such as "greater than 0.2".
        while (t < limit) {
            Frames(1, kDt);
            t += kDt;
            if (SceneManager::ActiveSceneName() == name) return t;
        }
        return -1;
    }
};

// --- fader ---

TEST_F(FlowTest, TheFaderCoversAndUncoversOnTheScaledClock) {
    GameObject* go = GameObject::Create("Fader");
    // Placed off centre and, below, given an opaque colour, so that the position of zero and the
    // alpha of zero are seen to come from adding the fader. No frame is needed for either.
    go->transform().localPosition = Vector3(3, 2, 1);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->color = Color{0.2f, 0.3f, 0.4f, 1};
    auto* fader = go->AddComponent<ScreenFader>();
    Vector3 p = go->transform().position();
    EXPECT_EQ(p, Vector3(0, 0, 0)) << p.x << "," << p.y << "," << p.z;
    EXPECT_FLOAT_EQ(r->color.a, 0) << "starts invisible";

    // The colour's own alpha is not used: a half-transparent colour still covers fully.
    fader->FadeIn(0.5f, Color{1, 0, 0, 0.5f});
    // 15 frames are 0.25 s, half of the fade. The wide bounds ask only that it is partly done and
    // leave the shape of the curve open; 20 more frames pass the 0.5 s, and the cover must then be
    // complete.
    Frames(15, kDt);
    EXPECT_GT(r->color.a, 0.2f);
    EXPECT_LT(r->color.a, 0.95f);
    Frames(20, kDt);
    EXPECT_FLOAT_EQ(r->color.a, 1);
    EXPECT_FLOAT_EQ(r->color.r, 1);

    Time::SetTimeScale(0);
    fader->FadeOut(0.2f, Color::white());
    // A full second of frames is five times the length of the fade, yet nothing moves at time
    // scale 0. Once the clock runs again, 15 frames (0.25 s) are enough to finish the 0.2 s.
    Frames(60, kDt);
    EXPECT_FLOAT_EQ(r->color.a, 1) << "a frozen clock holds the fade";
    Time::SetTimeScale(1);
    Frames(15, kDt);
    EXPECT_FLOAT_EQ(r->color.a, 0);
    EXPECT_EQ(Count("fade"), 2);
}

// --- loading scenes ---

TEST_F(FlowTest, APlainLoadingSceneWithNoUsableNameGoesToTheMainMenu) {
    for (const char* next : {"", "SceneNotInTheBuild"}) {
        SCOPED_TRACE(next);
        Globals::nextSceneName = next;
        // Black differs from the white that SetUp leaves, so the background's colour is known to
        // come from this value.
        Globals::lastFaderColor = Color{0, 0, 0, 1};
        Load("SceneLoadingBlank");
        auto* bg = GameObject::Find("Background")->GetComponent<SpriteRenderer>();
        EXPECT_EQ(bg->color, (Color{0, 0, 0, 1})) << "the background takes the hand-over's colour";
        EXPECT_GT(RunUntilScene("SceneMainMenu"), 0.2);
    }
    EXPECT_TRUE(Logged("SceneNotInTheBuild"));
    // The plain loading scene only passes through; writing the save is left to the other two
    // loading scenes.
    EXPECT_EQ(Count("save_written"), 0);
}

TEST_F(FlowTest, ThePictureLoadingSceneSavesOnceUnderItsIconThenLoads) {
    QAVDataManager* dm = MakeDataManager();
    Frames(1, kDt);
    traces.clear();
    Globals::currentStageIndex = 9;  // beyond the pictures: the first one shows
    Globals::nextSceneName = "SceneMap";
    Load("SceneLoading");
    Frames(1, kDt);
    // One frame has already run since the load, so the clock starts at one step. The -1 values
    // mean "not seen yet" and are replaced only the first time.
    double t = kDt, savingAt = -1, loadingAt = -1, savedAt = -1;
    EXPECT_TRUE(GameObject::Find("Pictures/Stage1") != nullptr);
    // This and the icon checks below depend on Find passing over inactive objects: a name that is
    // not found is a thing that is not shown.
    EXPECT_EQ(GameObject::Find("Pictures/Stage2"), nullptr);
    auto* tip = GameObject::Find("ProTips")->GetComponent<TextMesh>();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for the prefix. The next check then requires some tip after it.
    EXPECT_EQ(tip->text.rfind(Localization::Translate("UI/protip") + " ", 0), 0u) << tip->text;
    EXPECT_GT(tip->text.size(), Localization::Translate("UI/protip").size() + 1);

    while (SceneManager::ActiveSceneName() == "SceneLoading" && t < 5) {
        Frames(1, kDt);
        t += kDt;
        GameObject* saving = GameObject::Find("IconSaving");
        GameObject* loading = GameObject::Find("IconLoading");
        if (saving && savingAt < 0) savingAt = t;
        if (loading && loadingAt < 0) loadingAt = t;
        if (Count("save_written") > 0 && savedAt < 0) savedAt = t;
    }
    // The write falls under the saving icon at 0.3 s, and the loading icon follows at 1.2 s. The
    // tolerance of 0.04 s is a little more than two frames, as the times are sampled once a frame.
    EXPECT_NEAR(savingAt, 0.3, 0.04);
    EXPECT_NEAR(savedAt, 0.3, 0.04);
    EXPECT_NEAR(loadingAt, 1.2, 0.04);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneMap");
    EXPECT_EQ(Count("save_written"), 1);
    (void)dm;
}

TEST_F(FlowTest, TheBetweenLevelsSceneSavesAfterTheWalkAndAHalfSecondAtAFrozenTimeScale) {
    MakeDataManager();
    Frames(1, kDt);
    traces.clear();
    Globals::currentStageIndex = 0;
    Globals::currentLevelIndex = 0;
    Globals::nextSceneName = "SceneMap";
    Time::SetTimeScale(0);  // as a level may leave it
    Load("SceneLoadingLevel");
    auto point = [](const char* path) { return GameObject::Find(path)->transform().position(); };
    Vector3 a = point("Map/Stage1/Level0/P0"), b = point("Map/Stage1/Level0/P1"), c = point("Map/Stage1/Level1/P0");
    // The expected time is worked out from the map itself: the way between the first level's two
    // points, then on to the next level's first point, at 1.5 units a second. A way of 3 units
    // would take 2 s and put the save at 2.5 s.
    double walk = (std::hypot(b.x - a.x, b.y - a.y) + std::hypot(c.x - b.x, c.y - b.y)) / 1.5;
    // A map whose points coincide would make the timing below meaningless, so a walk of real
    // length is required first.
    ASSERT_GT(walk, 0.5);
    double t = 0, savedAt = -1;
    while (SceneManager::ActiveSceneName() == "SceneLoadingLevel" && t < 10) {
        Frames(1, kDt);
        t += kDt;
        // The time is counted in frames stepped, not read from the game's clock, so it keeps
        // advancing although the time scale is 0.
        if (Count("save_written") > 0 && savedAt < 0) savedAt = t;
    }
    EXPECT_NEAR(savedAt, walk + 0.5, 0.05);
    EXPECT_EQ(Count("save_written"), 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneMap");
}

// --- boot and splash ---

TEST_F(FlowTest, TheBootFadesThroughWhiteAndHandsOverWithoutWritingTheColour) {
    Globals::lastFaderColor = Color{0.2f, 0.4f, 0.6f, 1};  // whatever an earlier scene left
    PlayerPrefs::SetString("Vossandrel_Priva", "1");  // consent given in an earlier run
    Load("SceneStartup");
    double t = 0, requestAt = -1;
    while (SceneManager::ActiveSceneName() == "SceneStartup" && t < 8) {
        Frames(1, kDt);
        t += kDt;
        // Only the first frame that shows the request counts. The sum checked below is about 5.42
        // s, well inside the loop's limit of 8.
        if (requestAt < 0 && Count("scene_request") > 0) requestAt = t;
    }
    PlayerPrefs::DeleteKey("Vossandrel_Priva");
    // The host's advisory (from the first frame) for 2 s, then 3.4 s through white.
    EXPECT_NEAR(requestAt, 2.0 + 1.0 / 60 + 3.4, 0.05);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneLoadingBlank");
    EXPECT_EQ(Globals::nextSceneName, "SceneMainMenu");
    EXPECT_EQ(Globals::lastFaderColor, (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(FlowTest, TheSplashShowsItsScreensInTurnThenLoadsTheMainMenuDirectly) {
    Load("SceneSplash");
    // Two logo screens: 1.5 s each, then 0.8 s.
    EXPECT_NEAR(RunUntilScene("SceneMainMenu"), 3.8, 0.05);
    // The splash loads its target without the fading hand-over, so no request appears in the
    // trace.
    EXPECT_EQ(Count("scene_request"), 0);
}

// --- save cards ---

TEST_F(FlowTest, TheCardsWriteThePercentageWithOneOrTwoDecimals) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0, "0.0%"}, {0.5f, "0.5%"}, {1, "1.0%"}, {12.345f, "12.35%"}, {100, "100.0%"}, {NAN, "0.0%"}};
    // At least one decimal is kept and at most two: 1 becomes "1.0%", while 12.345 is rounded to
    // "12.35%". A value that is not a number is shown as zero and never reaches the card as text.
    for (const Case& c : cases) EXPECT_EQ(SaveSlotGUI::FormatPercentage(c.value), c.text) << c.value;
}

TEST_F(FlowTest, ACardShowsItsEmptyFaceOrTheSlotsFigures) {
    GameObject* go = GameObject::Create("Card");
    auto make = [&](const char* name) {
        GameObject* t = GameObject::Create(name);
        t->transform().SetParent(&go->transform(), false);
        return t;
    };
    auto* card = go->AddComponent<SaveSlotGUI>();
    card->content = make("Content");
    card->emptyContent = make("Empty");
    card->textTotalDeaths = make("Deaths")->AddComponent<TextMesh>();
    card->textPercentage = make("Percentage")->AddComponent<TextMesh>();
    card->textDODeath = make("Death")->AddComponent<TextMesh>();
    ::SaveData empty;
    // An inactive slot swaps the two faces and leaves the texts as they were, so the deaths stay
    // an empty string instead of "0".
    card->InitView(empty);
    EXPECT_FALSE(card->content->activeSelf());
    EXPECT_TRUE(card->emptyContent->activeSelf());
    EXPECT_EQ(card->textTotalDeaths->text, "");

    ::SaveData used;
    used.isActive = true;
    used.playerData.numTotalDeaths = 12;
    // The stamp is in milliseconds. It lies far from the turn of the year, so the time zone cannot
    // change the year, which is the only part checked; the rest of the date's format is left free.
    used.timeStampLastUpdated = 1700000000000;  // 14 November 2023
    card->InitView(used);
    EXPECT_TRUE(card->content->activeSelf());
    EXPECT_FALSE(card->emptyContent->activeSelf());
    EXPECT_EQ(card->textTotalDeaths->text, "12");
    EXPECT_EQ(card->textPercentage->text, "0.0%");
    EXPECT_NE(card->textDODeath->text.find("2023"), std::string::npos) << card->textDODeath->text;
}

// --- save selection: new, load, delete and the halted guard ---

TEST_F(FlowTest, NewGameWritesTheSlotOnceAndIgnoresASecondPress) {
    QAVDataManager* dm = MakeDataManager();
    Frames(1, kDt);
    Load("SceneSelectSave");
    Frames(2, kDt);
    auto* select = FindObjectOfType<SceneSelectSave>();
    ASSERT_TRUE(select);
    traces.clear();
    // The first card has the focus when the scene opens, so one call is enough here. A card
    // without focus needs two, as the next test shows.
    select->OnSelectSlot(0);  // already focused: opens the new-game screen
    EXPECT_EQ(Globals::storyModeType, StoryModeType::Normal);
    Globals::storyModeType = StoryModeType::GoldFish;  // chosen on the new-game screen
    // The first press saves, marks the scene as halted and starts to leave. The three calls after
    // it, a repeat, another card and the way back, must all be dropped, or the slot could be
    // written twice or the focus could move during the change.
    select->GoPlayNew();
    select->GoPlayNew();
    select->OnSelectSlot(1);
    select->OnBackScene();
    EXPECT_TRUE(select->isHalted);
    EXPECT_EQ(Count("save_written"), 1);
    EXPECT_TRUE(dm->saves[0].isActive);
    EXPECT_EQ(dm->currentSaveDataId, 0);
    EXPECT_EQ(select->currentSlotIndex, 0) << "no card moves once leaving";
    EXPECT_EQ(Globals::storyModeType, StoryModeType::GoldFish) << "the chosen type outlives the fresh slot";
    // Two thirds of a second pass before counting, so a second request that arrived late would be
    // caught as well.
    Frames(40, kDt);
    EXPECT_EQ(Count("scene_request"), 1);
    for (auto& t : traces)
        if (t.find("scene_request") != std::string::npos) {
            // The two fields are matched as one piece of text, so they must stand next to each
            // other in this order in the trace line.
            EXPECT_NE(t.find("\"loading\":\"SceneLoadingBlank\",\"color\":\"#000000\""), std::string::npos) << t;
        }
}

TEST_F(FlowTest, AUsedSlotOpensTheLoadScreenAndDeletingItShowsTheEmptyFace) {
    QAVDataManager* dm = MakeDataManager();
    Frames(1, kDt);
    // The slot is filled before the scene loads, so its card is built from a used slot.
    dm->InitNewSaveData(1);
    // The save keeps the story type as a number; 2 is read back as Narrative when the slot is
    // opened.
    dm->saves[1].storyMode = 2;
    Load("SceneSelectSave");
    Frames(2, kDt);
    auto* select = FindObjectOfType<SceneSelectSave>();
    select->OnSelectSlot(1);  // focus
    EXPECT_EQ(select->currentSlotIndex, 1);
    select->OnSelectSlot(1);  // open
    EXPECT_EQ(Globals::storyModeType, StoryModeType::Narrative) << "the slot's own type";
    EXPECT_TRUE(GameObject::Find("SelectSave/ScreenLoadGame") != nullptr);
    // Deleting has three effects to check: the slot becomes inactive, the load screen closes, and
    // the card changes to its empty face without the scene being loaded again.
    select->DeleteSaveData();
    EXPECT_FALSE(dm->saves[1].isActive);
    EXPECT_EQ(GameObject::Find("SelectSave/ScreenLoadGame"), nullptr);
    EXPECT_TRUE(GameObject::Find("SelectSave/Cards/Slot1/Empty") != nullptr);
    EXPECT_EQ(GameObject::Find("SelectSave/Cards/Slot1/Content"), nullptr);
}

TEST_F(FlowTest, TheMouseFocusesACardThenOpensIt) {
    WirePlatformModules();  // the pointer reaches colliders through the physics world
    MakeDataManager();
    Frames(1, kDt);
    Load("SceneSelectSave");
    Frames(2, kDt);
    auto* select = FindObjectOfType<SceneSelectSave>();
    // 720 pixels over 10.8 units; the second card sits at y -0.5.
    auto click = [&](float worldX, float worldY) {
        // The view is centred on pixel (640, 360) and one unit is 720 / 10.8, about 66.7 pixels.
        // World (2, -0.5) therefore becomes about (773.3, 326.7), with y growing upwards.
        Vector2 at{640 + worldX * 720 / 10.8f, 360 + worldY * 720 / 10.8f};
        // Press and release each get a frame of their own, so the pointer sees both changes and
        // the next click begins from a released button.
        for (bool down : {true, false}) {
            Pointer::SetMouse(at, down);
            Frames(1, kDt);
        }
    };
    click(2, -0.5f);
    EXPECT_EQ(select->currentSlotIndex, 1);
    EXPECT_EQ(GameObject::Find("SelectSave/ScreenNewGame"), nullptr);
    click(2, -0.5f);
    EXPECT_TRUE(GameObject::Find("SelectSave/ScreenNewGame") != nullptr);
}

TEST_F(FlowTest, TheMainMenuStartsOneChangeAndTheMenuStaysOffAfterIt) {
    Load("SceneMainMenu");
    Frames(2, kDt);
    auto* menu = FindObjectOfType<SceneMainMenu>();
    ASSERT_TRUE(menu);
    menu->MenuContinueSelected();
    // The repeat and the options call both arrive while the menu is already leaving. Neither may
    // act: one request is counted at the end, and the options screen stays closed.
    menu->MenuContinueSelected();
    menu->MenuOptionsSelected();
    Frames(1, kDt);
    EXPECT_FALSE(menu->menuSelector->isEnabled());
    EXPECT_FALSE(menu->screenOptions->isShown());
    EXPECT_GT(RunUntilScene("SceneSelectSave"), 0.5);
    EXPECT_EQ(Count("scene_request"), 1);
}

// --- settings rows ---

TEST_F(FlowTest, ASelectorWrapsItsValueAndAnEmptyListShowsNothing) {
    GameObject* go = GameObject::Create("Row");
    auto* text = go->AddComponent<TextMesh>();
    auto* row = go->AddComponent<SettingFieldSelector>();
    row->text = text;
    row->SetValueTexts({"a", "b", "c"});
    // Stepping past either end comes round to the other: with three texts -1 becomes 2 and 3
    // becomes 0. With no texts there is nothing to wrap by, so any value settles at 0.
    row->SetValue(-1);
    EXPECT_EQ(row->value, 2);
    EXPECT_EQ(text->text, "c");
    row->SetValue(3);
    EXPECT_EQ(row->value, 0);
    row->SetValueTexts({});
    row->SetValue(5);
    EXPECT_EQ(row->value, 0);

    auto* slider = GameObject::Create("Slider")->AddComponent<SettingFieldSlider>();
    // Eleven texts make 10 the last index, so a new slider stands at its upper end without any
    // setup.
    EXPECT_EQ(slider->valueTexts.size(), 11u);
    EXPECT_EQ(slider->value, 10);
}

// The settings panel is reached as a player would reach it, through the main menu. It stays null
// until OpenOptions has run, so that call comes first in every test here.
class OptionsTest : public FlowTest {
protected:
    ScreenOptionsPanelSettings* panel = nullptr;
    void OpenOptions() {
        Load("SceneMainMenu");
        Frames(2, kDt);
        auto* menu = FindObjectOfType<SceneMainMenu>();
        menu->MenuOptionsSelected();
        Frames(2, kDt);
        panel = FindObjectOfType<ScreenOptionsPanelSettings>();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->isShown());
    }
    std::string RowText(int row) {
        // A row that is not a selector, or has no text attached, gives an empty string, which
        // fails a comparison instead of crashing.
        auto* selector = dynamic_cast<SettingFieldSelector*>(panel->fields[row].get());
        return selector && selector->text ? selector->text->text : std::string();
    }
};

TEST_F(OptionsTest, VolumesStayWithinZeroAndOneAndAreStored) {
    OpenOptions();
    BGMusicManager* music = BGMusicManager::Instance();
    // Starting at full volume makes the next step up the overflowing case. The default of -1 in
    // the preference reads below cannot be mistaken for a stored volume.
    music->SetVolume(1);
    panel->OnChangeBGM(0.1f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BGMVolume", -1), 1);
    // Ten steps of 0.1 need not land on exactly zero in floating point, so the row's rounded text
    // is checked first. The eleventh step goes below zero for certain and must be held at 0.
    for (int i = 0; i < 10; ++i) panel->OnChangeBGM(-0.1f);
    Frames(1, kDt);
    EXPECT_EQ(RowText(ScreenOptionsPanelSettings::BGM), "0%");
    panel->OnChangeBGM(-0.1f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BGMVolume", -1), 0);

    SoundManager::Instance()->SetEffectsVolume(0.5f);
    panel->OnChangeSFX(0.1f);
    EXPECT_NEAR(PlayerPrefs::GetFloat("SFXVolume", -1), 0.6f, 1e-5);
    // The volume is stored at once, but the row's text is read only after a frame has passed.
    Frames(1, kDt);
    EXPECT_EQ(RowText(ScreenOptionsPanelSettings::SFX), "60%");
}

TEST_F(OptionsTest, TheKeyboardTogglesVerticalSyncFromAnyCountAndChangesEachHoldOnce) {
    OpenOptions();
    // 2 is neither of the two values the row switches between. The toggle must treat any count
    // above zero as on, and so go to 0.
    QualitySettings::SetVSyncCount(2);
    panel->ChangeFieldIndex(ScreenOptionsPanelSettings::VSYNC);
    Frames(1, kDt);
    Input::TapKey(KeyCode::Space);
    Frames(2, kDt);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    Input::SetKey(KeyCode::RightArrow, true);
    // Ten frames are an even number: if the held key acted on each of them, the setting would flip
    // back to 0. Ending at 1 fits a single change, and the release adds none.
    Frames(10, kDt);
    EXPECT_EQ(QualitySettings::vSyncCount(), 1) << "a held key acts once";
    Input::SetKey(KeyCode::RightArrow, false);
    Frames(1, kDt);
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
}

TEST_F(OptionsTest, TheLanguageRowWrapsAndEveryBoundTextFollows) {
    OpenOptions();
    // With a single language the wrap would come back to the same one and no text could change.
    ASSERT_GE(panel->languageNames.size(), 2u);
    auto* title = GameObject::Find("MainMenu/Title/Name")->GetComponent<TextMesh>();
    const std::string before = title->text;
    // From index 0 a step of -1 has to reach the last entry, so the expected index is the size
    // less one.
    ASSERT_EQ(panel->currentLanguageId, 0);
    panel->OnChangeLanguage(-1);  // wraps to the last language
    Frames(1, kDt);
    EXPECT_EQ(panel->currentLanguageId, int(panel->languageNames.size()) - 1);
    EXPECT_EQ(Localization::CurrentLanguage(), panel->languageNames.back());
    // Three things must follow the change: the title already on screen, the translation it is
    // bound to, and the stored preference.
    EXPECT_NE(title->text, before);
    EXPECT_EQ(title->text, Localization::Translate("UI/title"));
    EXPECT_EQ(PlayerPrefs::GetString(Localization::kPreferenceKey), panel->languageNames.back());
}

TEST_F(OptionsTest, EmptyListsChangeNothingAndDoNotFail) {
    OpenOptions();
    panel->languageNames.clear();
    // With no entries a wrapping step would have to divide by zero. Both changes must return early
    // and leave the current language and quality level alone.
    panel->numQualityLevels = 0;
    const std::string language = Localization::CurrentLanguage();
    const int quality = QualitySettings::GetQualityLevel();
    panel->OnChangeLanguage(1);
    panel->OnChangeQuality(-1);
    EXPECT_EQ(Localization::CurrentLanguage(), language);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), quality);
}

}  // namespace
