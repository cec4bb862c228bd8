/*
 * Shows the page for starting a new game, dated with the current local time. Menu choices either
 * send a message upwards or open the story mode pop-up. Update gives the menu input only while
 * neither that pop-up nor the options screen is open.
 */
#include "screens/ScreenNewGame.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/ScreenOptions.hpp"
#include "screens/ScreenSelectStoryMode.hpp"
#include "screens/UISound.hpp"

REGISTER_COMPONENT(ScreenNewGame);

void ScreenNewGame::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("menuSelector", menuSelector)("controlNote", controlNote)("screenOptions", screenOptions)(
        "screenSelectStoryMode", screenSelectStoryMode)("textDOBirth", textDOBirth)("textDODeath", textDODeath);
}

void ScreenNewGame::DeclareMessages(MessageBinder<ScreenNewGame>& m) {
    m("MenuNewGameSelected", &ScreenNewGame::MenuNewGameSelected)(
        "MenuSelectStoryModeSelected", &ScreenNewGame::MenuSelectStoryModeSelected)("OnClose", &ScreenNewGame::OnClose);
}

void ScreenNewGame::WriteDates() {
    if (textDOBirth) textDOBirth->SetText(DateTimeUtils::GetVovivBornDateString(dataDate));
    if (textDODeath) textDODeath->SetText(DateTimeUtils::GetDateString(dataDate));
}

void ScreenNewGame::Show() {
    QAVGUI::Show();
    // Read once per showing and before WriteDates needs it. Update rewrites the texts from this
    // stored value, so the dates do not move on while the page stays open.
    dataDate = DateTimeUtils::LocalNow();
    WriteDates();
    if (menuSelector) menuSelector->SelectMenu(0);
}

void ScreenNewGame::MenuNewGameSelected() { SendMessageUpwards("GoPlayNew"); }

void ScreenNewGame::MenuSelectStoryModeSelected() {
    if (screenSelectStoryMode) screenSelectStoryMode->Show();
}

// Reached both by the OnClose message and by Escape, so the two ways of closing sound the same.
void ScreenNewGame::OnClose() {
    Hide();
    PlayUISound("sfx_ui_click_2");
}

void ScreenNewGame::Update() {
    bool enabled = isShown() && !(screenOptions && screenOptions->isShown()) &&
                   !(screenSelectStoryMode && screenSelectStoryMode->isShown());
    if (menuSelector && menuSelector->isEnabled() != enabled) menuSelector->isEnabled(enabled);
    // Placed before the early return, so the note is also switched off when the page is hidden or
    // covered.
    if (controlNote) controlNote->SetActive(enabled);
    if (!enabled) return;
    WriteDates();
    if (MenuInput::KeyDown(KeyCode::Escape)) OnClose();
}
