/*
 * Runs a level with a one-time opening animation, a few trigger-driven remarks and music changes,
 * and a scripted meeting with the reaper. Reset is the hub: it picks between the opening and a
 * plain start from the checkpoint index and isFirstTimeCutscene, then restarts the level music and
 * hides the reaper. The sensor handlers either act at once or start the meeting's coroutine, which
 * takes control from the player and gives it back at the end.
 */
#include "stages/stage1-3/Level2a.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level2a);

void Level2a::Fields(Archive& a) {
    Level::Fields(a);
    a("bgm", bgm)("ambienceMystic", ambienceMystic)("cutSceneGrim", cutSceneGrim)("grimReaper", grimReaper)(
        "isFirstTimeCutscene", isFirstTimeCutscene);
}

void Level2a::Awake() {
    Level::Awake();
    // the opening animation shows the level title itself
    isGrowlLevelInTheBeginning = false;
}

void Level2a::Reset() {
    Level::Reset();
    // Without a level manager the index becomes -1, which the tests below treat like checkpoint 0,
    // the start of the level.
    const int index = levelManager ? levelManager->currentCheckPointIndex() : -1;
    if (isFirstTimeCutscene && index <= 0) {
        StartCoroutine(StartAnimationCo());
    } else {
        if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
        if (index <= 0) Monologue(kMemo, 1.5f);
    }
    // brings the level music back after a death past the gate
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 1, 0.5f, 2);
    if (grimReaper) grimReaper->Hide(true);
}

void Level2a::SensorDialogueHandTriggered() { Monologue(CharacterDialogue::MARK_CONFUSED, 2.5f); }

void Level2a::SensorDialogueHand2Triggered() { Monologue(CharacterDialogue::MARK_EXCLAMATION, 2.5f); }

void Level2a::SensorCutSceneGrimTriggered() {
    // A speed run skips the whole scene, and with it the memo collected inside the coroutine.
    if (Globals::isSpeedRunMode()) return;
    StartCoroutine(CutSceneGrimCo());
}

void Level2a::SensorGateTriggered() {
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(ambienceMystic, 1, 1, 2);
}

Routine Level2a::StartAnimationCo() {
    if (camera) camera->StartCinematicMode(1);
    if (player) player->DoRaiseAnimation(startFaderDuration, 2.5f);
    // Outlasts the fader by two seconds: a fader of 1 second gives a wait of 3.
    co_await WaitForSeconds{startFaderDuration + 2};
    if (camera) camera->StopCinematicMode(true);
    // Cleared after the wait, so a reset that comes earlier still finds the flag set and plays the
    // opening again.
    isFirstTimeCutscene = false;
    Monologue(kMemo, 1.5f);
    GrowlLevelData();
}

Routine Level2a::CutSceneGrimCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Control goes first and the landing is awaited next, so the scene does not begin with the boy
    // in mid-air.
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{2.5f, 0, 0};
    }
    if (grimReaper && player) {
        // The reaper stands 5 units to the right of the boy, and the look-ahead of 2.5 set above
        // is half that distance. The height stays the reaper's own.
        grimReaper->Show(player->transform().position().x + 5, grimReaper->transform().position().y, true);
    }
    co_await WaitForSeconds{1.5f};
    if (cutSceneGrim) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim.get());
        while (cutSceneGrim && !cutSceneGrim->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (levelManager) levelManager->CollectMemo(kMemo, true);
    if (camera) camera->fixedLookAhead = Vector3{};
    if (grimReaper) grimReaper->Hide(false);
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
    Monologue(CharacterDialogue::MARK_SWT, 1.2f);
}
