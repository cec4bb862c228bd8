/*
 * Plays two sequences started by sensors: a tree that flies off and a meeting told in two
 * cut-scenes. Both freeze the boy, wait for him to land, take over the camera's framing and give
 * it all back at the end of the same coroutine. Reset hides the flying tree and the reaper, and
 * shows the standing tree as long as the flight has not been triggered. The meeting is left out of
 * a speed run, while the tree flies there too.
 */
#include "stages/stage1-3/Level3b.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/tween/NamedTween.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level3b);

void Level3b::Fields(Archive& a) {
    Level::Fields(a);
    a("bgm", bgm)("originalPotongTree", originalPotongTree)("flyingPotongTree", flyingPotongTree)(
        "sfxRocketTree", sfxRocketTree)("cutSceneGrimA", cutSceneGrimA)("cutSceneGrimB", cutSceneGrimB)(
        "grimReaper", grimReaper)("isFlyingPotongTreeTriggered", isFlyingPotongTreeTriggered);
}

void Level3b::Start() {
    Level::Start();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 1, 2, 2);
}

void Level3b::Reset() {
    Level::Reset();
    // once flown, the tree stays gone for the scene, deaths included
    if (originalPotongTree) originalPotongTree->SetActive(!isFlyingPotongTreeTriggered);
    if (flyingPotongTree) flyingPotongTree->SetActive(false);
    if (grimReaper) grimReaper->Hide(true);
}

void Level3b::SensorFlyingPotongTreeTriggered() {
    if (isFlyingPotongTreeTriggered) return;
    // Raised before the coroutine starts and left alone by Reset, so neither a second touch nor
    // one after a respawn starts another flight.
    isFlyingPotongTreeTriggered = true;
    StartCoroutine("FlyingPotongTreeCo", FlyingPotongTreeCo());
}

void Level3b::SensorCutsceneGrimTriggered() {
    // Leaving here skips the whole sequence, the memo at its end included.
    if (Globals::isSpeedRunMode()) return;
    StartCoroutine(CutSceneGrimCo());
}

Routine Level3b::FlyingPotongTreeCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    // Kept off while the boy stands and watches; the matching call at the end of this routine
    // switches it on again, so an early exit added between the two would have to do the same.
    if (player) player->isIdleTimeoutEnabled(false);
    if (camera) camera->StartCinematicMode(1);
    PlayLevelSFX(sfxRocketTree, 0);
    // the camera looks back to the left, where the tree stands
    if (camera) camera->fixedLookAhead = Vector3{-7, 0, 0};
    co_await WaitForSeconds{1};
    if (player) player->FaceLeft();
    // The standing tree goes and the flying one appears with no wait between them, so the swap
    // leaves no gap on screen.
    if (originalPotongTree) originalPotongTree->SetActive(false);
    if (flyingPotongTree) {
        flyingPotongTree->SetActive(true);
        NamedTween::MoveTo(flyingPotongTree.get(), {{"y", kTreeFlightY},
                                                     {"time", kTreeFlightTime},
                                                     {"easetype", std::string("easeInExpo")}});
    }
    // The shake's 5 seconds equal kTreeFlightTime but are written out here, so a change to the
    // flight time has to be made in both places.
    if (camera) camera->Shake(Vector3{0.03f, 5, 1});
    co_await WaitForSeconds{kTreeFlightTime};
    if (camera) {
        camera->fixedLookAhead = Vector3{};
        camera->StopCinematicMode(true);
    }
    if (gm) gm->UnFreezeCharacter();
    if (player) player->isIdleTimeoutEnabled(true);
    Monologue(CharacterDialogue::MARK_CONFUSED, 1.2f);
}

Routine Level3b::CutSceneGrimCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{6, 1.5f, 0};
    }
    // Shown 8 units to the boy's right, at the reaper's own height.
    if (grimReaper && player)
        grimReaper->Show(player->transform().position().x + 8, grimReaper->transform().position().y, true);
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    co_await WaitForSeconds{1.1f};
    if (cutSceneGrimA) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrimA.get());
        while (cutSceneGrimA && !cutSceneGrimA->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    // A second of rest between the two cut-scenes; the boy stays frozen and framed through it.
    co_await WaitForSeconds{1};
    if (cutSceneGrimB) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrimB.get());
        while (cutSceneGrimB && !cutSceneGrimB->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    // The view returns to the boy and the reaper leaves while the framing still holds; the wait
    // after that gives both time to finish before control comes back.
    if (camera) camera->fixedLookAhead = Vector3{};
    if (grimReaper) grimReaper->Hide(false);
    co_await WaitForSeconds{1.3f};
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
    // The memo follows the unfreeze, and the same key then selects the line the boy speaks.
    if (levelManager) levelManager->CollectMemo(kMemo, true);
    Monologue(kMemo, 3);
}
