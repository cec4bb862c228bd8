/*
 * Declares a pop-up whose two message handlers each set the global story mode type and then hide
 * it.
 */
#pragma once
#include "screens/QAVGUI.hpp"

class MenuSelector;

// The goldfish yes/no pop-up.
class ScreenGoldfishMode : public QAVGUI {
    VOVIV_COMPONENT(ScreenGoldfishMode, QAVGUI)
public:
    // May be unset; Show and Update test it before use.
    Ref<MenuSelector> menuSelector;

    void Show() override;
    void Hide() override;
    void MenuGoldfishYesSelected();
    void MenuGoldfishNoSelected();

    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenGoldfishMode>& m);
};
