/*
 * Carries a level from its opening to the exit door through coroutines, each stage started by a
 * sensor message. Reset plays the opening or hands over control, and the bounds sensors then
 * change camera box, zoom and ambience along the way. ChangeVovivCo swaps the landed boy for
 * VovivWalkPrefab. CutSceneGrimCo then takes control for good: it leads to an automatic walk that
 * lasts until the door sensor starts CutsceneOpenDoorCo, which binds the special action to the
 * exit. nextBool is true while that exit is armed.
 */
#include "stages/stage5/Level5eX.hpp"

#include <algorithm>

#include "edition/EventCenter.hpp"
#include "gameplay/AmbienceRotator.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVInputManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/render/Animator.hpp"
#include "state/Globals.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level5eX);

// nextBool, isFirstTimeCutscene and vovivWings are not listed: they are working state that the
// methods below set as the level runs.
void Level5eX::Fields(Archive& a) {
    Level::Fields(a);
    a("levelBound0", levelBound0)("levelBound1a", levelBound1a)("levelBound1b", levelBound1b)(
        "levelBound2a", levelBound2a)("levelBound2b", levelBound2b)("levelBound3", levelBound3)(
        "levelBound4", levelBound4)("levelBoundSecret", levelBoundSecret)("checkPoint2b", checkPoint2b)(
        "checkPointEz5", checkPointEz5)("checkPointEz6", checkPointEz6)("faceboxes", faceboxes)(
        "VovivWalkPrefab", VovivWalkPrefab)("cutSceneGrim", cutSceneGrim)("controlNote", controlNote)(
        "vuravisDoor", vuravisDoor)("vovivOpenDoor", vovivOpenDoor)("effectVovivChanged", effectVovivChanged)(
        "vovivChangedDuration", vovivChangedDuration)("endCollider", endCollider)(
        "bgmVuravisRoomPre", bgmVuravisRoomPre)("bgmVuravisRoom", bgmVuravisRoom)("ambiences", ambiences)(
        "sfxLevelBegin", sfxLevelBegin)("sfxVuravisDoor", sfxVuravisDoor)("screenStart", screenStart)(
        "startCollider", startCollider)("sensorPropeller", sensorPropeller)(
        "screenStartDuration", screenStartDuration);
}

void Level5eX::Awake() {
    Level::Awake();
    isGrowlLevelInTheBeginning = false;  // the title comes when the opening ends
}

void Level5eX::Start() {
    Level::Start();
    EventCenter::AddListener(EventTypes::LevelRes, CallBack(this, &Level5eX::Resvoid));
}

void Level5eX::OnDestroy() {
    Level::OnDestroy();
    // The callback is looked up first, so a level destroyed before Start doesn't try to remove
    // what it never added.
    if (const auto* chain = EventCenter::Chain(EventTypes::LevelRes);
        chain && std::find(chain->begin(), chain->end(), CallBack(this, &Level5eX::Resvoid)) != chain->end())
        EventCenter::RemoveListener(EventTypes::LevelRes, CallBack(this, &Level5eX::Resvoid));
    // Left by the pause menu or a run's end with the exit armed: the special action would
    // otherwise stay bound to this script and J would never jump again.
    if (nextBool) {
        nextBool = false;
        if (QAVInputManager* input = QAVInputManager::Instance()) input->ClearSpecialActionCallback();
    }
}

// Zoom and both limits get the same value, which leaves no range between them.
void Level5eX::Resvoid() {
    if (!camera) return;
    camera->SetCameraZoom(kZoom);
    camera->MinimumZoom = kZoom;
    camera->MaximumZoom = kZoom;
}

