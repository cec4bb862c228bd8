#include "screens/SceneMap.hpp"

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "screens/SceneMapStage.hpp"
#include "screens/ScreenSelectLevel.hpp"
#include "screens/ScreenSpecialRun.hpp"
#include "state/GameConfig.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"

REGISTER_COMPONENT(SceneMap);

void SceneMap::Stage_Selected(SceneMapStage* stage) {
    if (isPlayerFrozen) return;
    int i = -1;
    for (size_t k = 0; k < stages.size(); ++k)
        if (stage && stages[k].get() == stage) i = static_cast<int>(k);
    if (i < 0) {
        Debug::Log("dakai");
        if (screenSpecialRun) screenSpecialRun->Show();
        return;
    }
    int maxLevel = 0;
    if (QAVDataManager* dm = QAVDataManager::Instance()) {
        maxLevel = dm->GetStageMaxLevelIndex(i);
        if (GameConfig::Instance()->unlockAllFeatures() && i < static_cast<int>(dm->stages.size()) && dm->stages[i])
            maxLevel = static_cast<int>(dm->stages[i]->levels.size());
    }
    if (screenSelectLevel) screenSelectLevel->Show(i, maxLevel);
    SoundManager::Instance()->Play("sfx_ui_in");
}

void SceneMap::Fields(Archive& a) {
    a("stages", stages)("stageSpecial", stageSpecial)("screenSelectLevel", screenSelectLevel)(
        "screenSpecialRun", screenSpecialRun);
}
