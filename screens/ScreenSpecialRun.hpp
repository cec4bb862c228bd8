#pragma once
#include "screens/QAVGUI.hpp"

// The special-runs screen of the world map; its panels come with the special runs' own work.
class ScreenSpecialRun : public QAVGUI {
    VOVIV_COMPONENT(ScreenSpecialRun, QAVGUI)
};
