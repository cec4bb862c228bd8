/*
 * Runs the save-slot menu: Start fills the cards from the save data, keys and taps move the focus,
 * and choosing the focused card opens the load-game or new-game screen. GoPlayNew, GoPlayContinue
 * and DeleteSaveData then act on saveDataIndex, which SaveSlotSelected must have set first;
 * currentSlotIndex is just the focused card. Leaving the scene goes through GotoSceneCo, which
 * raises isHalted and so shuts out further input.
 */
#include "screens/SceneSelectSave.hpp"

#include <algorithm>
#include <cmath>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/SceneRequest.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/MenuInput.hpp"
#include "screens/SaveSlotGUI.hpp"
#include "screens/SceneFlow.hpp"
#include "screens/ScreenFader.hpp"
#include "screens/ScreenGoldfishMode.hpp"
#include "screens/ScreenLoadGame.hpp"
#include "screens/ScreenNewGame.hpp"
#include "screens/ScreenOptions.hpp"
#include "screens/ScreenSelectStoryMode.hpp"
#include "screens/UISound.hpp"
#include "state/GameConfig.hpp"
#include "state/Globals.hpp"
#include "state/LevelData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"

REGISTER_COMPONENT(SceneSelectSave);

void SceneSelectSave::Fields(Archive& a) {
    a("bgm", bgm)("saveSlots", saveSlots)("screenFader", screenFader)("screenOptions", screenOptions)(
        "screenLoadGame", screenLoadGame)("screenNewGame", screenNewGame)("screenGoldfishMode", screenGoldfishMode)(
        "screenSelectStoryMode", screenSelectStoryMode)("inputAxisThreshold", inputAxisThreshold);
}

void SceneSelectSave::DeclareMessages(MessageBinder<SceneSelectSave>& m) {
    m("GoPlayNew", &SceneSelectSave::GoPlayNew)("GoPlayContinue", &SceneSelectSave::GoPlayContinue)(
        "DeleteSaveData", &SceneSelectSave::DeleteSaveData)("OnSelectSlot", &SceneSelectSave::OnSelectSlot)(
        "OnBackScene", &SceneSelectSave::OnBackScene)("MenuOptionsSelected", &SceneSelectSave::MenuOptionsSelected);
}

namespace {
// Called for key presses alone, hence the fixed "key"; an entry of -1 means that no slot is
// involved.
void TraceHandler(const char* handler, int entry) {
    if (!Trace::Enabled()) return;
    Trace::Event("menu").Str("screen", "SceneSelectSave").Int("entry", entry).Str("handler", handler).Str("by", "key");
}
}  // namespace

void SceneSelectSave::Start() {
    if (GameConfig* config = GameConfig::Instance()) config->Init();
    if (screenOptions) screenOptions->Hide();
    if (screenLoadGame) screenLoadGame->Hide();
    if (screenNewGame) screenNewGame->Hide();
    if (screenGoldfishMode) screenGoldfishMode->Hide();
    if (screenSelectStoryMode) screenSelectStoryMode->Hide();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 1, 1, 2);
    QAVDataManager* data = QAVDataManager::Instance();
    // Cards and saves are paired by index. With four cards and three saves, the last card is left
    // without InitView.
    for (size_t i = 0; i < saveSlots.size(); ++i)
        if (saveSlots[i] && data && i < data->saves.size()) saveSlots[i]->InitView(data->saves[i]);
    if (screenFader) screenFader->FadeOut(2.5f, Color::white());
    SelectSlot(0);
}

void SceneSelectSave::SelectSlot(int index) {
    int count = int(saveSlots.size());
    if (count == 0) return;
    // The focus stops at both ends and does not wrap: with three cards, index -1 becomes 0 and
    // index 3 becomes 2.
    currentSlotIndex = std::clamp(index, 0, count - 1);
    for (int i = 0; i < count; ++i) {
        SaveSlotGUI* card = saveSlots[i].get();
        if (!card) continue;
        bool focused = i == currentSlotIndex;
        // With three cards and the middle one focused, the layers are 1, 4 and 3.
        card->ChangeLayer(focused ? 4 : i + 1);
        if (focused)
            card->Select();
        else
            card->Deselect();
        // Ends the card's running tween before starting another, so that a quick change of focus
        // does not leave two of them pulling towards different sizes.
        NamedTween::Stop(card->gameObject());
        if (focused)
            NamedTween::ScaleTo(card->gameObject(), {{"scale", Vector3{1.2f, 1.2f, 1}}, {"time", 0.4f}});
        else
            NamedTween::ScaleTo(card->gameObject(), {{"scale", Vector3{1, 1, 1}}, {"time", 0.2f}});
    }
}

void SceneSelectSave::Update() {
    auto shown = [](auto& screen) { return screen && screen->isShown(); };
    // Worked out once a frame and kept in the field, because the tap handlers test the same value
    // between updates.
    isMenuEnabled = !isHalted && !shown(screenOptions) && !shown(screenLoadGame) && !shown(screenNewGame);
    if (!isMenuEnabled) return;
    float v = Input::GetAxis("Vertical");
    bool up = (v > 0 && std::fabs(v) > inputAxisThreshold) || Input::GetKey(KeyCode::UpArrow);
    bool down = (v < 0 && std::fabs(v) > inputAxisThreshold) || Input::GetKey(KeyCode::DownArrow);
    if (up) {
        // The state string is a latch: a held key or stick moves the focus by one card, and the
        // next step needs a release or a change of direction. If up and down are held together, up
        // wins.
        if (state != "Up") {
            state = "Up";
            SelectSlot(currentSlotIndex - 1);
            PlayUISound("sfx_ui_click_1");
        }
    } else if (down) {
        if (state != "Down") {
            state = "Down";
            SelectSlot(currentSlotIndex + 1);
            PlayUISound("sfx_ui_click_1");
        }
    } else {
        state.clear();
    }
    if (MenuInput::KeyDown(KeyCode::Space)) {
        PlayUISound("sfx_ui_click_2");
        TraceHandler("SaveSlotSelected", currentSlotIndex);
        SaveSlotSelected();
    }
    if (MenuInput::KeyDown(KeyCode::Escape)) {
        TraceHandler("OnBackScene", -1);
        StartCoroutine("GotoSceneCo", GotoSceneCo("SceneMainMenu", Color::white()));
        PlayUISound("sfx_ui_click_2");
    }
}

