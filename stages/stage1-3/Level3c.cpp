/*
 * Runs a boulder chase and a conversation in four parts. The chase goes from its sensor through
 * DoPhaseRunCutscene to ChangePhaseRunStart, and Reset enters at that last step when the boy
 * respawns at the run's checkpoint. The conversations share one coroutine: the first three end by
 * raising isAutorun, which Update turns into movement until the next sensor lowers it, and the
 * fourth gives control back.
 */
#include "stages/stage1-3/Level3c.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/MovingObstacle.hpp"
#include "hazards/RotateObject.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/render/Animator.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level3c);

namespace {
constexpr const char* kIsEnd = "isEnd";
}

void Level3c::Fields(Archive& a) {
    Level::Fields(a);
    a("groundHole", groundHole)("isPhaseRunInitiated", isPhaseRunInitiated)("phaseRun_checkpoint", phaseRun_checkpoint)(
        "phaseRun_obstacle", phaseRun_obstacle)("boulderHanging", boulderHanging)("boulderFalling", boulderFalling)(
        "bgmBoulderRunPre", bgmBoulderRunPre)("bgmBoulderRun", bgmBoulderRun)("sfxBoulderFall", sfxBoulderFall)(
        "sfxBoulderRun", sfxBoulderRun)("sfxGroundHole", sfxGroundHole)("levelBound1", levelBound1)(
        "cutSceneJite1", cutSceneJite1)("cutSceneJite2", cutSceneJite2)("cutSceneJite3", cutSceneJite3)(
        "cutSceneJite4", cutSceneJite4)("isFirstCutSceneJite", isFirstCutSceneJite)("isAutorun", isAutorun);
}

// Compares the current checkpoint with the run's to decide what a respawn restores. If the run's
// checkpoint has index 2, then 2 restarts the chase, 3 or more just frees the boy, and 0 or 1
// falls through to the state before the run. In a reality run, or when the checkpoint is not
// found, the comparison is passed over and that earlier state is restored.
void Level3c::Reset() {
    Level::Reset();
    isAutorun = false;
    // Stopped by name before the scene is put back, so a cut-scene cut short by a death can't go
    // on to drop the boulder or start the chase after the reset.
    StopCoroutine("DoPhaseRunCutscene");
    // Set at once to the normal zoom; if the chase restarts below, ChangePhaseRunStart then widens
    // it from here.
    if (camera) camera->SetCameraZoom(kZoom);
    if (groundHole) groundHole->SetActive(false);
    if (boulderFalling) boulderFalling->SetActive(false);

    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (!Globals::isRealityRunMode() && levelManager && phaseRun_checkpoint) {
        const int c = levelManager->currentCheckPointIndex();
        const int r = levelManager->checkPointIndexOf(phaseRun_checkpoint.get());
        if (r >= 0 && c == r) {
            ChangePhaseRunStart();
            return;
        }
        if (r >= 0 && c > r) {
            if (gm) gm->UnFreezeCharacter();
            return;
        }
    }
    // before the run: a death while frozen (in the boulder's cut-scene or the Jite walk) must
    // not leave the boy frozen for good
    if (gm) gm->UnFreezeCharacter();
    if (boulderHanging) boulderHanging->SetActive(true);
    if (phaseRun_checkpoint) phaseRun_checkpoint->gameObject()->SetActive(false);
    if (bgMusicManager) bgMusicManager->PlayMusic(bgmBoulderRunPre, 0.5f, 1, 2);
}

void Level3c::Update() {
    Level::Update();
    // Sent again on every frame while the flag is up, after the base update, so the walk lasts
    // until a conversation sensor or Reset lowers the flag.
    if (isAutorun && player) player->SetHorizontalMove(kAutorunMove);
}

// Shared by the end of the boulder's cut-scene and by a respawn at the run's checkpoint, so both
// begin the chase with the same zoom and the same coroutine.
void Level3c::ChangePhaseRunStart() {
    if (camera) camera->ZoomTo(kZoomRun, 0.5f, true);
    StartCoroutine("ChangePhaseRunStartCo", ChangePhaseRunStartCo());
}

void Level3c::SensorChangePhaseRunCutsceneTouched() {
    if (isPhaseRunInitiated) return;
    StartCoroutine("DoPhaseRunCutscene", DoPhaseRunCutscene());
    isPhaseRunInitiated = true;
}

void Level3c::SensorChangePhaseRunEndTouched() {
    // Brings back the music and the zoom from before the run. The boulder is not stopped here; its
    // own coroutine ends when the obstacle reports that it has finished.
    if (bgMusicManager) bgMusicManager->PlayMusic(bgmBoulderRunPre, 0.5f, 3, 3);
    if (camera) camera->ZoomTo(kZoom, 0.5f, false);
}

void Level3c::SensorChangeLevelBound1Touched() {
    if (levelManager) levelManager->ChangeLevelBounds(levelBound1.get(), 0);
}

void Level3c::SensorGroundHoleTriggered() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(sfxGroundHole);
    if (groundHole) groundHole->SetActive(true);
}

void Level3c::SensorCutsceneJite(int number) {
    // isFirstCutSceneJite stays true through the first three conversations and drops after the
    // fourth, so a death between them lets them play again, while a completed set doesn't repeat.
    if (Globals::isSpeedRunMode() || !isFirstCutSceneJite) return;
    // Ends the walk that brought the boy from the conversation before; otherwise Update would keep
    // moving him during this one.
    isAutorun = false;
    switch (number) {
        case 1: StartCoroutine(CutSceneJite1Co()); break;
        case 2: StartCoroutine(CutSceneJite2Co()); break;
        case 3: StartCoroutine(CutSceneJite3Co()); break;
        default: StartCoroutine(CutSceneJite4Co()); break;
    }
}

