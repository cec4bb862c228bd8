/*
 * Opens a small menu on its first entry, enables its selector only while the menu is shown and
 * closes it on Escape.
 */
#include "screens/ScreenMenuMap.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelector.hpp"

REGISTER_COMPONENT(ScreenMenuMap);

void ScreenMenuMap::Show() {
    QAVGUI::Show();
    if (menuSelector) menuSelector->SelectMenu(0);
}

void ScreenMenuMap::Update() {
    // Without a selector Escape is not read either.
    if (!menuSelector) return;
    menuSelector->isEnabled(isShown());
    if (menuSelector->isEnabled() && MenuInput::KeyDown(KeyCode::Escape)) Hide();
}

void ScreenMenuMap::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("menuSelector", menuSelector);
}
