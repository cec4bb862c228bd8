/*
 * Presents the special runs on a tabbed screen: one panel lists the acts with their speed-run
 * times and medals, another offers the reality run once the game is completed. The panels read the
 * data manager each time they are shown and start a run by sending a message upwards, with the
 * stage index for a speed run. Each panel's Update ties its menu to the panel's shown state, so a
 * hidden tab takes no menu input. A separate component routes button clicks to the menu entries.
 */
#include "screens/ScreenSpecialRun.hpp"

#include "edition/SingletonPlain.hpp"
#include "edition/UtliData.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MenuSelector.hpp"
#include "state/AchievementData.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/GameConfig.hpp"
#include "state/MathUtil.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"

namespace {
// "Act 2: <stage name>", worded by the language's own pattern.
std::string ActText(int act, const std::string& stageName) {
    // A result equal to the key is taken as a missing translation, and the English pattern steps
    // in. The marks may stand in either order, as the language needs. The stage name goes in last,
    // so a mark inside it is not replaced.
    std::string text = Localization::Translate("UI/map_special_act");
    if (text == "UI/map_special_act") text = "Act {0}: {1}";
    for (auto [mark, value] : {std::pair<std::string, std::string>{"{0}", std::to_string(act)}, {"{1}", stageName}})
        if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}
}  // namespace

REGISTER_COMPONENT(ScreenSpecialRun);
REGISTER_COMPONENT(ScreenSpecialRunPanelSpeedRunMenu);
REGISTER_COMPONENT(ScreenSpecialRunPanelSpeedRun);
REGISTER_COMPONENT(ScreenSpecialRunPanelRealityRun);
REGISTER_COMPONENT(ScreenRunUIColler);

namespace {
bool UnlockAll() { return GameConfig::Instance() && GameConfig::Instance()->unlockAllFeatures(); }
const StageData* StageAt(int i) {
    QAVDataManager* dm = QAVDataManager::Instance();
    if (!dm || i < 0 || i >= static_cast<int>(dm->stages.size())) return nullptr;
    return dm->stages[i].get();
}
// With everything unlocked this is true even for an act without stage data, so the panel's Show
// tests the stage as well.
bool Playable(int k) {
    const StageData* s = StageAt(k);
    return UnlockAll() || (s && s->isBeaten());
}
// A time of zero means no run yet and shows as dashes.
std::string RunTime(float t) {
    return t > MathUtil::kFloatEpsilon ? DateTimeUtils::TimeSpanToString(t, true, false) : std::string("--:--.---");
}
void SetAlpha(SpriteRenderer* sr, float a) {
    if (!sr) return;
    Color c = sr->color;
    c.a = a;
    sr->color = c;
}
}  // namespace

void ScreenSpecialRun::Show() {
    // A close request left over from another tabbed screen must not shut this one at once.
    SingletonPlain<UtliData>::Instance().UIHideScreenRun = true;
    QAVGUITabs::Show();
    ChangePanel(0);
}

void ScreenSpecialRun::Update() {
    QAVGUITabs::Update();
    if (!isShown()) return;
    UtliData& u = SingletonPlain<UtliData>::Instance();
    // The flag works inverted: false asks the screen to close. It is set back to true so that one
    // request closes one screen.
    if (VirtualInput::GetButtonDown("Cancel") || !u.UIHideScreenRun) {
        u.UIHideScreenRun = true;
        Hide();
    }
}

void ScreenSpecialRunPanelSpeedRunMenu::Fields(Archive& a) {
    a("textAct", textAct)("textPlaytime", textPlaytime)("textDeath", textDeath)("iconAchievement", iconAchievement);
}

void ScreenSpecialRunPanelSpeedRun::Show() {
    QAVGUITabsPanel::Show();
    for (int k = 0; k < kActs && k < static_cast<int>(rows.size()); ++k) {
        ScreenSpecialRunPanelSpeedRunMenu* row = rows[k].get();
        if (!row) continue;
        const StageData* s = StageAt(k);
        const bool shown = s && Playable(k);
        row->gameObject()->SetActive(shown);
        if (!shown) continue;
        if (row->textAct) row->textAct->SetText(ActText(k + 1, s->name()));
        if (row->textPlaytime) row->textPlaytime->SetText(RunTime(s->speedRunTime));
        // Starts empty for each row, so an act without an unlocked speed-run achievement has its
        // icon cleared.
        Sprite medal;
        for (const auto& a : s->achievements)
            if (a && a->achievementType == AchievementData::Type::StageSpeedrun && a->isUnlocked)
                medal = Sprite::Find(a->icon);
        if (row->iconAchievement) row->iconAchievement->sprite = medal;
    }
    if (entriesTaken_ || !menuSelector) return;
    entriesTaken_ = true;  // removed entries stay removed
    const int entries = static_cast<int>(menuSelector->menus.size());
    entryStages.clear();
    for (int k = 0; k < entries; ++k) entryStages.push_back(k);
    // Goes backwards so that a removal does not shift the entries still to be tested. Menu and
    // entryStages lose the same position and stay matched: with four acts and entries and only
    // stages 0 and 2 playable, the list shrinks from 0, 1, 2, 3 to 0, 2.
    for (int k = kActs - 1; k >= 0; --k)
        if (!Playable(k) && k < entries) {
            menuSelector->RemoveMenuAt(k);
            entryStages.erase(entryStages.begin() + k);
        }
}