void Level3c::SensorCutsceneJite1Triggered() { SensorCutsceneJite(1); }
void Level3c::SensorCutsceneJite2Triggered() { SensorCutsceneJite(2); }
void Level3c::SensorCutsceneJite3Triggered() { SensorCutsceneJite(3); }
void Level3c::SensorCutsceneJite4Triggered() { SensorCutsceneJite(4); }

Routine Level3c::DoPhaseRunCutscene() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};

    if (bgMusicManager) bgMusicManager->PlayMusic(bgmBoulderRun, 1, 1, 2);
    if (camera) camera->StartCinematicMode(1);
    // Switched off for the long stand-still and on again once the look-ahead is cleared, before
    // the boy is freed.
    if (player) player->isIdleTimeoutEnabled(false);
    if (camera) {
        // the camera eases out to the run's zoom
        camera->ZoomSpeed = 0.15f;
        // Equal limits leave the camera a single zoom, 8.1, to move to.
        camera->MinimumZoom = kZoomRun;
        camera->MaximumZoom = kZoomRun;
        camera->fixedLookAhead = Vector3{-7, 0, 0};
    }
    co_await WaitForSeconds{1};

    PlayLevelSFX(sfxBoulderFall, 0);
    co_await WaitForSeconds{0.3f};

    // The boulder is two objects, one hanging and one falling. They are swapped in one step, 0.3
    // seconds after the sound starts, and the shake comes with the swap.
    if (boulderHanging) boulderHanging->SetActive(false);
    if (boulderFalling) boulderFalling->SetActive(true);
    if (camera) camera->Shake(Vector3{0.15f, 1, 1});
    co_await WaitForSeconds{0.2f};

    if (player) player->FaceLeft();
    co_await WaitForSeconds{0.2f};

    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.2f);
    co_await WaitForSeconds{1};
    Monologue(CharacterDialogue::MARK_CONFUSED, 1.2f);
    co_await WaitForSeconds{1};

    if (camera) camera->fixedLookAhead = Vector3{};
    if (player) player->isIdleTimeoutEnabled(true);
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
    // Made active just before the chase begins; this is the checkpoint that Reset looks up to
    // decide whether to restart the run.
    if (phaseRun_checkpoint) phaseRun_checkpoint->gameObject()->SetActive(true);
    ChangePhaseRunStart();
}

Routine Level3c::ChangePhaseRunStartCo() {
    // one physics step, so that the respawn has put the boulder back on its start
    co_await delayFixedUpdate;
    // The falling boulder belongs to the cut-scene; from here the separate rolling obstacle takes
    // its place.
    if (boulderFalling) boulderFalling->SetActive(false);
    if (!phaseRun_obstacle) co_return;
    GameObject* boulder = phaseRun_obstacle->gameObject();
    // Rotator and animator are looked up on the obstacle at each start, and either may be absent,
    // hence the tests before their use.
    RotateObject* rotator = boulder->GetComponentInChildren<RotateObject>(true);
    Animator* animator = boulder->GetComponentInChildren<Animator>(true);
    phaseRun_obstacle->SensorTriggered();
    Trace::Event("boulder").Str("state", "rolling");
    PlayLevelSFX(sfxBoulderRun, 0);
    if (camera) camera->Shake(Vector3{phaseRun_obstacle->shakeStartIntensity, 100, 1});
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.2f);
    if (rotator) rotator->rotationSpeed = kRunRotationSpeed;
    if (animator) animator->SetBool(kIsEnd, false);

    while (phaseRun_obstacle && !phaseRun_obstacle->isFinished) co_await NextFrame{};
    // Spin and animation are driven apart from the obstacle's path, so both have to be ended here;
    // otherwise the boulder would go on turning at -120 after it had come to rest.
    if (animator) animator->SetBool(kIsEnd, true);
    if (rotator) rotator->rotationSpeed = 0;
    Trace::Event("boulder").Str("state", "finished");
}

Routine Level3c::CutSceneJiteCo(CutScene* cutScene, int number) {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (player) player->FaceRight();
    if (camera) {
        camera->StartCinematicMode(1);
        // The look-ahead is set for the first conversation and kept through the next two, until
        // the fourth clears it.
        if (number == 1) camera->fixedLookAhead = Vector3{4, 2, 0};
    }
    co_await WaitForSeconds{0.8f};
    if (cutScene) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutScene);
        while (cutScene && !cutScene->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (number < 4) {
        // frozen and framed as it is, the boy walks on by himself to the next conversation
        isAutorun = true;
        co_return;
    }
    // Just the fourth conversation gets this far, so the freeze and the framing hold across the
    // walks between the four. The flag drops last, once the boy has control again.
    if (camera) {
        camera->fixedLookAhead = Vector3{};
        camera->StopCinematicMode(true);
    }
    if (gm) gm->UnFreezeCharacter();
    isFirstCutSceneJite = false;
}

Routine Level3c::CutSceneJite1Co() { return CutSceneJiteCo(cutSceneJite1.get(), 1); }
Routine Level3c::CutSceneJite2Co() { return CutSceneJiteCo(cutSceneJite2.get(), 2); }
Routine Level3c::CutSceneJite3Co() { return CutSceneJiteCo(cutSceneJite3.get(), 3); }
Routine Level3c::CutSceneJite4Co() { return CutSceneJiteCo(cutSceneJite4.get(), 4); }
