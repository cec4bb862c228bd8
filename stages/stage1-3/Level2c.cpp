/*
 * Runs a level built around two scripted meetings, one with a mummy in a coffin and one with the
 * reaper. Each sensor starts a coroutine that freezes the boy, waits for him to land, frames the
 * shot, plays its scenes and then undoes the camera and freeze settings. A speed run skips both
 * meetings but still gets the opened coffin. Reset closes the coffin, turns the mummy back and
 * hides the reaper.
 */
#include "stages/stage1-3/Level2c.hpp"

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level2c);

void Level2c::Fields(Archive& a) {
    Level::Fields(a);
    a("grind1a", grind1a)("grind1b", grind1b)("sfxCoffinMummy", sfxCoffinMummy)("cutSceneOldMan", cutSceneOldMan)(
        "cutSceneOldMan2", cutSceneOldMan2)("cutSceneGrim", cutSceneGrim)("isFirstCutSceneGrim", isFirstCutSceneGrim)(
        "grimReaper", grimReaper)("oldManMummy", oldManMummy);
}

void Level2c::Awake() {
    Level::Awake();
    // the coffin's animator sits among the mummy's children
    if (!oldManMummy) return;
    const Transform& t = oldManMummy->transform();
    // Searches child by child, inactive objects included, and stops at the first animator found.
    // An animator already assigned ends the loop before it starts.
    for (int i = 0; i < t.childCount() && !oldManMummyAnimator; ++i)
        oldManMummyAnimator = t.GetChild(i)->gameObject()->GetComponentInChildren<Animator>(true);
}

void Level2c::Start() {
    Level::Start();
    if (camera) camera->SetCameraZoom(5.4f);
}

void Level2c::Reset() {
    Level::Reset();
    // The positive x scale is the resting direction; the scene mirrors the mummy by making it
    // negative, so a reset has to restore it.
    if (oldManMummy) oldManMummy->transform().localScale = Vector3{0.8f, 0.8f, 0};
    if (oldManMummyAnimator) oldManMummyAnimator->SetBool(kOpenParameter, false);
    if (grimReaper) grimReaper->Hide(true);
}

void Level2c::OpenCoffin() {
    if (oldManMummyAnimator) oldManMummyAnimator->SetBool(kOpenParameter, true);
    PlayLevelSFX(sfxCoffinMummy, 0);
}

void Level2c::SensorCutSceneOldManTriggered() {
    if (Globals::isSpeedRunMode()) {
        // The coffin opens even without the conversation, so a speed run leaves it in the same
        // state as the full scene does.
        OpenCoffin();
        return;
    }
    StartCoroutine("CutSceneOldManCo", CutSceneOldManCo());
}

void Level2c::SensorCutSceneGrimTriggered() {
    if (Globals::isSpeedRunMode() || !isFirstCutSceneGrim) return;
    // Cleared before the coroutine starts, so touching the sensor again cannot launch a second
    // copy. Reset does not set it back, which keeps the meeting to one showing per level object.
    isFirstCutSceneGrim = false;
    StartCoroutine(CutSceneGrimCo());
}

void Level2c::Grind1b_Triggered(Obstacle*) {
    if (grind1a) grind1a->gameObject()->SetActive(false);
}

Routine Level2c::CutSceneOldManCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    // A negative x looks to the left, the side the boy is turned to a few lines below.
    if (camera) camera->fixedLookAhead = Vector3{-6, 0, 0};
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    if (camera) camera->StartCinematicMode(1);
    // the mummy turns towards the boy
    if (oldManMummy) oldManMummy->transform().localScale = Vector3{-0.8f, 0.8f, 0};
    if (player) player->FaceLeft();
    if (cutSceneOldMan) {
        // The stop callback is an empty method; progress is followed by polling isCompleted
        // instead.
        QAVCutSceneManager::Instance()->PlayCutScene(
            cutSceneOldMan.get(), QAVCutSceneManager_CutSceneStop(this, &Level2c::OnCutSceneOldManStop));
        while (cutSceneOldMan && !cutSceneOldMan->isCompleted) co_await NextFrame{};
    }
    OpenCoffin();
    // A weak shake of 1.2 seconds runs while the lid opens. The wait below has the same length, so
    // the stronger 0.3-second jolt starts just as the first one ends.
    if (camera) camera->Shake(Vector3{0.01f, 1.2f, 1});
    co_await WaitForSeconds{1.2f};
    if (camera) camera->Shake(Vector3{0.03f, 0.3f, 1});
    co_await WaitForSeconds{2};
    if (cutSceneOldMan2) {
        // this stops the first scene, still active
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneOldMan2.get());
        while (cutSceneOldMan2 && !cutSceneOldMan2->isCompleted) co_await NextFrame{};
    }
    CutSceneOldManComplete();
}

// Shared ending of the mummy meeting, called by the coroutine and also bound as a message in the
// header. It must undo all that the coroutine set: the scene, the look-ahead, cinematic mode and
// the freeze.
void Level2c::CutSceneOldManComplete() {
    QAVCutSceneManager::Instance()->StopCutScene();
    if (camera) {
        camera->fixedLookAhead = Vector3{};
        camera->StopCinematicMode(true);
    }
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
}

Routine Level2c::CutSceneGrimCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{2.5f, 0, 0};
    }
    // Places the reaper 6.8 units to the right of the boy at its own height, so the spot follows
    // wherever the boy landed.
    if (grimReaper && player)
        grimReaper->Show(player->transform().position().x + 6.8f, grimReaper->transform().position().y, true);
    co_await WaitForSeconds{1.5f};
    if (cutSceneGrim) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim.get());
        while (cutSceneGrim && !cutSceneGrim->isCompleted) co_await NextFrame{};
    }
    // Runs even when no scene was assigned, so the steps below are the common way out and control
    // returns in both cases.
    QAVCutSceneManager::Instance()->StopCutScene();
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.3f);
    if (levelManager) levelManager->CollectMemo(kMemo, true);
    if (camera) camera->fixedLookAhead = Vector3{};
    if (grimReaper) grimReaper->Hide(false);
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
}