void Level5eX::Reset() {
    Level::Reset();
    if (player) player->isIdleTimeoutEnabled(false);
    // ChangeVovivCo switches this collider off, so a retry needs it back on.
    if (endCollider) endCollider->SetActive(true);
    if (controlNote) controlNote->SetActive(false);
    if (vovivOpenDoor) vovivOpenDoor->SetActive(false);
    if (effectVovivChanged) effectVovivChanged->SetActive(false);
    // Cleared before the search because the player may be another object by now. If the current
    // one has no child named VovivWings the handle stays null, and ChangeVovivCo skips the fade.
    vovivWings = nullptr;
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (VovivCharacter* current = gm ? gm->PlayerQAV() : nullptr)
        if (Transform* wings = current->transform().Find("VovivWings")) vovivWings = wings->gameObject()->GetComponent<Animator>();
    const int checkpoint = levelManager ? levelManager->currentCheckPointIndex() : 0;
    // The flag drops at the very end of the opening, so a death during it plays it again. Without
    // a level manager the checkpoint counts as 0 and the opening plays too.
    if (isFirstTimeCutscene && checkpoint <= 0) {
        if (sensorPropeller) sensorPropeller->SetActive(false);
        if (startCollider) startCollider->SetActive(true);
        // Only beds 1 and 2 are silenced; the sensors for bounds 1a and 2a fade them in later. The
        // size test allows a shorter list.
        for (size_t i : {size_t{1}, size_t{2}})
            if (i < ambiences.size() && ambiences[i]) ambiences[i]->Mute();
        StartCoroutine(StartAnimationCo());
    } else {
        if (screenStart) screenStart->SetActive(false);
        if (startCollider) startCollider->SetActive(false);
        // Releases a boy whom an interrupted cut-scene left frozen.
        if (gm) gm->UnFreezeCharacter();
    }
    if (faceboxes) {
        auto at = [&](const Ref<QAVCheckPoint>& cp) {
            return cp && levelManager && levelManager->checkPointIndexOf(cp.get()) == checkpoint;
        };
        // Restores the faceboxes for a restart at checkpoint 2b, or at either of the two Ez
        // checkpoints in a goldfish run. Elsewhere they stay hidden until the sensor for bounds 2b
        // is touched. An unset checkpoint counts as no match.
        faceboxes->SetActive(at(checkPoint2b) || (Globals::isGoldfishModeRun() && (at(checkPointEz5) || at(checkPointEz6))));
    }
}

Routine Level5eX::StartAnimationCo() {
    // The opening is cut into three equal parts whose shake fades from 0.03 through 0.02 to 0.01;
    // a duration of 3 would give one second each.
    const float d = screenStartDuration;
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter(false);
    if (camera) camera->StartCinematicMode(1);
    if (player) {
        const Vector3 p = player->transform().position();
        // Only the height is changed, to 0; x and z are kept.
        player->transform().SetPosition(Vector3(p.x, 0, p.z));
    }
    if (screenStart) screenStart->SetActive(true);
    PlayLevelSFX(sfxLevelBegin, 0);
    if (camera) camera->Shake(Vector3(0.03f, d / 3, 1));
    co_await WaitForSeconds{d / 3};
    if (camera) camera->Shake(Vector3(0.02f, d / 3, 1));
    co_await WaitForSeconds{d / 3};
    if (camera) camera->Shake(Vector3(0.01f, d / 3, 1));
    co_await WaitForSeconds{d / 3};
    if (camera) {
        camera->StopCinematicMode(true);
        camera->fixedLookAhead = Vector3{};
    }
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
    GrowlLevelData();
    // The boy can already move during this second. The propeller sensor wakes only after it, when
    // the start screen and its collider go.
    co_await WaitForSeconds{1};
    if (sensorPropeller) sensorPropeller->SetActive(true);
    if (screenStart) screenStart->SetActive(false);
    if (startCollider) startCollider->SetActive(false);
    isFirstTimeCutscene = false;
}

LevelLimitsBox* Level5eX::CurrentBounds() const { return levelManager ? levelManager->levelBounds.get() : nullptr; }

// Passing this to ChangeLevelBounds changes the box while keeping the zoom as it is. Without a
// camera it falls back to kZoom.
float Level5eX::CurrentZoom() const { return camera ? camera->cameraZoom() : kZoom; }

// With a music volume of 0.5 the bed ends at 1 x 0.5 = 0.5; a stored 0.5 would end at 0.25. Both
// volumes must be set before UnMute, which reads them. An index past the end or an empty slot is
// ignored.
void Level5eX::FadeInAmbience(size_t index) {
    if (index >= ambiences.size() || !ambiences[index]) return;
    // UnMute fades to these volumes times the music volume: at 1 the bed ends at the music
    // volume, not at its square.
    ambiences[index]->audioLoopVolume = 1;
    ambiences[index]->audioRotatedVolume = 1;
    ambiences[index]->UnMute();
}

