#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/GameObject.hpp"

class Dialogue;
class PlayerData;

// An in-level conversation: a blocker shown while it plays and a dialogue that types the lines.
// It decides when the player may skip and records that the player has seen it.
class CutScene : public Component {
    VOVIV_COMPONENT(CutScene, Component)
public:
    int _countNext = 0;  // proceed presses over the object's life
    Event<> onComplete;
    std::string id;
    Ref<Dialogue> dialogue;
    Ref<GameObject> blocker;
    bool isCompleted = false;
    int currentDialogueIndex = 0;
    bool isIndependent = false;  // proceeds by itself on Space
    bool isLocalizationReady = false;
    Ref<GameObject> _btnSkip;

    bool isSkippable() const { return _isSkippable; }
    // Also the dialogue's.
    void SetSkippable(bool value);
    // The dialogue shows a line.
    bool isActive() const;

    void StartCutScene();
    void Proceed();
    void Skip();
    void StopCutScene();
    // The skip button: the manager's skip while it plays this cut-scene, else `Skip`.
    void OnClickSkip();

    static void DeclareMessages(MessageBinder<CutScene>& m) { m("CallOnCutSceneStop", &CutScene::OnClickSkip); }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;

private:
    void OnDialogueChange(int index);
    void OnDialogueComplete();
    // The seen flags of the selected save slot; none when no slot is selected.
    static PlayerData* SlotPlayerData();
    bool _isSkippable = false;
    bool skipping_ = false;  // the completion comes from a skip
};
