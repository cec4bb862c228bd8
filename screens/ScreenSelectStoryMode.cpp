/*
 * Lets the player pick the story mode, which lives in Globals::storyModeType and not in the
 * screen. A change of the menu's selection, reported through MenuSelectorOnChange, stores the mode
 * at once and swaps the three texts; confirming an entry stores its mode and closes. Menu
 * positions and StoryModeType values are cast into each other, so the entries must keep the order
 * of the enum. Escape closes without undoing, so the mode last stored stays.
 */
#include "screens/ScreenSelectStoryMode.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelector.hpp"

REGISTER_COMPONENT(ScreenSelectStoryMode);

void ScreenSelectStoryMode::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("menuSelector", menuSelector)("textCaption", textCaption)("textDescription", textDescription)("textNote",
                                                                                                     textNote);
}

void ScreenSelectStoryMode::DeclareMessages(MessageBinder<ScreenSelectStoryMode>& m) {
    m("MenuNormalSelected", &ScreenSelectStoryMode::MenuNormalSelected)(
        "MenuGoldfishSelected", &ScreenSelectStoryMode::MenuGoldfishSelected)(
        "MenuNarrativeSelected", &ScreenSelectStoryMode::MenuNarrativeSelected)(
        "MenuSelectorOnChange", &ScreenSelectStoryMode::MenuSelectorOnChange)("SelectStory",
                                                                              &ScreenSelectStoryMode::SelectStoryIndex);
}

void ScreenSelectStoryMode::Show() {
    QAVGUI::Show();
    // Puts the selection on the stored mode. The texts are not set here; they change only through
    // SelectStory.
    if (menuSelector) menuSelector->SelectMenu(int(Globals::storyModeType));
}

void ScreenSelectStoryMode::Hide() { QAVGUI::Hide(); }

void ScreenSelectStoryMode::SelectStory(StoryModeType storyMode) {
    Globals::storyModeType = storyMode;
    // A value other than the two tested falls back to the normal texts. Narrative gives the terms
    // UI/narrativestorymode, UI/narrativedesc and UI/narrativenote.
    const char* word = storyMode == StoryModeType::GoldFish    ? "goldfish"
                       : storyMode == StoryModeType::Narrative ? "narrative"
                                                               : "normal";
    std::string w = word;
    if (textCaption) textCaption->SetTerm("UI/" + w + "storymode");
    if (textDescription) textDescription->SetTerm("UI/" + w + "desc");
    if (textNote) textNote->SetTerm("UI/" + w + "note");
}

void ScreenSelectStoryMode::MenuSelectorOnChange() {
    if (menuSelector) SelectStory(StoryModeType(menuSelector->selectedMenuIndex()));
}

void ScreenSelectStoryMode::MenuNormalSelected() {
    Globals::storyModeType = StoryModeType::Normal;
    Hide();
}
void ScreenSelectStoryMode::MenuGoldfishSelected() {
    Globals::storyModeType = StoryModeType::GoldFish;
    Hide();
}
void ScreenSelectStoryMode::MenuNarrativeSelected() {
    Globals::storyModeType = StoryModeType::Narrative;
    Hide();
}

void ScreenSelectStoryMode::Update() {
    bool enabled = isShown();
    if (menuSelector && menuSelector->isEnabled() != enabled) menuSelector->isEnabled(enabled);
    if (enabled && MenuInput::KeyDown(KeyCode::Escape)) Hide();
}
