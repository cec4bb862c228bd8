#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class Transform;

// One level node of a stage's path.
class MapLevelLevel : public Component {
    VOVIV_COMPONENT(MapLevelLevel, Component)
public:
    Ref<GameObject> highlight;          // shown when the level is reachable
    std::vector<Ref<GameObject>> path;  // points towards the next level; the first is where the icon stands

    void Fields(Archive& a) override;
};

using MapLevel_LevelSelected = Event<int>;

// One stage's path of level nodes.
class MapLevel : public Component {
    VOVIV_COMPONENT(MapLevel, Component)
public:
    MapLevel_LevelSelected LevelSelected;
    std::vector<Ref<MapLevelLevel>> levels;

    void SetMaxLevel(int index);
    void SelectLevel(int index);
    void Fields(Archive& a) override;
};

// The level-path mini map: one path per stage, an icon standing on or walking between levels.
class MapLevels : public Component {
    VOVIV_COMPONENT(MapLevels, Component)
public:
    std::vector<Ref<MapLevel>> maps;  // indexed by stage
    Ref<MapLevel> map;                // the map shown
    int stageIndex = 0;
    int levelIndex = 0;
    int maxLevelIndex = 0;
    Ref<GameObject> icon;

    void SelectMap(int stageIndex, int maxLevelIndex);
    // Returns the icon's tween time: 0.2 when animated, else 0.
    float SelectLevel(int levelIndex, bool isAnimated);
    // Walks the icon from one level to another; returns the walk's duration.
    float AnimateLevel(int levelIndexFrom, int levelIndexTo, float speed);

    void Awake() override;
    void Fields(Archive& a) override;

private:
    Routine AnimateLevelCo(std::vector<Vector2> path, float speed);
};
