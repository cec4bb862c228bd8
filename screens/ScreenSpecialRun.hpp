#pragma once
#include "screens/QAVGUITabs.hpp"

// The special-runs screen of the world map; its panels come with the special runs' own work.
class ScreenSpecialRun : public QAVGUITabs {
    VOVIV_COMPONENT(ScreenSpecialRun, QAVGUITabs)
};
