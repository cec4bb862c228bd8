#pragma once
#include "platform/core/Delegate.hpp"
#include "screens/QAVGUI.hpp"

// (stage index, level index) of the chosen level.
using ScreenSelectLevel_LevelSelected = Delegate<int, int>;

// The world map's level selection of one stage. The level path and its entries come with the
// level selection's own work; here it opens on a stage.
class ScreenSelectLevel : public QAVGUI {
    VOVIV_COMPONENT(ScreenSelectLevel, QAVGUI)
public:
    ScreenSelectLevel_LevelSelected LevelSelected;
    int stageIndex = 0;
    int maxLevelIndex = 0;  // the highest selectable level, clamped to the stage's last

    void Show() override { QAVGUI::Show(); }
    void Show(int stageIndex, int maxLevelIndex);
    void SetStage(int stageIndex, int maxLevelIndex);
};