void Level5eX::SensorChangeLevelBound1aTouched() {
    if (!levelManager) return;
    if (CurrentBounds() != levelBound1b.get()) levelManager->ChangeLevelBounds(levelBound1a.get(), CurrentZoom(), 0.3f);
    else levelManager->ChangeLevelBounds(levelBound1a.get(), CurrentZoom());
    FadeInAmbience(1);
}

void Level5eX::SensorChangeLevelBound1bTouched() {
    if (!levelManager) return;
    if (CurrentBounds() == levelBound1a.get()) levelManager->ChangeLevelBounds(levelBound1b.get(), CurrentZoom(), 0.3f);
    else levelManager->ChangeLevelBounds(levelBound1b.get(), 0);
}

void Level5eX::SensorChangeLevelBound2aTouched() {
    if (!levelManager) return;
    // The slow 1.5 change is meant for the way in from 1b; from other bounds the call leaves the
    // time out.
    if (CurrentBounds() == levelBound1b.get()) levelManager->ChangeLevelBounds(levelBound2a.get(), kZoomWide, 1.5f);
    else levelManager->ChangeLevelBounds(levelBound2a.get(), kZoomWide);
    FadeInAmbience(2);
}

void Level5eX::SensorChangeLevelBound2bTouched() {
    // Reset hides the faceboxes at earlier checkpoints, so on the way through it is this touch
    // that brings them out.
    if (faceboxes) faceboxes->SetActive(true);
    if (levelManager) levelManager->ChangeLevelBounds(levelBound2b.get(), kZoomWide, 0.5f);
}

void Level5eX::SensorChangeLevelBound3Touched() {
    if (levelManager) levelManager->ChangeLevelBounds(levelBound3.get(), kZoom, 0.7f);
    // Silences every bed, including those the earlier sensors faded in, to make room for the music
    // started below.
    for (const Ref<AmbienceRotator>& a : ambiences)
        if (a) a->Mute();
    if (bgMusicManager) bgMusicManager->PlayMusic(bgmVuravisRoomPre, 1, 4, 2);
}

void Level5eX::SensorToSecretRoomTouched() {
    if (levelManager) levelManager->ChangeLevelBounds(levelBoundSecret.get(), CurrentZoom(), 0.2f);
}

void Level5eX::SensorFromSecretRoomTouched() {
    if (levelManager) levelManager->ChangeLevelBounds(levelBound0.get(), CurrentZoom(), 0.2f);
}

// A missing player or controller counts as grounded. The cut-scenes loop until this is true, so
// answering false would keep them waiting forever.
bool Level5eX::Grounded() const {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    VovivCharacter* p = gm ? gm->PlayerQAV() : nullptr;
    return !p || !p->Controller() || p->Controller()->IsGrounded();
}

void Level5eX::SensorChangeVovivTouched() { StartCoroutine(ChangeVovivCo()); }

// Freezing takes the input but the boy may still be in the air, so the routine waits for him to
// land before the wings fade and the body is swapped.
Routine Level5eX::ChangeVovivCo() {
    if (camera) camera->StartCinematicMode(1);
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    while (!Grounded()) co_await NextFrame{};
    if (vovivWings) vovivWings->SetBool("isFading", true);
    // The wings fade during this wait, so the swap has to stay behind it.
    co_await WaitForSeconds{vovivChangedDuration};
    if (endCollider) endCollider->SetActive(false);
    // The lines after this work on the new character through player; anything kept from before the
    // swap, such as vovivWings, belongs to the old one.
    ChangePlayer(VovivWalkPrefab);
    if (player) {
        if (Transform* t = player->transform().Find("RespawnParticle")) t->gameObject()->SetActive(false);
        if (effectVovivChanged) {
            // Placed after the swap so that the effect appears where the new body stands.
            effectVovivChanged->transform().SetPosition(player->transform().position());
            effectVovivChanged->SetActive(true);
        }
    }
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
    if (camera) camera->StopCinematicMode(true);
    Trace::Event("level5e").Str("state", "swapped");
}

