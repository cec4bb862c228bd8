/*
 * Compares each frame's ride with the last one's to switch a camera shake on and off, and plays a
 * two-part conversation when its sensor fires. Update folds the state of all gliders into one
 * flag, and only a change of that flag reaches the camera. The conversation is a coroutine that
 * freezes the boy at its start and frees him at its end.
 */
#include "stages/stage1-3/Level3f.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "stages/stage1-3/GliderSystem.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level3f);

void Level3f::Fields(Archive& a) {
    Level::Fields(a);
    a("gliders", gliders)("bgm", bgm)("cutSceneJite", cutSceneJite)("cutSceneJite2", cutSceneJite2);
}

void Level3f::Start() {
    Level::Start();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 1, 2, 2);
}

void Level3f::Update() {
    Level::Update();
    _isPlayerOnGlider = false;
    for (const Ref<GliderSystem>& g : gliders) {
        if (g && g->isPlayerOnIt && g->isGliderMoving) {
            _isPlayerOnGlider = true;
            break;
        }
    }
    // Both calls react to the change alone: a ride seen in frames 5 to 90 starts the shake at 5
    // and stops it at 91. The duration of 100 outlasts a short ride, so StopShake has to end it.
    if (isPlayerOnGlider && !_isPlayerOnGlider && camera) camera->StopShake();
    if (!isPlayerOnGlider && _isPlayerOnGlider && camera) camera->Shake(Vector3{0.01f, 100, 1});
    isPlayerOnGlider = _isPlayerOnGlider;
}

void Level3f::SensorCutsceneJiteTriggered() {
    if (Globals::isSpeedRunMode()) return;
    StartCoroutine(CutSceneJiteCo());
}

Routine Level3f::CutSceneJiteCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // The boy may be frozen in mid-air, so the talk waits below until he is grounded.
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) camera->fixedLookAhead = Vector3{8, 1, 0};
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    if (camera) camera->StartCinematicMode(1);
    co_await WaitForSeconds{0.8f};
    if (cutSceneJite) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneJite.get());
        while (cutSceneJite && !cutSceneJite->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 2);
    co_await WaitForSeconds{3};
    if (cutSceneJite2) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneJite2.get());
        while (cutSceneJite2 && !cutSceneJite2->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (camera) {
        camera->fixedLookAhead = Vector3{};
        camera->StopCinematicMode(true);
    }
    if (gm) gm->UnFreezeCharacter();
}
