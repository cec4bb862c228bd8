/*
 * Plays an assigned cut-scene after each level reset. Reset runs the base reset and starts
 * CutSceneCo, which freezes the boy, waits for him to reach the ground and then hands the scene to
 * the cut-scene manager.
 */
#include "gameplay/LevelTestCutsceneDialogue.hpp"

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(LevelTestCutsceneDialogue);

void LevelTestCutsceneDialogue::Fields(Archive& a) {
    Level::Fields(a);
    a("cutScene", cutScene);
}

void LevelTestCutsceneDialogue::Start() { Level::Start(); }

void LevelTestCutsceneDialogue::Reset() {
    Level::Reset();
    StartCoroutine("CutSceneCo", CutSceneCo());
}

Routine LevelTestCutsceneDialogue::CutSceneCo() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    // Tested after the landing, so the freeze and the cinematic mode apply even without a scene.
    if (!cutScene) co_return;
    QAVCutSceneManager::Instance()->PlayCutScene(cutScene.get());
    while (cutScene && !cutScene->isCompleted) co_await NextFrame{};
}
