/*
 * Declares a screen that writes the chosen mode to a global and keeps no copy of its own, so a
 * menu position and a StoryModeType value must stand for the same entry.
 */
#pragma once
#include "screens/QAVGUI.hpp"
#include "state/Globals.hpp"

class LocalizedText;
class MenuSelector;

// The story-mode chooser: normal, goldfish, narrative, each with its caption and description.
class ScreenSelectStoryMode : public QAVGUI {
    VOVIV_COMPONENT(ScreenSelectStoryMode, QAVGUI)
public:
    Ref<MenuSelector> menuSelector;
    Ref<LocalizedText> textCaption, textDescription, textNote;

    void Show() override;
    void Hide() override;
    void SelectStory(StoryModeType storyMode);
    void MenuNormalSelected();
    void MenuGoldfishSelected();
    void MenuNarrativeSelected();
    void MenuSelectorOnChange();

    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenSelectStoryMode>& m);

private:
    // Bound as the "SelectStory" message, which carries the mode as its integer value.
    void SelectStoryIndex(int index) { SelectStory(StoryModeType(index)); }
};
