#pragma once
#include "screens/QAVGUI.hpp"

class MenuSelector;

// The map's small menu: resume, journal, options, story mode, exit.
class ScreenMenuMap : public QAVGUI {
    VOVIV_COMPONENT(ScreenMenuMap, QAVGUI)
public:
    Ref<MenuSelector> menuSelector;

    void Show() override;
    void Hide() override { QAVGUI::Hide(); }
    void MenuResumeSelected() { Hide(); }
    void MenuExitSelected() {}  // the map handles the same message
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenMenuMap>& m) {
        m("MenuResumeSelected", &ScreenMenuMap::MenuResumeSelected)("MenuExitSelected", &ScreenMenuMap::MenuExitSelected);
    }
};
