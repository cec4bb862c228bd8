#include "story/CutScene.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "state/Globals.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "story/Dialogue.hpp"

REGISTER_COMPONENT(CutScene);

void CutScene::SetSkippable(bool value) {
    _isSkippable = value;
    if (dialogue) dialogue->isSkippable = value;
}

bool CutScene::isActive() const { return dialogue && dialogue->currentDialogueIndex >= 0; }

void CutScene::OnEnable() {
    if (!dialogue) return;
    dialogue->onDialogueChange.Add(Delegate<int>(this, &CutScene::OnDialogueChange));
    dialogue->onDialogueComplete.Add(Delegate<>(this, &CutScene::OnDialogueComplete));
}

void CutScene::OnDisable() {
    if (!dialogue) return;
    dialogue->onDialogueChange.Remove(Delegate<int>(this, &CutScene::OnDialogueChange));
    dialogue->onDialogueComplete.Remove(Delegate<>(this, &CutScene::OnDialogueComplete));
}

void CutScene::Start() {
    if (blocker) blocker->SetActive(false);
    if (dialogue) {
        dialogue->cutsceneId = id;
        dialogue->isLocalizationReady = isLocalizationReady;
    }
}

void CutScene::Update() {
    if (isIndependent && isActive() && Input::GetKeyDown(KeyCode::Space)) Proceed();
}

void CutScene::StartCutScene() {
    isCompleted = false;
    if (blocker) blocker->SetActive(true);
    bool seen = false;
    if (QAVDataManager* dm = QAVDataManager::Instance())
        if (dm->playerData) seen = dm->playerData->HasDoneCutScene(id);
    SetSkippable(seen || Globals::isSpeedRunMode());
    if (dialogue) dialogue->Play(0);
}

void CutScene::Proceed() {
    if (dialogue) dialogue->Proceed();
    ++_countNext;
    if (_countNext > 4) SetSkippable(true);
    if (_btnSkip) _btnSkip->SetActive(_isSkippable);
}

void CutScene::Skip() {
    if (_isSkippable && dialogue) dialogue->Skip();
}

void CutScene::StopCutScene() {
    if (blocker) blocker->SetActive(false);
    if (dialogue) dialogue->Skip();
}

void CutScene::OnDialogueComplete() {
    if (blocker) blocker->SetActive(false);
    isCompleted = true;
    if (QAVDataManager* dm = QAVDataManager::Instance())
        if (dm->playerData) dm->playerData->DoneCutScene(id);
    onComplete.Invoke();
}

void CutScene::Fields(Archive& a) {
    a("id", id)("dialogue", dialogue)("blocker", blocker)("isIndependent", isIndependent)(
        "isSkippable", _isSkippable)("isLocalizationReady", isLocalizationReady)("_btnSkip", _btnSkip);
}
