/*
 * Drives a glider ride and a staged meeting with the reaper, both started by sensor messages and
 * played out as coroutines. Reset returns glider, camera and reaper to their starting state, then
 * chooses between the full opening and a short monologue. The coroutines share the camera's
 * look-ahead and the player's grounded state, and each waits for a landing before it goes on,
 * except the opening, which runs on time alone.
 */
#include "stages/stage1-3/Level3e.hpp"

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/QAVSensor.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/RaycastController.hpp"
#include "stages/stage1-3/GliderSystem.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level3e);

void Level3e::Fields(Archive& a) {
    Level::Fields(a);
    a("glider", glider)("gliderRigidPlatform", gliderRigidPlatform)("sensorGlider", sensorGlider)(
        "isGliderActivated", isGliderActivated)("sfxGlider", sfxGlider)("cutSceneGrim1", cutSceneGrim1)(
        "cutSceneGrim2", cutSceneGrim2)("grimReaper", grimReaper)("isFirstTimeCutscene", isFirstTimeCutscene);
}

void Level3e::Awake() {
    Level::Awake();
    // the opening raise shows the level title itself
    isGrowlLevelInTheBeginning = false;
}

void Level3e::Reset() {
    Level::Reset();
    // Must come before the StartCoroutine below, or it would stop the opening just started.
    StopAllCoroutines();
    // only this script's sensor starts the ride
    if (sensorGlider) sensorGlider->gameObject()->SetActive(false);
    if (gliderRigidPlatform) gliderRigidPlatform->SetActive(false);
    isGliderActivated = false;
    if (camera) camera->fixedLookAhead = Vector3{0, 3, 0};
    // Without a level manager the index is -1, which the tests below treat like checkpoint 0.
    const int index = levelManager ? levelManager->currentCheckPointIndex() : -1;
    if (isFirstTimeCutscene && index <= 0) {
        StartCoroutine(StartAnimationCo());
    } else {
        // The reaper scene freezes the character, and one stopped midway never reaches its own
        // unfreeze.
        if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
        if (index <= 0) Monologue("level3e1", 2);
    }
    // Runs on both paths, since a stopped scene may have left the reaper showing.
    if (grimReaper) grimReaper->Hide(true);
}

Routine Level3e::StartAnimationCo() {
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{0, 2, 0};
    }
    if (player) player->DoRaiseAnimation(startFaderDuration, 2.5f);
    co_await WaitForSeconds{startFaderDuration + 2};
    if (camera) {
        camera->StopCinematicMode(true);
        camera->fixedLookAhead = Vector3{0, 3, 0};
    }
    // Cleared only after the wait, so a reset during the raise plays the opening again.
    isFirstTimeCutscene = false;
    Monologue("level3e1", 1.5f);
    GrowlLevelData();
}

void Level3e::SensorGliderBecomeRigidTriggered() {
    if (isGliderActivated) return;
    // Activated before the coroutine waits, so that the platform is there to be landed on.
    if (gliderRigidPlatform) gliderRigidPlatform->SetActive(true);
    StartCoroutine(StartGliderCo());
}

Routine Level3e::StartGliderCo() {
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    // Height at landing tells a catch from a miss: at kGliderLowestY or above the ride starts,
    // below it the flag stays false. A missing player counts as a miss.
    if (player && player->transform().position().y >= kGliderLowestY) {
        if (glider) glider->StartMove();
        isGliderActivated = true;
        // the ride's rumble, until the arrival's bump replaces it
        if (camera) camera->Shake(Vector3{0.01f, 100, 1});
        PlayLevelSFX(sfxGlider, 0.2f);
    } else if (gliderRigidPlatform) {
        // the boy missed the platform: it goes, and the glider waits for the next life
        gliderRigidPlatform->SetActive(false);
    }
}

// The activated flag stays true after arrival, so the sensor cannot start a second ride before
// Reset.
void Level3e::QAVPathFollowFinished() {
    Trace::Event("level_message").Str("name", "QAVPathFollowFinished");
    if (camera) camera->Shake(Vector3{0.05f, 0.4f, 1});
}

void Level3e::SensorCutsceneGrimTriggered() {
    // Speed runs skip the whole scene, including the memo collected at its end.
    if (Globals::isSpeedRunMode()) return;
    StartCoroutine(CutSceneGrimCo());
}

Routine Level3e::CutSceneGrimCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (player) player->FaceLeft();
    if (camera) {
        camera->StartCinematicMode(1);
        // Looks to the side where the reaper appears, 8 units left of the player: with the player
        // at x = 20 it stands at x = 12, keeping its own height.
        camera->fixedLookAhead = Vector3{-6, 1.5f, 0};
    }
    if (grimReaper && player)
        grimReaper->Show(player->transform().position().x - 8, grimReaper->transform().position().y, true);
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    co_await WaitForSeconds{1.1f};
    if (cutSceneGrim1) {
        // The loop tests the reference again each frame, so the wait also ends if the cutscene
        // goes away.
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim1.get());
        while (cutSceneGrim1 && !cutSceneGrim1->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    Monologue(CharacterDialogue::MARK_SWT, 1.5f);
    co_await WaitForSeconds{2.3f};
    if (cutSceneGrim2) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim2.get());
        while (cutSceneGrim2 && !cutSceneGrim2->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (camera) camera->fixedLookAhead = Vector3{};
    if (grimReaper) grimReaper->Hide(false);
    co_await WaitForSeconds{0.8f};
    Monologue("level3e2", 1.2f);
    co_await WaitForSeconds{0.8f};
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
    // Reached only when the scene plays through; a reset midway ends the coroutine before the memo
    // is collected.
    if (levelManager) levelManager->CollectMemo(kMemo, true);
}
