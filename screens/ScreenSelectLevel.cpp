#include "screens/ScreenSelectLevel.hpp"

#include <algorithm>

#include "platform/core/Registry.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"

REGISTER_COMPONENT(ScreenSelectLevel);

void ScreenSelectLevel::Show(int stage, int maxLevel) {
    QAVGUI::Show();
    SetStage(stage, maxLevel);
}

void ScreenSelectLevel::SetStage(int stage, int maxLevel) {
    stageIndex = stage;
    int last = maxLevel;
    if (QAVDataManager* dm = QAVDataManager::Instance())
        if (stage >= 0 && stage < static_cast<int>(dm->stages.size()) && dm->stages[stage])
            last = static_cast<int>(dm->stages[stage]->levels.size()) - 1;
    maxLevelIndex = std::max(0, std::min(maxLevel, last));
}
