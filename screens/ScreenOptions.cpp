/*
 * Runs a tabbed options screen that opens on its first panel, moves between panels with Tab and
 * closes on Escape or the OnClosePanel message.
 */
#include "screens/ScreenOptions.hpp"

#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "screens/MenuInput.hpp"
#include "screens/UISound.hpp"
#include "state/MathUtil.hpp"

#include <algorithm>
#include <cctype>

REGISTER_COMPONENT(ScreenOptions);
REGISTER_COMPONENT(ScreenOptionsPanel);

void ScreenOptions::DeclareMessages(MessageBinder<ScreenOptions>& m) { m("OnClosePanel", &ScreenOptions::OnClosePanel); }

void ScreenOptions::Start() { ChangePanel(0); }

void ScreenOptions::Show() {
    QAVGUITabs::Show();
    ChangePanel(0);
}

void ScreenOptions::OnClosePanel() {
    Hide();
    PlayUISound("sfx_ui_journal_close");
}

void ScreenOptions::Update() {
    if (!isShown()) return;
    for (auto& panel : panels) {
        if (!panel || !panel->localizedTabText) continue;
        // The tab's term comes from the panel's own name in lower case: a panel named Settings
        // gets UI/settings. Renaming a panel therefore changes the term. The lambda takes unsigned
        // char because tolower is undefined for negative values.
        std::string key = panel->name;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        panel->localizedTabText->SetTerm("UI/" + key);
    }
    if (MenuInput::KeyDown(KeyCode::Escape)) {
        OnClosePanel();
        // Leaves at once, so a Tab press in the same frame cannot change the panel of a closed
        // screen.
        return;
    }
    if (MenuInput::KeyDown(KeyCode::Tab) && HasPanels()) {
        const int count = int(panels.size());
        // A step back is written as count - 1 forward: with three panels, going back from 0 gives
        // (0 + 2) mod 3 = 2.
        const int step = Input::GetKey(KeyCode::LeftShift) ? count - 1 : 1;
        ChangePanel(MathUtil::PositiveMod(currentPanelIndex + step, count));
        PlayUISound("sfx_ui_tab_change");
    }
}
