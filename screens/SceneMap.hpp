#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"

class AbstractBackground;
class QAVGUI;
class QAVCheckPoint;
class SceneMapBridge;
class SceneMapStage;
class ScreenData;
class ScreenFader;
class ScreenGoldfishMode;
class ScreenMenuMap;
class ScreenOptions;
class ScreenSelectLevel;
class ScreenSelectStoryMode;
class ScreenSpecialRun;

// The world map's scene controller: its stage nodes, bridges and screens, and the runs it starts.
class SceneMap : public Component {
    VOVIV_COMPONENT(SceneMap, Component)
public:
    Ref<ScreenFader> screenFader;
    Ref<GameObject> textTitleSub;  // shown when the language is not English
    Ref<ScreenMenuMap> screenMenuMap;
    Ref<ScreenOptions> screenOptions;
    Ref<ScreenData> screenData;
    Ref<ScreenSelectLevel> screenSelectLevel;
    Ref<ScreenGoldfishMode> screenGoldfishMode;
    Ref<ScreenSelectStoryMode> screenSelectStoryMode;
    Ref<ScreenSpecialRun> screenSpecialRun;
    std::vector<Ref<AbstractBackground>> backgrounds;  // one per node
    std::vector<Ref<SceneMapStage>> stages;  // one per stage record, same order
    std::vector<Ref<SceneMapBridge>> bridges;  // bridge i joins node i to node i + 1
    Ref<SceneMapStage> stageSpecial;         // the special-runs node
    Ref<SceneMapBridge> bridgeSpecial;
    Ref<QAVCheckPoint> checkpoint;
    bool isStageHilighted = false;
    bool isPlayerFrozen = false;  // one of the map's screens is shown
    bool isHalted = false;        // leaving: everything stays frozen
    bool isSpecialStageUnlocked = false;
    Ref<GameObject> leftBound;
    Ref<GameObject> rightBound;

    // Ignored while the player is frozen.
    void Stage_Selected(SceneMapStage* stage);
    void Stage_OnRollOver(SceneMapStage* stage);
    void Stage_OnRollOut(SceneMapStage*) {}
    void GoPlayStoryMode(int stageIndex, int levelIndex);
    void GoPlaySpeedRunMode(int stageIndex);
    void GoPlayRealityRunMode();
    void ScreenSelectLevel_Level_Selected(int stageIndex, int levelIndex);
    void MenuJournalSelected();
    void MenuOptionsSelected();
    void MenuGoldfishModeSelected();
    void MenuExitSelected();
    void OnClickShowMenu();
    void OnSelectMap();

    // The highest open node of the current progress.
    static int MaxOpenNode();

    // Before the level manager's first start, which spawns the player at the checkpoint.
    int ExecutionOrder() const override { return -200; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<SceneMap>& m);

private:
    // The language the sub-title was last shown or hidden for.
    std::string titleLanguage;
    bool titleLanguageSeen = false;
    bool titleSubShown = false;
    std::array<QAVGUI*, 7> Screens() const;
    bool AnyScreenUp() const;
    void SetNodeX(const Ref<SceneMapStage>& node);
    void Subscribe(bool on);
    void Leave(const std::string& nextSceneName);
    Routine GotoLoadingCo(std::string nextSceneName);
};
