#include "gameplay/QAVInputManager.hpp"

#include "edition/GameCesData.hpp"
#include "edition/HostCallAndroid.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/Level.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/RaycastController.hpp"
#include "screens/ButtonMenu.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/SceneMap.hpp"
#include "screens/MenuInput.hpp"
#include "screens/SceneMapStage.hpp"
#include "screens/ScreenDead.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(QAVInputManager);

namespace {

// Without a level manager (menus, tests) nothing is cinematic.
bool IsCinematic() {
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    return lm && lm->cameraQAV && lm->cameraQAV->isCinematicMode;
}

bool DeathScreenShown() {
    QAVGUIManager* gui = QAVGUIManager::Instance();
    return gui && gui->screenDead && gui->screenDead->isShown();
}

// From the death to the respawn (or the death screen): a pause now would only hold the restart.
bool PlayerDying() {
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    return lm && lm->level && lm->level->isPlayerDead;
}

}  // namespace

void QAVInputManager::SetSpecialActionCallback(QAVInputManager_SpecialActionCallback callback,
                                               bool blockingDefaultAction) {
    actionCallback = std::move(callback);
    isBlockingDefaultAction = blockingDefaultAction;
}

void QAVInputManager::ClearSpecialActionCallback() {
    actionCallback = {};
    isBlockingDefaultAction = false;
}

void QAVInputManager::UpdatePlayer() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    _player = gm ? gm->Player.get() : nullptr;
    _controller = _player ? _player->Controller() : nullptr;
}

void QAVInputManager::Start() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (!gm || !gm->Player) return;
    _player = gm->Player;
    if (RaycastController* c = _player->Controller()) _controller = c;
}

bool QAVInputManager::HoldPlayer() {
    if (_player) return true;
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (!gm || !gm->Player) return false;
    _player = gm->Player;
    _controller = _player->Controller();
    sentHorizontal_ = sentVertical_ = 0;
    return true;
}

bool QAVInputManager::PlayerInTheAir() const { return _player->Jumping || _player->DoubleJumping; }

void QAVInputManager::Update() {
    if (!HoldPlayer()) return;
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (!gm || gm->Paused) return;  // resuming is the screens' business
    // The level end's prompt, the exit question or another question over everything (the
    // map's video offer) has the keys: the boy stops and nothing pauses under it.
    if (GameCesData::PromptUp() || HostCallAndroid::ExitAsked() || ButtonMenu::ModalUp()) {
        if (sentHorizontal_ != 0) _player->SetHorizontalMove(0);
        if (sentVertical_ != 0) _player->SetVerticalMove(0);
        sentHorizontal_ = sentVertical_ = 0;
        return;
    }

    if (isMap) {
        if (!sceneMap) sceneMap = FindObjectOfType<SceneMap>();
        if (sceneMap && Input::GetKeyDown(KeyCode::Space) && !PlayerInTheAir()) {
            for (const Ref<SceneMapStage>& stage : sceneMap->stages) {
                if (stage && stage->isFocused()) {
                    sceneMap->Stage_Selected(stage);
                    return;
                }
            }
            if (SceneMapStage* special = sceneMap->stageSpecial; special && special->isFocused()) {
                sceneMap->Stage_Selected(special);
                return;
            }
        }
    }

    bool cutScenePlaying = false;
    if (QAVCutSceneManager* cutScenes = QAVCutSceneManager::InstanceIfAny(); cutScenes && cutScenes->isPlaying()) {
        cutScenePlaying = true;
        if (Input::GetKeyDown(KeyCode::B))
            cutScenes->CallProceedCutScene();
        else if (Input::GetKeyDown(KeyCode::Space))
            cutScenes->CallOnCutSceneStop();
    }

    // The Space that skips a cut-scene never also pauses.
    // A press that opens a screen is taken, so the screen's menu does not read it again this frame;
    // a Space the death screen took for its restart is gone as well.
    if (!DeathScreenShown() && !cutScenePlaying && !PlayerDying()) {
        if (Input::GetKeyDown(KeyCode::Space)) {
            if (gm->canBePaused && !IsCinematic() && MenuInput::KeyDown(KeyCode::Space))
                gm->Pause(QAVGameManager::PauseType::Pause);
        } else if (Input::GetKeyDown(KeyCode::B)) {
            if (gm->canViewData && !IsCinematic() && MenuInput::KeyDown(KeyCode::B))
                gm->Pause(QAVGameManager::PauseType::Data);
        }
    }

    if (Input::GetKeyDown(KeyCode::J) && actionCallback) actionCallback();

    if (!gm->CanMove) return;

    // A released key or a centred stick sends one 0, so the character stops.
    const float h = Input::GetAxis("Horizontal");
    if (h != 0 || sentHorizontal_ != 0) _player->SetHorizontalMove(h);
    sentHorizontal_ = h;
    const float v = Input::GetAxis("Vertical");
    if (v != 0 || sentVertical_ != 0) _player->SetVerticalMove(v);
    sentVertical_ = v;

    if (Input::GetKeyDown(KeyCode::J) && (!isBlockingDefaultAction || !actionCallback)) _player->JumpStart();
    if (Input::GetKeyUp(KeyCode::J)) _player->JumpStop();
}
