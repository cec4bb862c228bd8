#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class AnalogClock;
class ScreenFader;
class ScenePrelevelScreen;

// The title card that opens a stage: its title screen, song and time of day, then on a
// Space press (once ready) the stage's first level.
class ScenePreLevel : public Component {
    VOVIV_COMPONENT(ScenePreLevel, Component)
public:
    int debugStageIndex = -1;
    int stageIndex = 0;
    bool isReady = false;
    Ref<GameObject> hand;
    Ref<AnalogClock> clock;
    Ref<GameObject> controlNote;
    Ref<ScreenFader> screenFader;
    std::vector<Ref<ScenePrelevelScreen>> screens;
    Ref<ScenePrelevelScreen> screen;

    void OnClickSkip();
    Routine End();

    static void DeclareMessages(MessageBinder<ScenePreLevel>& m) { m("OnClickSkip", &ScenePreLevel::OnClickSkip); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;

private:
    Routine ReadyCo();
    void StartEnding();
    bool isEnding_ = false;
};
