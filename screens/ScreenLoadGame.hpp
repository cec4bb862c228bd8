/*
 * Declares a screen that shows one save record at a time and keeps its own copy of it. The
 * achievement icons outlast a single record and are only tinted anew for the next one.
 */
#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.hpp"
#include "screens/QAVGUI.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/SaveData.hpp"

class AchievementData;
class LocalizedText;
class MenuSelector;
class Modal;
class ScreenOptions;
class ScreenSelectStoryMode;
class SpriteRenderer;
class TextMesh;

// The screen of a used slot: continue, choose the story-mode type, options, delete.
class ScreenLoadGame : public QAVGUI {
    VOVIV_COMPONENT(ScreenLoadGame, QAVGUI)
public:
    Ref<MenuSelector> menuSelector;
    Ref<Modal> popupConfirmDelete;
    Ref<ScreenOptions> screenOptions;
    Ref<ScreenSelectStoryMode> screenSelectStoryMode;
    Ref<SpriteRenderer> snapshot;
    Ref<GameObject> stampCompleted;
    Ref<LocalizedText> textGoldfishMode;  // not written
    Ref<TextMesh> textDOBirth, textDODeath, textPlaytime, textMementos, textPercentage;
    Ref<SpriteRenderer> iconAchievement;  // template of the icons
    // Runs parallel to iconAchievements: entry i of one belongs to entry i of the other.
    std::vector<std::shared_ptr<AchievementData>> achievements;
    std::vector<Ref<SpriteRenderer>> iconAchievements;
    // Tint for an achievement the save has not unlocked; unlocked icons are white.
    Color achievementLockedColor{0.35f, 0.35f, 0.4f, 1};
    // The save's last update time, from which both date texts are made.
    DateTime dataDate;
    ::SaveData saveData;

    using QAVGUI::Show;
    // An overload, not an override. The using line above keeps the base Show() visible, which this
    // declaration would otherwise hide.
    void Show(const ::SaveData& saveData);
    void ChangeLayer(int layer) override;
    void PopupConfirmDelete_OnProceed();
    void MenuContinueGameSelected();
    void MenuSelectStoryModeSelected();
    void MenuDeleteGameSelected();
    void HidePanel();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenLoadGame>& m);

private:
    void WriteDates();
    // True while the pop-up's OnProceed holds this screen's handler.
    bool subscribed_ = false;
};
