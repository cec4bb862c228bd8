#pragma once
#include "screens/QAVGUI.hpp"

// The pause screen, opened by the game manager; its menu comes with the pause screen's own work.
class ScreenPause : public QAVGUI {
    VOVIV_COMPONENT(ScreenPause, QAVGUI)
};
