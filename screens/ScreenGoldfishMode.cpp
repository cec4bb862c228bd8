/*
 * Runs a yes/no pop-up that writes the chosen story mode type into Globals and then closes itself.
 * The choices arrive as messages under the names bound in DeclareMessages. Update ties the
 * selector to the pop-up's visibility and lets Cancel close it with the mode unchanged.
 */
#include "screens/ScreenGoldfishMode.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelector.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(ScreenGoldfishMode);

void ScreenGoldfishMode::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("menuSelector", menuSelector);
}

void ScreenGoldfishMode::DeclareMessages(MessageBinder<ScreenGoldfishMode>& m) {
    m("MenuGoldfishYesSelected", &ScreenGoldfishMode::MenuGoldfishYesSelected)(
        "MenuGoldfishNoSelected", &ScreenGoldfishMode::MenuGoldfishNoSelected);
}

void ScreenGoldfishMode::Show() {
    QAVGUI::Show();
    // Opens on the entry of the mode in force: 0 while goldfish mode is on, 1 otherwise.
    if (menuSelector) menuSelector->SelectMenu(Globals::isGoldfishMode() ? 0 : 1);
}

void ScreenGoldfishMode::Hide() { QAVGUI::Hide(); }

void ScreenGoldfishMode::MenuGoldfishYesSelected() {
    Globals::storyModeType = StoryModeType::GoldFish;
    Hide();
}

void ScreenGoldfishMode::MenuGoldfishNoSelected() {
    Globals::storyModeType = StoryModeType::Normal;
    Hide();
}

void ScreenGoldfishMode::Update() {
    bool enabled = isShown();
    // The state is compared first, so the setter runs only on a change.
    if (menuSelector && menuSelector->isEnabled() != enabled) menuSelector->isEnabled(enabled);
    if (enabled && MenuInput::ButtonDown("Cancel")) Hide();
}
