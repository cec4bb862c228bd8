/*
 * Scripts the level's set pieces as routines started by sensor messages: the double-jump scene,
 * the lift encounter and the helicopter ending. They share a pattern: freeze the character, wait
 * until he has landed, take over the camera, then play dialogue or a cut scene. The first two give
 * control back at the end, while the last hands over to the next level. Flags keep some sensors
 * from firing twice, and Reset puts the helicopter and the lift triggers back to their starting
 * state.
 */
#include "stages/stage1-3/Level1a.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "stages/stage1-3/LiftZombie.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level1a);

void Level1a::Fields(Archive& a) {
    Level::Fields(a);
    a("helicopter", helicopter)("helicopterProps", helicopterProps)("liftProps", liftProps)(
        "liftConfusedProps", liftConfusedProps)("bgm", bgm)("sfxHelicopterCrash", sfxHelicopterCrash)(
        "sfxLift", sfxLift)("liftZombro", liftZombro)("cutSceneDoubleJump", cutSceneDoubleJump)("cutSceneDoubleJump2", cutSceneDoubleJump2)(
        "cutSceneZombro", cutSceneZombro)("grimReaper", grimReaper)(
        "isDoubleJumpSequenceRunning", isDoubleJumpSequenceRunning);
}

void Level1a::Awake() {
    Level::Awake();
    // Kept because Reset has to put the helicopter back after a crash.
    if (helicopter) {
        const Vector3 p = helicopter->transform().position();
        helicopterProps.initialPosition = Vector2{p.x, p.y};
    }
}

// The jump count of 1 set here is also what the double-jump sensor checks for, so the scene can
// play on every visit to the level.
void Level1a::Start() {
    Level::Start();
    // the level's first memo comes with the level, in every mode
    if (levelManager) levelManager->CollectMemo(kMemoFirst, true);
    // a single jump, even when the double jump was won before
    if (player) player->NumberOfJumps = 1;
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 0.5f, 2, 2);
}

void Level1a::Reset() {
    Level::Reset();
    // With the flags cleared, the helicopter and lift sensors respond again on the next attempt.
    helicopterProps.isTriggered = false;
    if (helicopter) {
        helicopter->transform().SetPosition(
            Vector3{helicopterProps.initialPosition.x, helicopterProps.initialPosition.y, 0});
        helicopter->SetActive(false);
    }
    // Works by name, which is why the sensor starts the routine under the same string.
    StopCoroutine("Helicopter_Action");
    liftProps.isTriggered = false;
    liftConfusedProps.isTriggered = false;
    if (grimReaper) grimReaper->Hide(true);
    // The opening line is spoken again only while no checkpoint past the first has been reached.
    if (levelManager && levelManager->currentCheckPointIndex() <= 0) Monologue(kMemoFirst, 2);
}

void Level1a::KillPlayer() { isPlayerDead = true; }


void Level1a::SensorCutSceneDoubleJumpTriggered() {
    // the jump count guards the power-up; the running flag guards a second pass mid-sequence
    if (!player || player->NumberOfJumps != 1 || isDoubleJumpSequenceRunning) return;
    isDoubleJumpSequenceRunning = true;
    StartCoroutine("CutSceneDoubleJumpCo", CutSceneDoubleJumpCo());
}

void Level1a::SensorLiftTriggered() {
    if (liftProps.isTriggered) return;
    liftProps.isTriggered = true;
    // Shifts the view ahead of the ride until the exit sensor clears it; a speed run keeps the
    // normal view.
    if (camera && !Globals::isSpeedRunMode()) camera->fixedLookAhead = Vector3{7, 0, 0};
    PlayLevelSFX(sfxLift, 0);
}

void Level1a::SensorLiftConfusedTriggered() {
    if (liftConfusedProps.isTriggered) return;
    liftConfusedProps.isTriggered = true;
}

void Level1a::SensorLiftExitTriggered() {
    if (camera) camera->fixedLookAhead = Vector3{};
}

void Level1a::SensorZombroTriggered() {
    // a speed run keeps the lift automatic
    if (Globals::isSpeedRunMode()) return;
    StartCoroutine(CutSceneZombroCo());
}

void Level1a::SensorHelicopterTriggered() {
    if (helicopterProps.isTriggered) return;
    helicopterProps.isTriggered = true;
    PlayLevelSFX(sfxHelicopterCrash, 0);
    if (camera) camera->fixedLookAhead = Vector3{0.1f, 0, 0};
    StartCoroutine("Helicopter_Action", Helicopter_Action());
}

