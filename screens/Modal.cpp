/*
 * Runs a confirmation pop-up with or without a menu. With a MenuSelector, that menu handles
 * navigation and confirming and sends its handlers back here by name; without one, Update reads
 * "OK" and "Cancel" itself.
 */
#include "screens/Modal.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/UISound.hpp"

REGISTER_COMPONENT(Modal);

void Modal::DeclareMessages(MessageBinder<Modal>& m) {
    m("MenuModalPositive", &Modal::MenuModalPositive)("MenuModalNegative", &Modal::MenuModalNegative);
}

void Modal::Show() {
    QAVGUI::Show();
    if (menuSelector) {
        menuSelector->isEnabled(true);
        // Selects the second entry at each opening, whatever was chosen last time.
        menuSelector->SelectMenu(1);
    }
}

void Modal::Hide() { QAVGUI::Hide(); }

void Modal::MenuModalPositive() { OnProceed.Invoke(); }

void Modal::MenuModalNegative() { Hide(); }

void Modal::Update() {
    if (!isShown()) return;
    if (menuSelector) {
        menuSelector->isEnabled(true);
        if (MenuInput::ButtonDown("Cancel")) {
            PlayUISound("sfx_ui_click_2");
            TraceMenu(*this, -1, "Cancel", "button");
            Hide();
        }
        // "OK" is left to the selector, which confirms its current entry; reading it here would
        // take the press from it.
        return;
    }
    // Cancel is read first, so it wins when both buttons go down in one frame.
    if (MenuInput::ButtonDown("Cancel")) {
        PlayUISound("sfx_ui_click_2");
        TraceMenu(*this, -1, "Cancel", "button");
        Hide();
    } else if (MenuInput::ButtonDown("OK")) {
        PlayUISound("sfx_ui_click_2");
        TraceMenu(*this, -1, "OK", "button");
        OnProceed.Invoke();
    }
}

void Modal::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("menuSelector", menuSelector);
}
