#include "story/CutScene.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "state/Globals.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "story/Dialogue.hpp"
#include "story/QAVCutSceneManager.hpp"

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

PlayerData* CutScene::SlotPlayerData() {
    QAVDataManager* dm = QAVDataManager::Instance();
    return dm && dm->currentSaveDataId >= 0 ? dm->playerData.get() : nullptr;
}

void CutScene::StartCutScene() {
    isCompleted = false;
    if (blocker) blocker->SetActive(true);
    PlayerData* progress = SlotPlayerData();
    SetSkippable((progress && progress->HasDoneCutScene(id)) || Globals::isSpeedRunMode());
    Trace::Event("cutscene").Str("id", id).Str("state", "started");
    if (dialogue) dialogue->Play(0);
}

void CutScene::Proceed() {
    if (dialogue) dialogue->Proceed();
    ++_countNext;
    if (_countNext > 4) SetSkippable(true);
    if (_btnSkip) _btnSkip->SetActive(_isSkippable);
}

void CutScene::Skip() {
    if (!_isSkippable || !dialogue) return;
    skipping_ = true;
    dialogue->Skip();
    skipping_ = false;
}

void CutScene::StopCutScene() {
    if (blocker) blocker->SetActive(false);
    if (!dialogue) return;
    skipping_ = true;
    dialogue->Skip();
    skipping_ = false;
}

void CutScene::OnClickSkip() {
    QAVCutSceneManager* manager = QAVCutSceneManager::InstanceIfAny();
    if (manager && manager->isPlaying() && manager->activeCutScene.get() == this)
        manager->CallOnCutSceneStop();
    else
        Skip();
}

void CutScene::OnDialogueChange(int index) { Trace::Event("cutscene").Str("id", id).Str("state", "line").Int("n", index); }

void CutScene::OnDialogueComplete() {
    if (blocker) blocker->SetActive(false);
    // A stop after the end raises the completion again; the play ended only once.
    if (!isCompleted) Trace::Event("cutscene").Str("id", id).Str("state", skipping_ ? "skipped" : "completed");
    isCompleted = true;
    if (PlayerData* progress = SlotPlayerData()) progress->DoneCutScene(id);
    onComplete.Invoke();
}

void CutScene::Fields(Archive& a) {
    a("id", id)("dialogue", dialogue)("blocker", blocker)("isIndependent", isIndependent)(
        "isSkippable", _isSkippable)("isLocalizationReady", isLocalizationReady)("_btnSkip", _btnSkip);
}
