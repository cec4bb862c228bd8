#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"

class Animator;
class SceneMapStage;
class SceneMapStageGUI;
class StageData;

using SceneMapStage_OnRollOver = Delegate<SceneMapStage*>;
using SceneMapStage_OnRollOut = Delegate<SceneMapStage*>;
using SceneMapStage_Selected = Delegate<SceneMapStage*>;

// A stage node of the world map: focused while the boy stands on it.
class SceneMapStage : public Component {
    VOVIV_COMPONENT(SceneMapStage, Component)
public:
    Event<SceneMapStage*> OnRollOver;
    Event<SceneMapStage*> OnRollOut;
    Event<SceneMapStage*> Selected;  // nothing raises it: selection goes through the map
    std::shared_ptr<StageData> stageData;
    std::vector<Ref<Animator>> animators;
    Ref<GameObject> title;
    Ref<GameObject> panel;
    Ref<GameObject> bridgePointStart;
    Ref<GameObject> bridgePointEnd;
    AudioClip sfxIn;
    AudioClip sfxOut;
    float positionMaxDistance = 0.3f;  // half-height of the bobbing band
    float positionChangeSpeed = 0.2f;  // units per second; drawn anew on first start
    float positionMinY = 0;
    float positionMaxY = 0;
    Ref<SceneMapStageGUI> gui;
    bool isEnabled = true;

    bool isFocused() const { return _isFocused; }
    bool isSelected() const { return _isSelected; }
    void SetEnabled(bool value);
    // From the node's sensor.
    virtual void CharacterIn();
    virtual void CharacterOut();

    void Start() override;
    void Update() override {}
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<SceneMapStage>& m) {
        m("CharacterIn", &SceneMapStage::CharacterIn)("CharacterOut", &SceneMapStage::CharacterOut);
    }

protected:
    // One bobbing leg; it starts the next when done.
    Routine ChangePosition();
    bool _isFocused = false;
    bool _isSelected = false;
};
