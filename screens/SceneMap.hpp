#pragma once
#include <vector>

#include "platform/core/Component.hpp"

class SceneMapStage;
class ScreenSelectLevel;
class ScreenSpecialRun;

// The world map's scene controller: its stage nodes and what selecting one opens.
class SceneMap : public Component {
    VOVIV_COMPONENT(SceneMap, Component)
public:
    std::vector<Ref<SceneMapStage>> stages;  // one per stage record, same order
    Ref<SceneMapStage> stageSpecial;         // the special-runs node
    Ref<ScreenSelectLevel> screenSelectLevel;
    Ref<ScreenSpecialRun> screenSpecialRun;
    bool isPlayerFrozen = false;  // one of the map's screens is shown
    bool isHalted = false;

    // Ignored while the player is frozen.
    void Stage_Selected(SceneMapStage* stage);

    void Fields(Archive& a) override;
};
