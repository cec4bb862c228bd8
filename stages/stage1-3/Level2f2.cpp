/*
 * Plays the level's closing scene as one coroutine that a sensor message starts. It freezes the
 * boy, shows the reaper, runs a cut-scene, collects the memo, then grows a portal beside him and
 * moves on to the next level. Reset hides the reaper and the portal, so the coroutine is what
 * brings both on screen. The boy is not unfrozen here, because the sequence ends by leaving the
 * level.
 */
#include "stages/stage1-3/Level2f2.hpp"

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/tween/NamedTween.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level2f2);

void Level2f2::Fields(Archive& a) {
    Level::Fields(a);
    a("cutSceneGrim", cutSceneGrim)("grimReaper", grimReaper)("warpPortal", warpPortal);
}

void Level2f2::Start() {
    Level::Start();
    // the song of the monumental run plays on and into the next scene
    isStopMusicOnDestroy = false;
}

void Level2f2::Reset() {
    Level::Reset();
    if (grimReaper) grimReaper->Hide(true);
    if (warpPortal) warpPortal->SetActive(false);
}

void Level2f2::SensorCutSceneGrimTriggered() { StartCoroutine(CutSceneGrimCo()); }

Routine Level2f2::CutSceneGrimCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // The freeze comes before the wait for the ground, so a jump under way has to land before the
    // framing starts. Without a player or a controller the loop ends at once.
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{2.5f, 0, 0};
    }
    co_await WaitForSeconds{0.5f};
    // The reaper stands 5 units to the boy's right at its own height: with the boy at x = 40 it is
    // shown at x = 45.
    if (grimReaper && player) {
        grimReaper->Show(player->transform().position().x + 5, grimReaper->transform().position().y, true);
    }
    co_await WaitForSeconds{0.2f};
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    co_await WaitForSeconds{0.2f};
    if (player) player->FaceRight();
    // With no cut-scene assigned the wait is skipped and the sequence goes on to the memo and the
    // portal, so the level can still end.
    if (cutSceneGrim) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim.get());
        while (cutSceneGrim && !cutSceneGrim->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (levelManager) levelManager->CollectMemo(kMemo, false);

    // the warp portal opens to the boy's right and takes him; the reaper stays to the end
    if (warpPortal && player) {
        // Scaled to nothing before it is switched on, so the portal doesn't flash at full size
        // before the tween grows it. Its x comes from the boy, 40 giving 40.8, while y and z stay
        // its own.
        warpPortal->transform().localScale = Vector3{0, 0, 1};
        warpPortal->SetActive(true);
        const Vector3 at = warpPortal->transform().position();
        warpPortal->transform().SetPosition(Vector3{player->transform().position().x + 0.8f, at.y, at.z});
    }
    PlayLevelSFX("sfx_warpportal_appear", 0);
    if (camera) camera->Shake(Vector3{0.01f, 6, 1});
    if (warpPortal) {
        NamedTween::ScaleTo(warpPortal.get(),
                            {{"scale", Vector3{1, 1, 1}}, {"time", 2.f}, {"easetype", "easeOutElastic"}});
    }
    if (camera) camera->fixedLookAhead = Vector3{};
    co_await WaitForSeconds{2.5f};
    PlayLevelSFX("sfx_warpportal_suck", 0);
    if (camera) camera->Shake(Vector3{0.04f, 3, 1});
    // The call returns the seconds to wait before the level changes; without a player the wait is
    // 0.
    const float warp = player ? player->DoWarpedAnimation() : 0.f;
    co_await WaitForSeconds{warp};
    if (levelEnd) levelEnd->GoToNextLevel();
}