// First half of the scene: the reaper appears, the dialogue plays and the power-up animation runs.
// It ends by starting the second half, which grants the jump and returns control.
Routine Level1a::CutSceneDoubleJumpCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Freezing comes before the wait for ground, so the player cannot steer or jump again while he
    // drops.
    if (gm) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) camera->fixedLookAhead = Vector3{2.5f, 0, 0};
    if (grimReaper && player) {
        const Vector3 p = player->transform().position();
        // The reaper stands 5 units to the right of the boy, at his height, which is why the boy
        // must have landed first.
        grimReaper->Show(p.x + 5, p.y, true);
    }
    co_await WaitForSeconds{1.5f};
    if (cutSceneDoubleJump) {
        QAVCutSceneManager::Instance()->PlayCutScene(
            cutSceneDoubleJump.get(), QAVCutSceneManager_CutSceneStop(this, &Level1a::OnCutSceneDoubleJumpStop));
        while (cutSceneDoubleJump && !cutSceneDoubleJump->isCompleted) co_await NextFrame{};
    }
    if (player) player->DoPowerup([this] { VovivPowerup_Complete(); });
    co_await WaitForSeconds{0.2f};
    PlayLevelSFX("sfx_double_jump", 0);
    // Together with the 0.2 s before the sound, this gives the power-up 3 s before the second half
    // begins.
    co_await WaitForSeconds{2.8f};
    StartCoroutine("CutSceneDoubleJump2Co", CutSceneDoubleJump2Co());
}

Routine Level1a::CutSceneDoubleJump2Co() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Freezes again at the start of this half, so it does not depend on the state the power-up
    // left behind.
    if (gm) gm->FreezeCharacter();
    co_await WaitForSeconds{0.3f};
    if (cutSceneDoubleJump2) {
        QAVCutSceneManager::Instance()->PlayCutScene(
            cutSceneDoubleJump2.get(), QAVCutSceneManager_CutSceneStop(this, &Level1a::OnCutSceneDoubleJumpStop));
        while (cutSceneDoubleJump2 && !cutSceneDoubleJump2->isCompleted) co_await delayFixedUpdate;
    }
    if (camera) camera->fixedLookAhead = Vector3{};
    if (grimReaper) grimReaper->Hide(false);
    if (player) {
        // Two jumps per take-off from now on; this also closes the sensor's check for a count of
        // 1. Setting the jumps left makes the second jump available at once.
        player->NumberOfJumps = 2;
        player->NumberOfJumpsLeft = 2;
    }
    if (QAVDataManager* data = QAVDataManager::Instance()) data->UnlockTalent(kTalentDoubleJump);
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
    QAVCutSceneManager::Instance()->StopCutScene();
    if (levelManager) levelManager->CollectMemo(kMemoSecond, true);
    Monologue(kMemoSecond, 2.5f);
    // Cleared last, after the count has changed, so there is no moment at which the sensor would
    // accept a second start.
    isDoubleJumpSequenceRunning = false;
}

Routine Level1a::CutSceneZombroCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) camera->fixedLookAhead = Vector3{-6, 0, 0};
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    if (camera) camera->StartCinematicMode(1);
    if (liftZombro) {
        // Automatic mode goes off first, so that this scene alone decides when the lift opens and
        // closes. It stays off afterwards.
        liftZombro->isAutomatic = false;
        liftZombro->Open();
    }
    PlayLevelSFX(sfxLift, 0);
    co_await WaitForSeconds{0.8f};
    // The camera has already moved 6 units to the left; now the boy turns the same way, toward the
    // lift, before the dialogue starts.
    if (player) player->FaceLeft();
    if (cutSceneZombro) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneZombro.get());
        while (cutSceneZombro && !cutSceneZombro->isCompleted) co_await NextFrame{};
    }
    // Reached when the cut scene has completed or when there is none, so the lift closes and
    // control returns in both cases.
    QAVCutSceneManager::Instance()->StopCutScene();
    if (liftZombro) liftZombro->Close();
    if (camera) camera->fixedLookAhead = Vector3{};
    PlayLevelSFX(sfxLift, 0);
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
    Monologue(CharacterDialogue::MARK_SWT, 1.2f);
}

// The closing scene of the level: it does not unfreeze the boy or leave cinematic mode, since its
// last act is to go to the next level.
Routine Level1a::Helicopter_Action() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) camera->StartCinematicMode(1);
    if (player) {
        player->Hide();
        player->DoTurnBackAnimation();
    }
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.5f);
    if (camera) camera->Shake(Vector3{0.05f, 4, 1});
    co_await WaitForSeconds{0.8f};
    // The helicopter stays hidden until 0.8 s after the first shake, so the tremor announces it.
    if (helicopter) helicopter->SetActive(true);
    // Time for the crash to play out before the second shake; the level ends about 3.8 s after the
    // first one.
    co_await WaitForSeconds{3};
    if (camera) camera->Shake(Vector3{0.2f, 0.4f, 1});
    if (levelEnd) levelEnd->GoToNextLevel();
}
