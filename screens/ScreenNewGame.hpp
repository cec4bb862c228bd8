/*
 * Declares the new game page, which needs no save record and takes its dates from the clock.
 */
#pragma once
#include "screens/QAVGUI.hpp"
#include "state/DateTimeUtils.hpp"

class MenuSelector;
class ScreenOptions;
class ScreenSelectStoryMode;
class TextMesh;

// The screen of an empty slot: start, choose the story-mode type, options.
class ScreenNewGame : public QAVGUI {
    VOVIV_COMPONENT(ScreenNewGame, QAVGUI)
public:
    Ref<MenuSelector> menuSelector;
    // Active only while the menu of this page takes input.
    Ref<GameObject> controlNote;
    Ref<ScreenOptions> screenOptions;
    Ref<ScreenSelectStoryMode> screenSelectStoryMode;
    Ref<TextMesh> textDOBirth, textDODeath;
    // Local time of the latest Show; both date texts are made from it.
    DateTime dataDate;

    void Show() override;
    void MenuNewGameSelected();
    void MenuSelectStoryModeSelected();
    void OnClose();

    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenNewGame>& m);

private:
    void WriteDates();
};
