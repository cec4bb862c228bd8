/*
 * Keeps at most one cut-scene active and routes play, proceed and skip calls to it. Playing a
 * different one first stops the one before. Every stop, whether asked for by the level or caused
 * by a skip, also clears the callback, so a later play has to supply its own.
 */
#include "story/QAVCutSceneManager.hpp"

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Registry.hpp"
#include "state/Globals.hpp"
#include "story/CutScene.hpp"

REGISTER_COMPONENT(QAVCutSceneManager);

void QAVCutSceneManager::Start() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) player = gm->PlayerQAV();
}

void QAVCutSceneManager::PlayCutScene(CutScene* cutScene) {
    // Playing the cut-scene that is already active neither stops nor restarts it.
    if (cutScene != activeCutScene.get()) {
        if (activeCutScene) activeCutScene->StopCutScene();
        activeCutScene = cutScene;
        if (cutScene) cutScene->StartCutScene();
    }
    _isPlaying = true;
    if (Globals::isSpeedRunMode()) StopCutScene();
}

void QAVCutSceneManager::PlayCutScene(CutScene* cutScene, QAVCutSceneManager_CutSceneStop onCutSceneStop) {
    // Stored before the play, because in a speed run the play stops at once and that stop has to
    // clear this callback too.
    OnCutSceneStop = std::move(onCutSceneStop);
    PlayCutScene(cutScene);
}

void QAVCutSceneManager::StopCutScene() {
    if (activeCutScene) activeCutScene->StopCutScene();
    OnCutSceneStop = {};
    activeCutScene = nullptr;
    _isPlaying = false;
}

void QAVCutSceneManager::CallProceedCutScene() {
    if (activeCutScene && activeCutScene->isActive()) activeCutScene->Proceed();
}

bool QAVCutSceneManager::CallOnCutSceneStop() {
    if (!activeCutScene || !activeCutScene->isSkippable()) return false;
    // a copy, since the stop below forgets the callback
    QAVCutSceneManager_CutSceneStop callback = OnCutSceneStop;
    callback(activeCutScene.get());
    StopCutScene();
    SoundManager::Instance()->Play("sfx_ui_in");
    return true;
}