// The entry's own stage, not its position: after a gap in the beaten acts they differ.
void ScreenSpecialRunPanelSpeedRun::MenuPlaySpeedRunSelected() {
    if (!menuSelector) return;
    const int i = menuSelector->selectedMenuIndex();
    // With entryStages holding 0 and 2, position 1 sends stage 2. A position outside the list is
    // sent as it is.
    const int stage = i >= 0 && i < static_cast<int>(entryStages.size()) ? entryStages[i] : i;
    SendMessageUpwards("GoPlaySpeedRunMode", stage);
}

void ScreenSpecialRunPanelSpeedRun::Update() {
    if (menuSelector) menuSelector->isEnabled(isShown());
}

void ScreenSpecialRunPanelSpeedRun::Fields(Archive& a) {
    QAVGUITabsPanel::Fields(a);
    a("menuSelector", menuSelector)("rows", rows);
}

namespace {
bool Completed() {
    QAVDataManager* dm = QAVDataManager::Instance();
    return dm && dm->playerData && dm->playerData->hasCompletedGame;
}
}  // namespace

void ScreenSpecialRunPanelRealityRun::Show() {
    QAVGUITabsPanel::Show();
    const bool done = Completed();
    if (lockedPanel) lockedPanel->SetActive(!done);
    if (unlockedPanel) unlockedPanel->SetActive(done);
    if (menuSelector) {
        // Stops a fade still running on the menu before starting the new one, so the two do not
        // compete for its alpha.
        NamedTween::Stop(menuSelector->gameObject());
        NamedTween::FadeTo(menuSelector->gameObject(), {{"alpha", done ? 1.f : 0.4f}, {"time", 0.01f}});
    }
    // Past this point Completed has shown that the data manager and its playerData exist, so both
    // are used without a test.
    if (!done) return;
    QAVDataManager* dm = QAVDataManager::Instance();
    const auto& run = dm->playerData->realityRun;
    // A missing run and an unsuccessful one look the same: dashes and a faint stamp.
    if (run && run->isSuccessful) {
        if (textPlaytime) textPlaytime->SetText(DateTimeUtils::TimeSpanToString(run->duration, true, false));
        SetAlpha(stampCompleted.get(), 1);
    } else {
        if (textPlaytime) textPlaytime->SetText("--:--.---");
        SetAlpha(stampCompleted.get(), 0.2f);
    }
}

void ScreenSpecialRunPanelRealityRun::MenuPlayRealityRunSelected() { SendMessageUpwards("GoPlayRealityRunMode"); }

void ScreenSpecialRunPanelRealityRun::Update() {
    // The dimming in Show is only visual; this is what keeps the menu from taking input before the
    // game is completed.
    if (menuSelector) menuSelector->isEnabled(isShown() && Completed());
}

void ScreenSpecialRunPanelRealityRun::Fields(Archive& a) {
    QAVGUITabsPanel::Fields(a);
    a("menuSelector", menuSelector)("lockedPanel", lockedPanel)("unlockedPanel", unlockedPanel)(
        "textPlaytime", textPlaytime)("stampCompleted", stampCompleted);
}

void ScreenRunUIColler::Start() {
    for (int i = 0; i < static_cast<int>(btnGa.size()); ++i)
        if (btnGa[i]) {
            Ref<MenuSelector> m = menus;
            // Captures the reference and the index by value, because the loop's variables are gone
            // by the time of a click. Button i starts menu entry i.
            btnGa[i]->onClick.AddListener([m, i] {
                if (m) m->OnStartGame(i);
            });
        }
}

void ScreenRunUIColler::Onint() {
    // The two lists are paired by position, and the shorter one sets the limit. Visibility is
    // copied once per call, so this has to run again after the SprieGa objects are switched.
    for (int i = 0; i < static_cast<int>(SprieGa.size()) && i < static_cast<int>(btnGa.size()); ++i)
        if (btnGa[i] && SprieGa[i]) btnGa[i]->gameObject()->SetActive(SprieGa[i]->activeInHierarchy());
}

void ScreenRunUIColler::Fields(Archive& a) { a("menus", menus)("SprieGa", SprieGa)("btnGa", btnGa); }
