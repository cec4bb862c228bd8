/*
 * Fills the page of a saved game from its SaveData and turns menu choices into messages upwards or
 * into pop-ups. Show copies the record, writes the texts and picture, and builds the achievement
 * icons once; later calls recolour them. Update leaves input to the menu only while no pop-up is
 * open. Deleting takes two steps: the menu opens the confirm pop-up, and its proceed event sends
 * the delete message upwards.
 */
#include "screens/ScreenLoadGame.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/Modal.hpp"
#include "screens/SaveSlotGUI.hpp"
#include "screens/ScreenOptions.hpp"
#include "screens/ScreenSelectStoryMode.hpp"
#include "screens/UISound.hpp"
#include "state/AchievementData.hpp"
#include "state/QAVDataManager.hpp"

REGISTER_COMPONENT(ScreenLoadGame);

// The icon lists, the date and the save record are not archived; Show fills them.
void ScreenLoadGame::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("menuSelector", menuSelector)("popupConfirmDelete", popupConfirmDelete)("screenOptions", screenOptions)(
        "screenSelectStoryMode", screenSelectStoryMode)("snapshot", snapshot)("stampCompleted", stampCompleted)(
        "textGoldfishMode", textGoldfishMode)("textDOBirth", textDOBirth)("textDODeath", textDODeath)(
        "textPlaytime", textPlaytime)("textMementos", textMementos)("textPercentage", textPercentage)(
        "iconAchievement", iconAchievement)("achievementLockedColor", achievementLockedColor);
}

void ScreenLoadGame::DeclareMessages(MessageBinder<ScreenLoadGame>& m) {
    m("MenuContinueGameSelected", &ScreenLoadGame::MenuContinueGameSelected)(
        "MenuSelectStoryModeSelected", &ScreenLoadGame::MenuSelectStoryModeSelected)(
        "MenuDeleteGameSelected", &ScreenLoadGame::MenuDeleteGameSelected)("HidePanel", &ScreenLoadGame::HidePanel);
}

void ScreenLoadGame::Start() {
    if (popupConfirmDelete) popupConfirmDelete->Hide();
}

void ScreenLoadGame::OnEnable() {
    // The flag keeps the handler from being added twice, which would send the delete message twice
    // for one confirmation.
    if (popupConfirmDelete && !subscribed_) {
        popupConfirmDelete->OnProceed.Add(Delegate<>(this, &ScreenLoadGame::PopupConfirmDelete_OnProceed));
        subscribed_ = true;
    }
}

// The handler is removed with a Delegate built from the same object and method as in OnEnable, so
// the two must be changed together. Clearing the flag lets the next OnEnable subscribe again.
void ScreenLoadGame::OnDisable() {
    if (popupConfirmDelete && subscribed_)
        popupConfirmDelete->OnProceed.Remove(Delegate<>(this, &ScreenLoadGame::PopupConfirmDelete_OnProceed));
    subscribed_ = false;
}

void ScreenLoadGame::PopupConfirmDelete_OnProceed() { SendMessageUpwards("DeleteSaveData"); }

void ScreenLoadGame::ChangeLayer(int layer) {
    QAVGUI::ChangeLayer(layer);
    // Set after the base call, so the pop-up ends on layer 99 whatever layer the screen is given.
    if (popupConfirmDelete) popupConfirmDelete->ChangeLayer(99);
}

// Both texts come from the one dataDate, so it must be set before this runs.
void ScreenLoadGame::WriteDates() {
    if (textDOBirth) textDOBirth->SetText(DateTimeUtils::GetVovivBornDateString(dataDate));
    if (textDODeath) textDODeath->SetText(DateTimeUtils::GetDateString(dataDate));
}

void ScreenLoadGame::Show(const ::SaveData& s) {
    QAVGUI::Show();
    saveData = s;
    // When no sprite is found for the save, the picture already on the renderer stays.
    if (Sprite picture = Sprite::Find(SaveSlotGUI::SnapshotOf(s)); snapshot && picture) snapshot->sprite = picture;
    dataDate = DateTimeUtils::FromUnixTime(s.timeStampLastUpdated);
    WriteDates();
    if (textPlaytime) textPlaytime->SetText(DateTimeUtils::TimeSpanToString(s.playerData.timePlayed, false, false));
    if (textMementos) textMementos->SetText(std::to_string(s.GetUnlockedMementoNum()));
    if (textPercentage) textPercentage->SetText(SaveSlotGUI::FormatPercentage(s.GetLevelCompletion() * 100));
    if (stampCompleted) stampCompleted->SetActive(s.playerData.hasCompletedGame);

    QAVDataManager* data = QAVDataManager::InstanceIfAny();
    // Icons are built only while the list is empty, so a second Show makes no duplicates. If the
    // data manager does not exist yet, the step is skipped and tried again on the next Show.
    if (iconAchievements.empty() && iconAchievement && data) {
        achievements.clear();
        Transform* parent = iconAchievement->transform().parent();
        for (auto& achievement : data->achievements) {
            if (!achievement || achievement->achievementType != AchievementData::Type::General) continue;
            GameObject* copy = Instantiate(iconAchievement->gameObject(), parent);
            if (!copy) continue;
            // The offset is the number of icons made so far, so they stand at x 0, 1, 2 in the
            // parent's space. Achievements passed over by the type test leave no gap.
            copy->transform().localPosition = {float(iconAchievements.size()), 0, 0};
            copy->transform().localScale = {1, 1, 1};
            auto* r = copy->GetComponent<SpriteRenderer>();
            if (!r) continue;
            if (Sprite icon = Sprite::Find(achievement->icon)) r->sprite = icon;
            // Both lists grow together, because the recolouring below pairs them by index.
            iconAchievements.push_back(r);
            achievements.push_back(achievement);
        }
        // Done after the loop, so the copies are taken before the template itself is switched off.
        iconAchievement->gameObject()->SetActive(false);
    }
    // Runs on each Show, not just the first, because the icons are kept while the save record may
    // be a different one.
    for (size_t i = 0; i < iconAchievements.size() && i < achievements.size(); ++i)
        if (iconAchievements[i])
            iconAchievements[i]->color =
                s.IsAchievementUnlocked(achievements[i]->id) ? Color::white() : achievementLockedColor;
    if (menuSelector) menuSelector->SelectMenu(0);
    if (popupConfirmDelete) popupConfirmDelete->Hide();
    if (menuSelector) menuSelector->SelectMenu(0);
}

void ScreenLoadGame::MenuContinueGameSelected() { SendMessageUpwards("GoPlayContinue"); }

void ScreenLoadGame::MenuSelectStoryModeSelected() {
    if (screenSelectStoryMode) screenSelectStoryMode->Show();
}

void ScreenLoadGame::MenuDeleteGameSelected() {
    if (popupConfirmDelete) popupConfirmDelete->Show();
}

void ScreenLoadGame::HidePanel() {
    Hide();
    PlayUISound("sfx_ui_click_2");
}

void ScreenLoadGame::Update() {
    // An open pop-up takes the input: the selector is disabled and Escape is not read here, so
    // that key does not close this screen underneath it.
    bool enabled = isShown() && !(popupConfirmDelete && popupConfirmDelete->isShown()) &&
                   !(screenOptions && screenOptions->isShown()) &&
                   !(screenSelectStoryMode && screenSelectStoryMode->isShown());
    if (menuSelector && menuSelector->isEnabled() != enabled) menuSelector->isEnabled(enabled);
    if (!enabled) return;
    WriteDates();
    if (MenuInput::KeyDown(KeyCode::Escape)) HidePanel();
}
