/*
 * Scripts a level from sensor messages and coroutines. Reset rewinds the bongo leader and the
 * one-shot flags at each life, then chooses between the opening animation and a plain start. The
 * flags in the ObstacleProperties members let a sensor fire once per life, whereas
 * isFirstTimeCutscene outlasts Reset, so a finished opening is not replayed. The lift scene takes
 * control from the player, waits on a cut scene and hands control back.
 */
#include "stages/stage1-3/Level1c.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/RaycastController.hpp"
#include "stages/stage1-3/LiftZombie.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level1c);

void Level1c::Fields(Archive& a) {
    Level::Fields(a);
    a("sensorPropeller", sensorPropeller)("bongoLead", bongoLead)("bongoLeadProps", bongoLeadProps)(
        "swtProps", swtProps)("chatProps", chatProps)("bgm", bgm)("sfxLift", sfxLift)("liftZombro", liftZombro)(
        "cutSceneZombro", cutSceneZombro)("isFirstTimeCutscene", isFirstTimeCutscene);
}

void Level1c::Awake() {
    Level::Awake();
    // The leader's placed position is saved here, before any run moves it, because Reset needs it
    // to put the leader back.
    if (bongoLead) {
        const Vector3 p = bongoLead->transform().position();
        bongoLeadProps.initialPosition = Vector2{p.x, p.y};
    }
    // the opening animation shows the level title
    isGrowlLevelInTheBeginning = false;
}

void Level1c::Start() {
    Level::Start();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 0.5f, 2, 2);
}

void Level1c::Reset() {
    Level::Reset();
    if (camera) camera->fixedLookAhead = Vector3{};

    bongoLeadProps.isTriggered = false;
    if (bongoLead) {
        bongoLead->transform().SetPosition(Vector3{bongoLeadProps.initialPosition.x, bongoLeadProps.initialPosition.y, 0});
        bongoLead->SetActive(false);
        bongoLead->transform().localScale = Vector3{1, 1, 1};
    }
    // The run is stopped by the name it was started under. Left alive across a respawn, it would
    // go on moving the leader and hide it when its old time ran out.
    StopCoroutine("BongoTeam_Moving");

    swtProps.isTriggered = false;
    chatProps.isTriggered = false;

    // Without a level manager the index is -1, which the tests below treat like checkpoint 0, the
    // start of the level. From checkpoint 1 onward the opening and its monologue are both skipped.
    const int index = levelManager ? levelManager->currentCheckPointIndex() : -1;
    if (isFirstTimeCutscene && index <= 0) {
        if (sensorPropeller) sensorPropeller->SetActive(false);
        StartCoroutine(StartAnimationCo());
    } else {
        if (sensorPropeller) sensorPropeller->SetActive(true);
        if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
        if (index <= 0) Monologue("level1c1", 2);
    }
}


// Plays the opening and only then turns the propeller sensor on, so that sensor stays inactive
// while the boy gets up. isFirstTimeCutscene is cleared after the waits: an opening that does not
// get that far still counts as unseen.
Routine Level1c::StartAnimationCo() {
    if (camera) camera->StartCinematicMode(1);
    if (player) player->DoRaiseAnimation(startFaderDuration, kRaiseDuration);
    co_await WaitForSeconds{startFaderDuration};
    co_await WaitForSeconds{kOpeningWait};
    if (sensorPropeller) sensorPropeller->SetActive(true);
    if (camera) camera->StopCinematicMode(true);
    isFirstTimeCutscene = false;
    Monologue("level1c1", 2);
    GrowlLevelData();
}

void Level1c::SensorSWTTriggered() {
    if (swtProps.isTriggered) return;
    swtProps.isTriggered = true;
    Monologue(CharacterDialogue::MARK_SWT, 2);
}

void Level1c::SensorChatTriggered() {
    if (chatProps.isTriggered) return;
    chatProps.isTriggered = true;
    Monologue("level1c2", 3);
}

void Level1c::SensorBongoTeamTriggered() {
    if (bongoLeadProps.isTriggered) return;
    bongoLeadProps.isTriggered = true;
    if (bongoLead) bongoLead->SetActive(true);
    StartCoroutine("BongoTeam_Moving", BongoTeam_Moving());
}

void Level1c::SensorZombroTriggered() {
    // Speed runs get the lift sound alone, with no freeze, camera change or cut scene.
    if (Globals::isSpeedRunMode()) {
        PlayLevelSFX(sfxLift, 0);
        return;
    }
    StartCoroutine(CutSceneZombroCo());
}

// Moves the leader right at 15 units per second until it is more than 11.5 units ahead of the
// player, then left for the rest of the run. With a player standing level with its start, it turns
// after about 0.77 seconds and has roughly 88 units of return path left. The time limit, not a
// position, ends the run.
Routine Level1c::BongoTeam_Moving() {
    float speed = kBongoSpeed;
    float elapsed = 0;
    while (elapsed < kBongoRunTime) {
        const float dt = Time::deltaTime();
        if (bongoLead) {
            bongoLead->transform().Translate(Vector3{speed * dt, 0, 0});
            // it turns once, on its way out
            if (speed > 0 && player &&
                bongoLead->transform().position().x - player->transform().position().x > kBongoTurnDistance) {
                // A negative speed also fails the test above, which is what limits the leader to
                // one turn.
                speed = -speed;
                bongoLead->transform().localScale = Vector3{-1, 1, 1};
            }
        }
        elapsed += dt;
        co_await NextFrame{};
    }
    if (bongoLead) bongoLead->SetActive(false);
}

Routine Level1c::CutSceneZombroCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Input is frozen before the wait for the ground, so a player who enters in mid-air lands
    // first and the scene starts with him standing.
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) camera->fixedLookAhead = Vector3{6, 0, 0};
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    if (camera) camera->StartCinematicMode(1);
    if (liftZombro) {
        // Automatic mode is switched off before Open, since this routine opens and closes the lift
        // itself around the cut scene.
        liftZombro->isAutomatic = false;
        liftZombro->Open();
    }
    PlayLevelSFX(sfxLift, 0);
    co_await WaitForSeconds{0.8f};
    if (cutSceneZombro) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneZombro.get());
        while (cutSceneZombro && !cutSceneZombro->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (liftZombro) liftZombro->Close();
    // The look-ahead and cinematic mode are undone before control returns, so the player does not
    // start moving under a camera still set for the scene.
    if (camera) camera->fixedLookAhead = Vector3{};
    PlayLevelSFX(sfxLift, 0);
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.2f);
}
