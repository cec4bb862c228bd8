/*
 * Each frame turns virtual buttons and axes into calls on the held player, or into a stage
 * selection when a map scene is found. Update passes its gates in order: a player is held, the
 * game is unpaused, then selection, then movement.
 */
#include "gameplay/QAVMapInputManager.hpp"

#include "gameplay/QAVGameManager.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "screens/SceneMap.hpp"
#include "screens/SceneMapStage.hpp"

REGISTER_COMPONENT(QAVMapInputManager);

void QAVMapInputManager::Start() { QAVInputManager::Start(); }

void QAVMapInputManager::Update() {
    if (!HoldPlayer()) return;
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (!gm || gm->Paused) return;
    if (!sceneMap) sceneMap = FindObjectOfType<SceneMap>();

    // Selection comes before the CanMove check, so a focused stage can be picked while movement is
    // locked; returning keeps the same press from also driving the player.
    if (VirtualInput::GetButtonDown("OK") && !PlayerInTheAir() && sceneMap) {
        for (const Ref<SceneMapStage>& stage : sceneMap->stages) {
            if (stage && stage->isFocused()) {
                sceneMap->Stage_Selected(stage);
                return;
            }
        }
    }

    if (!gm->CanMove) return;
    // The touch controls' axes, zeros included.
    _player->SetHorizontalMove(VirtualInput::GetAxis("Horizontal"));
    _player->SetVerticalMove(VirtualInput::GetAxis("Vertical"));
    if (VirtualInput::GetButton("Run")) _player->RunStart();
    if (VirtualInput::GetButtonUp("Run")) _player->RunStop();
    if (VirtualInput::GetButtonDown("Action")) _player->JumpStart();
    if (VirtualInput::GetButtonUp("Action")) _player->JumpStop();
}
