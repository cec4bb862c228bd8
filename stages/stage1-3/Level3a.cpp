/*
 * Starts the level's music and plays two conversations, each from its own sensor message. Both run
 * through one shared coroutine and differ in the cut-scene and the camera's look-ahead. That
 * coroutine freezes the boy, frames him, waits for the cut-scene to complete, then undoes the
 * framing and the freeze. In a speed run neither conversation starts.
 */
#include "stages/stage1-3/Level3a.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level3a);

void Level3a::Fields(Archive& a) {
    Level::Fields(a);
    a("bgm", bgm)("cutSceneJite", cutSceneJite)("cutSceneJite2", cutSceneJite2);
}

void Level3a::Start() {
    Level::Start();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 1, 2, 2);
}

void Level3a::SensorCutsceneJiteTriggered() {
    if (Globals::isSpeedRunMode()) return;
    StartCoroutine(CutSceneJiteCo());
}

void Level3a::SensorCutsceneJite2Triggered() {
    if (Globals::isSpeedRunMode()) return;
    StartCoroutine(CutSceneJite2Co());
}

// Not a coroutine itself: it passes on the routine that JiteCo creates, so StartCoroutine runs
// that one directly.
Routine Level3a::CutSceneJiteCo() { return JiteCo(cutSceneJite.get(), Vector3{6, 3, 0}); }

Routine Level3a::CutSceneJite2Co() { return JiteCo(cutSceneJite2.get(), Vector3{4, 2, 0}); }

Routine Level3a::JiteCo(CutScene* cutScene, Vector3 lookAhead) {
    // The bare pointer goes into a Ref kept in the coroutine's frame, so the loop below tests a
    // reference after each frame it waits.
    Ref<CutScene> scene = cutScene;
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    // the look-ahead and the mark come before the cinematic framing here
    if (camera) camera->fixedLookAhead = lookAhead;
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    if (camera) camera->StartCinematicMode(1);
    co_await WaitForSeconds{0.8f};
    if (scene) {
        QAVCutSceneManager::Instance()->PlayCutScene(scene.get());
        while (scene && !scene->isCompleted) co_await NextFrame{};
    }
    // Runs without a cut-scene as well, so both cases leave through the same steps.
    QAVCutSceneManager::Instance()->StopCutScene();
    if (camera) {
        camera->fixedLookAhead = Vector3{};
        camera->StopCinematicMode(true);
    }
    if (gm) gm->UnFreezeCharacter();
}