void Level5eX::SensorCutSceneGrimTriggered() { StartCoroutine(CutSceneGrimCo()); }

// Has no UnFreeze, nor do the routines that follow it: from this point the boy is moved by script
// up to the exit.
Routine Level5eX::CutSceneGrimCo() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    if (player) player->FaceRight();
    if (camera) camera->StartCinematicMode(1);
    if (bgMusicManager) bgMusicManager->PlayMusic(bgmVuravisRoom, 1, 4, 2);
    while (!Grounded()) co_await WaitForFixedUpdate{};
    // Waits for the landing above, so the camera starts moving to the new bounds only once the boy
    // stands still on the ground.
    if (levelManager) levelManager->ChangeLevelBounds(levelBound4.get(), CurrentZoom(), 0.8f);
    if (camera) camera->fixedLookAhead = Vector3{6, 0, 0};
    co_await WaitForSeconds{2.3f};
    if (vuravisDoor) vuravisDoor->SetBool("isOpen", true);
    if (sfxVuravisDoor) SoundManager::Instance()->Play(sfxVuravisDoor);
    co_await WaitForSeconds{2.5f};
    if (cutSceneGrim) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim.get());
        while (cutSceneGrim && !cutSceneGrim->isCompleted) co_await WaitForFixedUpdate{};
    }
    // Called whether or not a cut-scene was set, so the manager is told to stop in both cases.
    QAVCutSceneManager::Instance()->StopCutScene();
    if (levelManager) levelManager->ChangeLevelBounds(levelBound4.get(), 0);
    if (camera) camera->fixedLookAhead = Vector3{};
    co_await WaitForSeconds{1};
    StartCoroutine(CutSceneVovivWalkCo());
}

Routine Level5eX::CutSceneVovivWalkCo() {
    // the boy walks right by himself while his input stays frozen
    if (player) player->SetHorizontalMove(0.5f);
    // Makes this a coroutine although it never waits. The walk goes on after it returns, until
    // SensorOpenDoorTriggered sets the movement to 0.
    co_return;
}

void Level5eX::SensorOpenDoorTriggered() {
    // Ends the automatic walk; without it the boy would keep pushing right during the door scene.
    if (player) player->SetHorizontalMove(0);
    StartCoroutine(CutsceneOpenDoorCo());
}

Routine Level5eX::CutsceneOpenDoorCo() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    while (!Grounded()) co_await WaitForFixedUpdate{};
    Trace::Event("level5e").Str("state", "door");
    if (player) {
        player->FaceRight();
        // The boy is hidden, not removed: his position is still read below to put the door-opening
        // figure in the same spot.
        player->Hide();
        if (vovivOpenDoor) {
            vovivOpenDoor->transform().SetPosition(player->transform().position());
            vovivOpenDoor->SetActive(true);
        }
    }
    co_await WaitForSeconds{2};
    // Note and action come only after the two second wait, so a press can't leave the level while
    // the door scene is still starting.
    if (controlNote) controlNote->SetActive(true);
    if (QAVInputManager* input = QAVInputManager::Instance())
        input->SetSpecialActionCallback(QAVInputManager_SpecialActionCallback(this, &Level5eX::ActionCallback), true);
    // Tells OnDestroy that the special action is still bound here, and lets NextLenveScene
    // through.
    nextBool = true;
    Trace::Event("level5e").Str("state", "armed");
}

// Flag and binding are cleared before the level change, so OnDestroy finds nothing left to release
// and a second press can't call this again.
void Level5eX::ActionCallback() {
    nextBool = false;
    if (QAVInputManager* input = QAVInputManager::Instance()) input->ClearSpecialActionCallback();
    if (levelEnd) levelEnd->GoToNextLevel();
}

// A second way to the same exit. It does nothing until the door scene has armed it, and nothing
// again once the exit has been taken.
void Level5eX::NextLenveScene() {
    if (!nextBool) return;
    nextBool = false;
    ActionCallback();
}
