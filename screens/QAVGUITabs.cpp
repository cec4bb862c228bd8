/*
 * Switches between the panels of a tabbed screen by keyboard or by touch message. Each route ends
 * in ChangePanel, which shows one panel, hides the others, moves the marker and records the index
 * that the next step counts from. ChangePanel itself is silent, so the callers here add the tab
 * sound. Closing goes through the game manager's UnPause and not through this screen's own Hide.
 */
#include "screens/QAVGUITabs.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/SoundUI.hpp"
#include "edition/UtliData.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "screens/MenuInput.hpp"
#include "screens/QAVGUITabsPanel.hpp"
#include "screens/ScreenSpecialRun.hpp"
#include "screens/UISound.hpp"
#include "state/MathUtil.hpp"

REGISTER_COMPONENT(QAVGUITabs);

namespace {
// Builds the localisation term from the panel's key: "Journal" gives "UI/journal". The lambda
// takes unsigned char because std::tolower is undefined for negative values other than EOF.
std::string TabTerm(const QAVGUITabsPanel& panel) {
    std::string key = panel.name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return "UI/" + key;
}

void UnPauseAndClose() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnPause();
    PlayUISound("sfx_ui_journal_close");
}
}  // namespace

void QAVGUITabs::DeclareMessages(MessageBinder<QAVGUITabs>& m) {
    m("ChangePanel", &QAVGUITabs::ChangePanel)("TabUi", &QAVGUITabs::TabUi)(
        "OnClickChangeTab", &QAVGUITabs::OnClickChangeTab)("OnClickGui", &QAVGUITabs::OnClickGui);
}

// An empty list would make the modulo in the stepping code divide by zero, so both stepping paths
// ask here first. The flag keeps the warning to one per screen.
bool QAVGUITabs::HasPanels() {
    if (!panels.empty()) return true;
    if (!toldNoPanels_) {
        toldNoPanels_ = true;
        Debug::LogWarning(Describe() + ": a tabbed screen without panels");
    }
    return false;
}

void QAVGUITabs::PlayTabChange() { PlayUISound(soundUI.get(), SoundUI::Audio::TabChange, "sfx_ui_tab_change"); }

// An index outside the list is logged and leaves the current panel as it is. Empty entries are
// tolerated: the index is still recorded, and the caption and marker stay unchanged.
void QAVGUITabs::ChangePanel(int index) {
    if (!HasPanels()) return;
    if (index < 0 || index >= int(panels.size())) {
        Debug::LogWarning(Describe() + ": no panel " + std::to_string(index));
        return;
    }
    for (int i = 0; i < int(panels.size()); ++i) {
        if (!panels[i]) continue;
        if (i == index)
            panels[i]->Show();
        else
            panels[i]->Hide();
    }
    QAVGUITabsPanel* panel = panels[index].get();
    if (panel && tabSelectedText) tabSelectedText->SetTerm(TabTerm(*panel));
    if (panel && panel->tab && tabSelected) {
        Vector3 p = tabSelected->transform().localPosition;
        // The marker follows the tab horizontally within its limits: a tab at x 5 puts it at 4.4.
        // Its y and z are kept.
        p.x = Mathf::Clamp(panel->tab->transform().localPosition.x, kMarkerMinX, kMarkerMaxX);
        tabSelected->transform().localPosition = p;
    }
    currentPanelIndex = index;
    Trace::Event("tab").Str("screen", gameObject()->name).Int("panel", index).Str("name", panel ? panel->name : "");
}

void QAVGUITabs::Show() {
    QAVGUI::Show();
    PlayUISound(soundUI.get(), SoundUI::Audio::JournalOpen, "sfx_ui_journal_open");
}

void QAVGUITabs::TabUi(int id) {
    ChangePanel(id);
    PlayTabChange();
    if (ScreenRunUIColler* touch = ScreenRunUIColler::instance()) touch->Onint();
}

void QAVGUITabs::OnClickChangeTab() {
    if (!HasPanels()) return;
    // Wraps past the end: with four panels, 3 + 1 gives 0. The initial index -1 leads to panel 0.
    ChangePanel(MathUtil::PositiveMod(currentPanelIndex + 1, int(panels.size())));
    PlayTabChange();
}

void QAVGUITabs::OnClickGui() {
    SingletonPlain<UtliData>::Instance().UIHideScreenRun = false;
    UnPauseAndClose();
}

void QAVGUITabs::Update() {
    if (!isShown()) return;
    for (auto& panel : panels)
        if (panel && panel->localizedTabText) panel->localizedTabText->SetTerm(TabTerm(*panel));
    if (MenuInput::KeyDown(KeyCode::Escape)) UnPauseAndClose();
    if (MenuInput::KeyDown(KeyCode::Tab) && HasPanels()) {
        const int count = int(panels.size());
        // A step of count - 1 is one step back modulo count: with four panels, 0 + 3 reaches panel
        // 3, the last.
        const int step = Input::GetKey(KeyCode::LeftShift) ? count - 1 : 1;
        ChangePanel(MathUtil::PositiveMod(currentPanelIndex + step, count));
        PlayTabChange();
    }
}

void QAVGUITabs::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("panels", panels)("currentPanelIndex", currentPanelIndex)("tabSelected", tabSelected)(
        "tabSelectedText", tabSelectedText)("soundUI", soundUI);
}
