/*
 * Plays two reaper scenes around a flying level: one as the opening, in which a figure rises and
 * is swapped for the player, and one set off by a sensor. Reset hides both reapers and the figure,
 * then either starts the opening or releases the player with the stalagmite sensors on. Both
 * scenes freeze the character, wait for a cut-scene to report isCompleted, and close
 * StartFlappyBounce with StopFlappyBounce before they release him.
 */
#include "stages/stage5/Level5c.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "gameplay/VovivPowerUpFly.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/GUIControl.hpp"
#include "screens/QAVGUIManager.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level5c);

void Level5c::Fields(Archive& a) {
    Level::Fields(a);
    a("cutSceneGrim0", cutSceneGrim0)("grimReaper0", grimReaper0)("cutSceneGrim1", cutSceneGrim1)(
        "grimReaper1", grimReaper1)("vovivPowerUp", vovivPowerUp)("vovivPowerUpAnimator", vovivPowerUpAnimator)(
        "vovivPowerUpFly", vovivPowerUpFly)("sensorStalagmits", sensorStalagmits)("bgm", bgm)(
        "isFirstTimeCutscene", isFirstTimeCutscene);
}

void Level5c::Awake() {
    Level::Awake();
    isGrowlLevelInTheBeginning = false;
}

void Level5c::Start() {
    Level::Start();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 1, 2, 2);
}

// Kept off during the opening, when the hidden player is moved about and could set the sensors
// off; empty entries are passed over.
void Level5c::SetStalagmiteSensorsActive(bool on) {
    for (auto& s : sensorStalagmits)
        if (s) s->SetActive(on);
}

void Level5c::Reset() {
    Level::Reset();
    // The hint is started under this name, so the stop reaches it. One left from before the reset
    // would otherwise hide the new hint too early.
    StopCoroutine("ShowGUIControlCo");
    if (player) player->isIdleTimeoutEnabled(false);
    if (grimReaper0) grimReaper0->Hide(true);
    if (grimReaper1) grimReaper1->Hide(true);
    if (vovivPowerUp) vovivPowerUp->SetActive(false);
    if (vovivPowerUpFly) vovivPowerUpFly->gameObject()->SetActive(false);
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    const int checkpoint = lm ? lm->currentCheckPointIndex() : -1;
    if (isFirstTimeCutscene && checkpoint <= 0) {
        SetStalagmiteSensorsActive(false);
        StartCoroutine(StartAnimationCo());
        return;
    }
    SetStalagmiteSensorsActive(true);
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
    // The hint belongs to the start of the level; later checkpoints go without it.
    if (checkpoint <= 0) StartCoroutine("ShowGUIControlCo", ShowGUIControlCo());
}

void Level5c::SensorCutSceneGrim1Triggered() {
    // A speed run flies on without the scene, and so without its memo.
    if (Globals::isSpeedRunMode()) return;
    StartCoroutine(CutSceneGrim1Co());
}

Routine Level5c::ShowGUIControlCo() {
    QAVGUIManager* gui = QAVGUIManager::Instance();
    if (gui && gui->GUIControl) gui->GUIControl->Show(GUIControl::Kind::MoveFlap);
    co_await WaitForSeconds{4};
    // Fetched again, since the manager found four seconds ago may no longer be there.
    gui = QAVGUIManager::Instance();
    if (gui && gui->GUIControl) gui->GUIControl->Hide();
}