void SceneSelectSave::OnSelectSlot(int index) {
    // A tap on a card behind the new-game, load-game or options screen is not for the cards.
    if (isHalted || !isMenuEnabled) return;
    // The first tap on a card focuses it and the second opens it. Slot 0 has the focus from Start,
    // so a single tap opens that one.
    if (index != currentSlotIndex) {
        SelectSlot(index);
    } else {
        PlayUISound("sfx_ui_click_2");
        SaveSlotSelected();
    }
}

void SceneSelectSave::OnBackScene() {
    // As Escape: only while the cards have the input, not through a screen over them.
    if (isHalted || !isMenuEnabled) return;
    StartCoroutine("GotoSceneCo", GotoSceneCo("SceneMainMenu", Color::white()));
    PlayUISound("sfx_ui_click_2");
}

void SceneSelectSave::MenuOptionsSelected() {
    if (!isHalted && screenOptions) screenOptions->Show();
}

void SceneSelectSave::SaveSlotSelected() {
    QAVDataManager* data = QAVDataManager::Instance();
    // The range check comes before saveDataIndex is written, so a card with no save behind it
    // leaves the earlier choice in place.
    if (!data || currentSlotIndex < 0 || currentSlotIndex >= int(data->saves.size())) return;
    saveDataIndex = currentSlotIndex;
    const ::SaveData& slot = data->saves[saveDataIndex];
    // A used slot brings its stored story mode with it, while an empty one starts from Normal.
    // GoPlayNew and GoPlayContinue read the mode back from Globals, so a change made in between
    // counts.
    if (slot.isActive) {
        Globals::storyModeType = StoryModeType(slot.storyMode);
        if (screenLoadGame) screenLoadGame->Show(slot);
    } else {
        Globals::storyModeType = StoryModeType::Normal;
        if (screenNewGame) screenNewGame->Show();
    }
}

void SceneSelectSave::GoPlayNew() {
    QAVDataManager* data = QAVDataManager::Instance();
    if (isHalted || !data || saveDataIndex < 0) return;
    // The chosen mode is held across the two data manager calls and put back afterwards, so
    // InitGame runs with the player's choice whatever those calls do to the global.
    StoryModeType chosen = Globals::storyModeType;
    data->InitNewSaveData(saveDataIndex);
    data->SelectSaveData(saveDataIndex);
    Globals::storyModeType = chosen;
    Globals::InitGame(Globals::GameType::StoryMode, 0, -1);
    std::string first;
    // Each link from stage list to level is checked for empty and null before the scene name is
    // read.
    if (!data->stages.empty() && data->stages[0] && !data->stages[0]->levels.empty() && data->stages[0]->levels[0])
        first = data->stages[0]->levels[0]->sceneName;
    StartCoroutine("GotoSceneCo", GotoSceneCo(Globals::GetSceneMapping(first), Color::black()));
}

// Differs from GoPlayNew in leaving the slot's contents alone and going to the map, with a white
// fade in place of black.
void SceneSelectSave::GoPlayContinue() {
    QAVDataManager* data = QAVDataManager::Instance();
    if (isHalted || !data || saveDataIndex < 0) return;
    StoryModeType chosen = Globals::storyModeType;
    data->SelectSaveData(saveDataIndex);
    Globals::storyModeType = chosen;
    Globals::InitGame(Globals::GameType::StoryMode, 0, -1);
    StartCoroutine("GotoSceneCo", GotoSceneCo("SceneMap", Color::white()));
}

void SceneSelectSave::DeleteSaveData() {
    QAVDataManager* data = QAVDataManager::Instance();
    if (isHalted || !data || saveDataIndex < 0 || saveDataIndex >= int(data->saves.size())) return;
    data->DeleteSaveData(saveDataIndex);
    // The same index is read again after the deletion, so the card shows the slot's new state.
    if (saveDataIndex < int(saveSlots.size()) && saveSlots[saveDataIndex])
        saveSlots[saveDataIndex]->InitView(data->saves[saveDataIndex]);
    if (screenLoadGame) screenLoadGame->Hide();
}

// The name is taken by value because the coroutine uses it after the wait, when a reference to the
// caller's temporary string would dangle.
Routine SceneSelectSave::GotoSceneCo(std::string sceneName, Color faderColor) {
    // Set before the wait, so that during the fade Update returns early and the message handlers
    // do nothing. Nothing here clears it again.
    isHalted = true;
    if (screenLoadGame) screenLoadGame->Hide();
    if (screenNewGame) screenNewGame->Hide();
    Globals::lastFaderColor = faderColor;
    if (screenFader) screenFader->FadeIn(0.5f, faderColor);
    // As long as the fade, so the request goes out when the fade's time is up.
    co_await WaitForSeconds{0.5f};
    SceneRequest{sceneName, "SceneLoadingBlank", faderColor}.Send();
}
