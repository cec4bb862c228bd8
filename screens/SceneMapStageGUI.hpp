#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

class LocalizedText;
class StageData;
class TextMesh;

// A node's info panel: stage name and place, mementos, obstacles found, time played.
class SceneMapStageGUI : public Component {
    VOVIV_COMPONENT(SceneMapStageGUI, Component)
public:
    Ref<LocalizedText> textTitle;
    Ref<LocalizedText> textLocation;
    Ref<TextMesh> textObstacles;
    Ref<TextMesh> textMementos;
    Ref<TextMesh> textTime;
    Vector2 initialPosition;
    Vector2 position;

    void SetData(const StageData* stage);
    // The texts SetData shows.
    static std::string ObstaclesText(size_t unlocked, size_t total);
    static std::string TimeText(float seconds);

    void Awake() override;
    void Update() override;
    void Fields(Archive& a) override;
};
