#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Template.hpp"
#include "screens/QAVGUI.hpp"

class LevelData;
class MapLevels;
class TextMesh;

// (stage index, level index) of the chosen level.
using ScreenSelectLevel_LevelSelected = Delegate<int, int>;

// The level selection's info panel: quoted title, place and time of day.
class ScreenSelectLevelInfo : public Component {
    VOVIV_COMPONENT(ScreenSelectLevelInfo, Component)
public:
    Ref<GameObject> rowLocation;
    Ref<GameObject> rowTime;
    Ref<GameObject> iconGoldfishMode;
    Ref<GameObject> iconNarrativeMode;
    Vector2 rowLocation_initPosition;
    Vector2 rowTime_initPosition;
    Ref<TextMesh> textTitle;
    Ref<TextMesh> textLocation;
    Ref<TextMesh> textTime;
    int textTitleCharsPerLine = 14;
    int textLocationCharsPerLine = 18;
    float deltaY = 0;

    void SetLevel(const LevelData* level);
    // "hh:mm a.m." on a twelve-hour clock.
    static std::string TimeOfDay(int hours, int minutes);

    void Awake() override;
    void Fields(Archive& a) override;
};

// The level selection's record panel: best and total time and deaths, up to three mementos.
class ScreenSelectLevelRecord : public Component {
    VOVIV_COMPONENT(ScreenSelectLevelRecord, Component)
public:
    static constexpr int kSlots = 3;
    Ref<TextMesh> textBestTime;
    Ref<TextMesh> textBestDeaths;
    Ref<TextMesh> textTotalTime;
    Ref<TextMesh> textTotalDeaths;
    Ref<TextMesh> textTitleMemento;
    Ref<GameObject> memento;  // the template slot, with a child "icon"
    std::vector<Ref<GameObject>> mementos;

    void SetLevel(const LevelData* level);

    void Awake() override;
    void Fields(Archive& a) override;
};

// The world map's level selection of one stage: left and right choose among the levels the
// player may play, Space starts the chosen one, Escape closes.
class ScreenSelectLevel : public QAVGUI {
    VOVIV_COMPONENT(ScreenSelectLevel, QAVGUI)
public:
    ScreenSelectLevel_LevelSelected LevelSelected;
    Template mapLevelsTemplate;   // the level-path mini map
    Ref<GameObject> mapContainer;  // where it is spawned
    Ref<MapLevels> mapLevels;     // spawned on creation; without one the screen keeps the indices itself
    float inputAxisThreshold = 0.35f;
    std::string stateHorizontal;  // "Left", "Right" or empty
    Ref<ScreenSelectLevelInfo> panelInfo;
    Ref<ScreenSelectLevelRecord> panelRecord;
    // The mini map's indices when there is one.
    int stageIndex = 0;
    int levelIndex = 0;
    int maxLevelIndex = 0;  // the highest selectable level, clamped to the stage's last

    void Show() override { QAVGUI::Show(); }
    void Show(int stageIndex, int maxLevelIndex);
    void SetStage(int stageIndex, int maxLevelIndex);
    void SelectLevelIndex(int levelIndex, bool isAnimated);
    void SelectCurrentLevel();
    void OnMoveRight();
    void OnMoveLeft();
    void OnSelectLevel();
    void OnBackMenu();

    void Awake() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<ScreenSelectLevel>& m) {
        m("OnMoveRight", &ScreenSelectLevel::OnMoveRight)("OnMoveLeft", &ScreenSelectLevel::OnMoveLeft)(
            "OnSelectLevel", &ScreenSelectLevel::OnSelectLevel)("OnBackMenu", &ScreenSelectLevel::OnBackMenu);
    }
};