Routine Level5c::StartAnimationCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (camera) camera->StartCinematicMode(1);
    if (gm) gm->FreezeCharacter(true);
    if (player) player->Hide();
    if (vovivPowerUp) vovivPowerUp->SetActive(true);
    // Stays null when there is no flight effect, and the later steps test this pointer.
    GameObject* fly = vovivPowerUpFly ? vovivPowerUpFly->gameObject() : nullptr;
    if (fly) fly->SetActive(true);
    if (player && vovivPowerUp) {
        const Vector3 figure = vovivPowerUp->transform().position();
        // Player and figure are brought to one point, x from the player and the rest from the
        // figure: a player at x 3 and a figure at (10, 5, 0) both go to (3, 5, 0).
        const Vector3 at{player->transform().position().x, figure.y, figure.z};
        player->transform().SetPosition(at);
        vovivPowerUp->transform().SetPosition(at);
        if (fly) {
            // The effect's local position serves as its offset from that point: a local (0, 1)
            // puts it at (3, 6). Its z comes from the figure.
            const Vector3 local = fly->transform().localPosition;
            fly->transform().SetPosition({at.x + local.x, at.y + local.y, figure.z});
        }
    }
    // Shown where it already is, unlike grimReaper1, which is placed relative to the player.
    if (grimReaper0)
        grimReaper0->Show(grimReaper0->transform().position().x, grimReaper0->transform().position().y, true);
    if (camera) camera->fixedLookAhead = Vector3{2, -3, 0};
    co_await WaitForSeconds{2.5f};

    Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.1f);
    co_await WaitForSeconds{3};

    if (cutSceneGrim0) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim0.get());
        while (cutSceneGrim0 && !cutSceneGrim0->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (vovivPowerUpFly) vovivPowerUpFly->StartAnimation(nullptr);
    PlayLevelSFX("sfx_double_jump", 0);
    // One set of arguments for player, effect and figure, so they rise in step, 2 units in 3
    // seconds. MoveBy is relative, so their distances from each other are kept.
    const TweenArgs rise{{"y", 2.f}, {"time", 3.f}, {"easetype", std::string("linear")}};
    if (player) NamedTween::MoveBy(player->gameObject(), rise);
    if (fly) NamedTween::MoveBy(fly, rise);
    if (vovivPowerUpAnimator) {
        NamedTween::MoveBy(vovivPowerUpAnimator->gameObject(), rise);
        vovivPowerUpAnimator->SetBool("fly", true);
    }
    co_await WaitForSeconds{0.6f};

    // The figure is swapped for the player 0.6 seconds into the rise, about 0.4 units up. He has
    // been rising unseen at the same pace, so he appears in its place, and the wait below outlasts
    // the 2.4 seconds his tween still needs.
    if (vovivPowerUpAnimator) vovivPowerUpAnimator->gameObject()->SetActive(false);
    if (player) player->Show();
    co_await WaitForSeconds{3};

    if (vovivPowerUpFly) vovivPowerUpFly->StopAnimation();
    if (grimReaper0) grimReaper0->Hide(false);
    // Begins only once the rise is over, so the tween and the bounce do not move him together.
    if (player) player->StartFlappyBounce();
    co_await WaitForSeconds{2};

    if (camera) camera->StopCinematicMode(true);
    if (player) player->StopFlappyBounce();
    if (gm) gm->UnFreezeCharacter();
    GrowlLevelData();
    if (levelManager) levelManager->CollectMemo(kMemoPowerUp, true);
    if (camera) camera->fixedLookAhead = Vector3{};
    StartCoroutine("ShowGUIControlCo", ShowGUIControlCo());
    co_await WaitForSeconds{1};

    // The sensors come on a second after the player is released, which gives him time to take
    // over.
    SetStalagmiteSensorsActive(true);
    isFirstTimeCutscene = false;
}

Routine Level5c::CutSceneGrim1Co() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter(true);
    if (player) {
        // The bounce runs from here until just before the release at the end, through the whole
        // scene.
        player->StartFlappyBounce();
        player->FaceRight();
    }
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{6, 3, 0};
    }
    // Placed 12 to the right of the player but at its own height; the look-ahead of 6 and 3 above
    // turns the view that way.
    if (grimReaper1 && player)
        grimReaper1->Show(player->transform().position().x + 12, grimReaper1->transform().position().y, true);
    co_await WaitForSeconds{2};
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 2);
    co_await WaitForSeconds{2};
    // Without a cut-scene the routine goes straight on, and one that disappears while playing ends
    // the wait too.
    if (cutSceneGrim1) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim1.get());
        while (cutSceneGrim1 && !cutSceneGrim1->isCompleted) co_await delayFixedUpdate;
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (camera) camera->fixedLookAhead = Vector3{};
    if (grimReaper1) grimReaper1->Hide(false);
    co_await WaitForSeconds{2};
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 2);
    co_await WaitForSeconds{2};
    // Ends in the same order as the opening: camera, bounce, then the freeze.
    if (camera) camera->StopCinematicMode(true);
    if (player) player->StopFlappyBounce();
    if (gm) gm->UnFreezeCharacter();
    // Collected as the last step, so a scene cut short leaves no memo.
    if (levelManager) levelManager->CollectMemo(kMemoGrim, true);
}
