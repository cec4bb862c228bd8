#pragma once
#include "screens/QAVGUI.hpp"

// The journal, opened by the game manager; its tabs and panels come with the journal's own work.
class ScreenData : public QAVGUI {
    VOVIV_COMPONENT(ScreenData, QAVGUI)
};
