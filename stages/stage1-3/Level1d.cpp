/*
 * Runs the boss level as a chain of sensor handlers and named coroutines: falling pipes, a gate,
 * the boss introduction, the rounds of the fight and a closing cut scene. SensorBossTriggered
 * leads through Boss_PreGameCo on a first meeting, or straight to Boss_PreGame_EndCo later, and
 * then into Boss_Game. During a round, Update and Boss_Game take turns at moving the boss, with
 * isBossMirrorMoving deciding whose turn it is. Reset must stop the coroutines and rewind the
 * shared flags before it can enter the fight again, and bossCheckPointIndex carries the reached
 * round between lives.
 */
#include "stages/stage1-3/Level1d.hpp"

#include <cmath>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/AnimationOnce.hpp"
#include "hazards/FallingObstacle.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/tween/Tween.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/BossMinotaur.hpp"
#include "state/GeneralUtil.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level1d);

namespace {
// Walks from the GUI manager to the boss bar and gives null when a link is absent, so callers test
// the result each time instead of keeping the pointer.
HealthBarBoss* Bar() {
    QAVGUIManager* gui = QAVGUIManager::Instance();
    return gui && gui->GUI ? gui->GUI->healthBar.get() : nullptr;
}
// Lets the level switch optional scene objects without a null test at each call.
void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
QAVGameManager* Game() { return QAVGameManager::InstanceQAV(); }
void PlayVoice(const AudioClip& clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(clip);
}
}  // namespace

void Level1d::Fields(Archive& a) {
    Level::Fields(a);
    a("checkPointBoss", checkPointBoss)("fallingPipes", fallingPipes)("lastFallingPipes", lastFallingPipes)(
        "fallingPipesDust", fallingPipesDust)("fallingPipesProps", fallingPipesProps)("endProps", endProps)(
        "boss", boss)("bossProps", bossProps)("bossBoundLeft", bossBoundLeft)("bossBoundRight", bossBoundRight)(
        "bossBoundRightNarrativeMode", bossBoundRightNarrativeMode)("bossBound", bossBound)(
        "bossOffsetPosition", bossOffsetPosition)("bossGateProps", bossGateProps)("bossGateLeft", bossGateLeft)(
        "bossGateRight", bossGateRight)("bossFireForeground", bossFireForeground)(
        "bossFireBackground", bossFireBackground)("bossInitialDistance", bossInitialDistance)(
        "bossInitialDistanceY", bossInitialDistanceY)("isBossMode", isBossMode)(
        "isBossMirrorMoving", isBossMirrorMoving)("bossHuman", bossHuman)("bossEvolving", bossEvolving)(
        "bossEvolvingEffect", bossEvolvingEffect)("bossRuins", bossRuins)("bossTitle", bossTitle)(
        "bossCheckPointIndex", bossCheckPointIndex)("bgmAudio", bgmAudio)("bgmBossAudio", bgmBossAudio)(
        "bgmBossBattleAudio", bgmBossBattleAudio)("sfxEarthquake", sfxEarthquake)("voBossIntro", voBossIntro)(
        "voBossCharges", voBossCharges)("SFXBossEvolve", SFXBossEvolve)("SFXBossCrash", SFXBossCrash)(
        "sfxGate", sfxGate)("cutSceneBoss", cutSceneBoss)("cutSceneGrim", cutSceneGrim)("grimReaper", grimReaper)(
        "warpPortal", warpPortal)("isBossFirstTime", isBossFirstTime);
}

void Level1d::Awake() {
    Level::Awake();
    // Reset returns the boss to this position, and later rounds reuse its height, so it has to be
    // read before the fight moves the boss.
    if (boss) {
        const Vector3 p = boss->transform().position();
        bossProps.initialPosition = Vector2{p.x, p.y};
    }
}

void Level1d::Start() {
    Level::Start();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmBossAudio, 0.2f, 1, 2);
    // the track runs on into the next scene until the ending stops it
    isStopMusicOnDestroy = false;
}

// Returns the whole level to its state before the approach, then may re-enter the fight at once.
// The order matters: bossProps.isTriggered must already be false or SensorBossTriggered would
// return early, and the bounds and gate must be hidden before that call or Reset would undo the
// arena it has just set up.
void Level1d::Reset() {
    Level::Reset();
    bossGateProps.isTriggered = false;
    SetActive(bossGateLeft, false);
    SetActive(bossGateRight, false);

    if (player) player->isIdleTimeoutEnabled(true);
    if (HealthBarBoss* bar = Bar()) bar->Hide(false);

    if (camera) camera->fixedLookAhead = Vector3{};

    fallingPipesProps.isTriggered = false;
    // The pipe routine is stopped before the shake and dust are turned off, so it cannot continue
    // its sequence into the new life.
    StopCoroutine("FallingPipes_Falling");
    if (camera) camera->StopShake();
    if (fallingPipesDust) fallingPipesDust->emission.enabled = false;

    isBossMode = false;
    isBossMirrorMoving = false;
    bossProps.isTriggered = false;
    if (boss) {
        boss->transform().SetPosition(Vector3{bossProps.initialPosition.x, bossProps.initialPosition.y, 0});
        boss->transform().localScale = Vector3{1, 1, 1};
        boss->SetCharging(false);
        boss->gameObject()->SetActive(false);
    }

    SetActive(bossBound, false);
    SetActive(bossBoundLeft, false);
    SetActive(bossBoundRight, false);
    SetActive(bossBoundRightNarrativeMode, Globals::isNarrativeModeRun());

    SetActive(bossEvolving, false);
    SetActive(bossHuman, true);
    if (bossFireForeground) {
        bossFireForeground->SetActive(false);
        // A height of zero is the starting point for the tween in Boss_PreGame_EndCo, which raises
        // the fire to full height.
        bossFireForeground->transform().localScale = Vector3{1, 0, 1};
    }
    SetActive(bossFireBackground, false);
    SetActive(bossEvolvingEffect, false);

    StopFightRoutines();
    StopCoroutine("Boss_PreGame_EndCo");
    SetActive(bossTitle, false);

    endProps.isTriggered = false;
    if (grimReaper) grimReaper->Hide(true);
    SetActive(warpPortal, false);

    // a respawn in the arena goes straight back into the fight
    if (levelManager && checkPointBoss && levelManager->currentCheckPoint() == checkPointBoss.get())
        SensorBossTriggered();
    // the boss of round 1 comes from the left
    if (Globals::isGoldfishModeRun() && bossCheckPointIndex == 1 && player) player->FaceLeft();
}

void Level1d::Update() {
    Level::Update();
    if (!isBossMode || !isBossMirrorMoving || !boss || !player || player->isKilled()) return;
    const Vector3 p = player->transform().position();
    // Mirrors the boss about the vertical line at bossOffsetPosition.x. If that line is at 6, a
    // player at 2 puts the boss at 10, and a step to 3 brings it to 9: walking towards the boss
    // closes the gap from both sides. Vertically the boss follows the player at a fixed offset.
    boss->transform().SetPosition(Vector3{2 * bossOffsetPosition.x - p.x, p.y + bossOffsetPosition.y, 0});
}

void Level1d::KillPlayer() {
    isPlayerDead = true;
    // isBossMode is set when Boss_Game starts. From then on a death halts the round where it
    // stands, and Reset puts the boss and arena back.
    if (isBossMode) {
        StopFightRoutines();
        StopCoroutine("Boss_PreGame_EndCo");
    }
}

// Stops the fight's coroutines by the names they were started under. Boss_PreGame_EndCo is not
// among them, so both callers stop it themselves.
void Level1d::StopFightRoutines() {
    StopCoroutine("Boss_PreGameCo");
    StopCoroutine("Boss_Game");
    StopCoroutine("Boss_EndGame");
}


void Level1d::SetDust(bool on) {
    if (!fallingPipesDust) {
        // The flag is static, so the message is logged once per program run, however many levels
        // or lives reach this point.
        static bool logged = false;
        if (!logged) Debug::Log("Level1d: fallingPipesDust is not set; the pipes fall without dust");
        logged = true;
        return;
    }
    fallingPipesDust->emission.enabled = on;
    // Enabling emission does not start a stopped particle system, hence the explicit Play. Turning
    // the dust off only ends emission, and particles already in the air may live out their time.
    if (on && !fallingPipesDust->isPlaying()) fallingPipesDust->Play();
}

void Level1d::SetBar(float value, bool withAnimation) {
    if (HealthBarBoss* bar = Bar()) bar->SetValue(value, withAnimation);
}

// Gives 0 without a player, so position arithmetic still has a number to work with.
float Level1d::PlayerX() const { return player ? player->transform().position().x : 0.f; }

// --- the approach ---

void Level1d::SensorFallingPipesTriggered() {
    if (fallingPipesProps.isTriggered) return;
    fallingPipesProps.isTriggered = true;
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 2);
    PlayLevelSFX(sfxEarthquake, 0);
    StartCoroutine("FallingPipes_Falling", FallingPipes_Falling());
}

Routine Level1d::FallingPipes_Falling() {
    SetDust(true);
    if (camera) camera->Shake(Vector3{0.02f, 10, 1});
    // the list may be emptied by the gate meanwhile: walk it by index
    for (size_t i = 0; i < fallingPipes.size(); ++i) {
        // An empty slot drops nothing but still takes its 0.3 seconds, which keeps the rhythm of
        // the others.
        if (FallingObstacle* pipe = fallingPipes[i].get()) pipe->SensorTriggered();
        co_await WaitForSeconds{0.3f};
    }
    co_await WaitForSeconds{0.5f};
    StopLevelSFX();
    // The last pipe is held apart from the list. It falls even if the gate has emptied that list
    // and ended the loop early.
    if (lastFallingPipes) lastFallingPipes->SensorTriggered();
    co_await WaitForSeconds{0.5f};
    SetDust(false);
}

// Closes the way back once per life and discards the pipes. Reset opens the gate again but does
// not recreate the pipes, so later lives find the list empty.
void Level1d::SensorBossGateTriggered() {
    if (bossGateProps.isTriggered) return;
    bossGateProps.isTriggered = true;
    SetActive(bossGateLeft, true);
    SetActive(bossBoundLeft, true);
    if (camera) camera->Shake(Vector3{0.05f, 0.4f, 1});
    PlayLevelSFX(sfxGate, 0.2f);
    Monologue("level1d1", 2);
    // the pipes behind the gate are gone for good, last first
    for (auto it = fallingPipes.rbegin(); it != fallingPipes.rend(); ++it)
        if (*it) Destroy((*it)->gameObject());
    // Emptying the list drops the references to the destroyed objects and makes a suspended
    // FallingPipes_Falling leave its loop at the next size check.
    fallingPipes = {};
}

void Level1d::SensorBossMusicTriggered() {
    BGMusicManager* music = BGMusicManager::Instance();
    if (!music || !music->music) return;
    // Start begins the boss track with 0.2, and this brings the playing source to the manager's
    // own volume over 1.5 seconds.
    Tween::Volume(music->music.get(), music->GetVolume(), 1.5f);
}

// --- into the fight ---

void Level1d::SensorBossTriggered() {
    // This guard serves two callers, the sensor and the respawn path in Reset, so the fight cannot
    // be entered twice in one life.
    if (bossProps.isTriggered) return;
    bossProps.isTriggered = true;
    SetActive(bossBoundLeft, true);
    SetActive(bossBoundRight, true);
    SetActive(bossBoundRightNarrativeMode, Globals::isNarrativeModeRun());
    if (camera) camera->fixedLookAhead = Vector3{7, 0, 0};
    // Control stays frozen through the whole introduction. Boss_Game gives it back once the boss
    // is in place for its round.
    if (QAVGameManager* gm = Game()) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    if (isBossFirstTime) {
        StartCoroutine("Boss_PreGameCo", Boss_PreGameCo());
    } else {
        // On a repeat meeting the human and evolving figures are skipped and the boss appears at
        // once.
        SetActive(bossHuman, false);
        SetActive(bossEvolving, false);
        if (boss) boss->gameObject()->SetActive(true);
        StartCoroutine("Boss_PreGame_EndCo", Boss_PreGame_EndCo());
    }
}

// Plays the first meeting: the cut scene, then five seconds in which the human figure is replaced
// by the evolving one. Boss_PreGame_EndCo takes over from there and swaps in the fighting boss.
Routine Level1d::Boss_PreGameCo() {
    if (cutSceneBoss) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneBoss.get(),
                                                     QAVCutSceneManager_CutSceneStop(this, &Level1d::OnCutSceneStop));
        while (cutSceneBoss && !cutSceneBoss->isCompleted) co_await NextFrame{};
    }
    if (player) player->isIdleTimeoutEnabled(false);
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmBossBattleAudio, 1, 2, 2);
    if (camera) camera->Shake(Vector3{0.03f, 5, 1});
    SetActive(bossEvolvingEffect, true);
    SetActive(bossHuman, false);
    SetActive(bossEvolving, true);
    PlayLevelSFX(SFXBossEvolve, 0);
    Trace::Event("boss").Str("state", "evolving");
    co_await WaitForSeconds{5};
    StartCoroutine("Boss_PreGame_EndCo", Boss_PreGame_EndCo());
}

void Level1d::OnCutSceneStop(CutScene* cutScene) {
    if (cutScene && cutScene->isActive()) cutScene->Skip();
    StopLevelSFX();
    StartCoroutine("Boss_PreGameCo", Boss_PreGameCo());
}

// Both ways into the fight meet here, so it sets up the gate, figures and fire itself and does not
// rely on what the caller has already done.
Routine Level1d::Boss_PreGame_EndCo() {
    StopCoroutine("Boss_PreGameCo");
    // A respawn at the boss checkpoint bypasses the gate sensor after Reset has opened the gate.
    // Marking it triggered keeps that sensor from running its shake, sound and line later in this
    // life.
    bossGateProps.isTriggered = true;
    SetActive(bossGateLeft, true);
    SetActive(bossBoundLeft, true);
    SetActive(bossHuman, false);
    SetActive(bossEvolving, false);
    if (boss) boss->gameObject()->SetActive(true);
    SetActive(bossFireBackground, true);
    SetActive(bossFireForeground, true);
    if (bossFireForeground)
        NamedTween::ScaleTo(bossFireForeground.get(), {{"scale", Vector3{1, 1, 1}}, {"time", 0.3f}});

    if (isBossFirstTime) {
        bossInitialDistanceY = 0.95f;
        // The gap is measured on the first meeting and kept for later rounds and lives. With the
        // boss at 30 and the player at 18 it is 12, and each later round brings the boss to 12
        // units from the player.
        if (boss) bossInitialDistance = std::fabs(boss->transform().position().x - PlayerX());
        SetActive(bossTitle, true);
        Trace::Event("boss").Str("state", "title");
        // The title stays up for three seconds in all, with the shake 0.75 seconds in.
        co_await WaitForSeconds{0.75f};
        if (camera) camera->Shake(Vector3{0.1f, 0.4f, 1});
        co_await WaitForSeconds{0.25f};
        co_await WaitForSeconds{2};
        SetActive(bossTitle, false);
        isBossFirstTime = false;
    } else {
        PlayLevelSFX(voBossIntro, 0);
        Trace::Event("boss").Str("state", "reentry");
    }

    QAVCutSceneManager::Instance()->StopCutScene();
    if (HealthBarBoss* bar = Bar()) bar->Show(HealthBarBoss::Kind::Davized, true);

    // A nonzero index means an earlier life got past round 0. This path skips the monologue, the
    // filling bar and the final delay, and leaves cinematic mode for Boss_Game to end after the
    // boss's entrance.
    if (bossCheckPointIndex != 0) {
        // a goldfish run resumes the round it reached
        if (player) {
            const Vector3 p = player->transform().position();
            player->transform().SetPosition(Vector3{p.x + 12, p.y, 0});
        }
        // Matches the value left by the last crash before this round. Resuming at round 1 shows
        // (kRounds - 1) / kRounds, just as the crash of round 0 did.
        SetBar(float(kRounds - bossCheckPointIndex) / kRounds, false);
        SetActive(bossEvolvingEffect, false);
        StartCoroutine("Boss_Game", Boss_Game());
        isBossFirstTime = false;
        co_return;
    }
    Monologue("level1d2", 2);
    // Setting zero without animation and then one with it makes the bar fill up visibly from
    // empty.
    SetBar(0, false);
    SetBar(1, true);
    SetActive(bossEvolvingEffect, false);
    co_await delay1second;
    if (camera) camera->StopCinematicMode(true);
    StartCoroutine("Boss_Game", Boss_Game());
    isBossFirstTime = false;
}

// --- the fight ---

void Level1d::BossTouched() {
    // Touching the boss opens the arena bounds in narrative mode only.
    if (!Globals::isNarrativeModeRun()) return;
    SetActive(bossBound, false);
    SetActive(bossBoundLeft, false);
    SetActive(bossBoundRight, false);
}

// Runs each round in the same order: place the wall, bring the boss in, mirror the player, charge,
// crash. Odd rounds have the boss charge to the right and even rounds to the left. The bar is
// lowered by the boss hitting the wall, so the player wins by surviving the charges.
Routine Level1d::Boss_Game() {
    // Narrative mode changes how long the boss waits before charging, while the charge speeds are
    // common to both modes.
    const float* delays = Globals::isNarrativeModeRun() ? kDelaysNarrative : kDelays;
    const float* speeds = kSpeeds;
    isBossMode = true;
    SetActive(bossBound, true);
    SetActive(bossBoundRightNarrativeMode, true);
    if (player) player->isIdleTimeoutEnabled(false);

    int i = bossCheckPointIndex;
    while (i < kRounds) {
        // The first round of a life is already recorded, so the checkpoint moves only when a later
        // round is reached.
        if (Globals::isGoldfishModeRun() && i > bossCheckPointIndex) {
            bossCheckPointIndex = i;
            if (levelManager) levelManager->CheckPointGodlfishBossHit(true);
        }
        const int delay = int(delays[i]);
        float speed = speeds[i];
        // The sign d is the direction of the charge, and most positions below are built from it.
        // Round 0 gives -1, so the boss charges left from the player's right, and round 1 gives 1
        // for the opposite.
        const float d = i % 2 == 1 ? 1.f : -1.f;
        Trace::Event("boss").Str("state", "round").Int("round", i);

        // Looks against the charge, towards the side the boss comes from.
        if (camera) camera->fixedLookAhead = Vector3{-7 * d, 0, 0};
        // The wall goes behind the player as seen from the boss. With the player at 20 in round 0,
        // the wall stands at 17 and the ruins at 13.5.
        if (bossBound && player) {
            const Vector3 p = player->transform().position();
            bossBound->transform().SetPosition(Vector3{p.x + 3 * d, p.y, bossBound->transform().position().z});
        }
        if (bossRuins && bossBound) {
            GameObject* ruins = bossRuins->gameObject();
            ruins->transform().localScale = Vector3{-d, 1, 1};
            const Vector3 r = ruins->transform().position();
            ruins->transform().SetPosition(Vector3{bossBound->transform().position().x + 3.5f * d, r.y, r.z});
        }

        Vector2 destination;
        // Round 0 uses the boss where the introduction left it. Later rounds set it 6 units beyond
        // its fighting distance and move it in at 6 units per second, taking about a second. With
        // the player at 20 and a distance of 12, round 1 starts it at 2 and stops it near 8.
        if (i >= 1 && boss) {
            if (camera) camera->StartCinematicMode(1);
            if (QAVGameManager* gm = Game()) gm->FreezeCharacter();
            const float z = boss->transform().position().z;
            boss->transform().SetPosition(
                Vector3{PlayerX() - d * (bossInitialDistance + 6), bossProps.initialPosition.y, z});
            boss->SetScaleX(-d);
            speed = 6 * d;
            destination.x = PlayerX() - d * bossInitialDistance;
            while (boss && (d > 0 ? boss->transform().position().x < destination.x
                                  : boss->transform().position().x > destination.x)) {
                // No step is taken on a dropped frame, so a long frame time does not throw the
                // boss past its mark.
                if (!GeneralUtil::IsFrameDropping()) {
                    const Vector3 b = boss->transform().position();
                    boss->transform().SetPosition(Vector3{b.x + speed * Time::deltaTime(), b.y, b.z});
                }
                co_await NextFrame{};
            }
            if (player) {
                if (i % 2 == 1)
                    player->FaceLeft();
                else
                    player->FaceRight();
            }
            if (camera) camera->StopCinematicMode(false);
        }

        // The midpoint is taken while the player is still frozen, so mirroring starts exactly
        // where the boss stands and it does not jump.
        if (boss) bossOffsetPosition = Vector2{(boss->transform().position().x + PlayerX()) / 2, bossInitialDistanceY};
        if (QAVGameManager* gm = Game()) gm->UnFreezeCharacter();
        isBossMirrorMoving = true;
        Trace::Event("boss").Str("state", "mirror").Int("round", i);
        co_await delay1second;

        // One delay has already passed above, so a value of 3 gives two pulses and three delays in
        // total before the charge.
        for (int pulse = 0; pulse < delay - 1; ++pulse) {
            if (boss) boss->Pulse();
            if (camera) camera->Shake(Vector3{0.01f, 0.3f, 1});
            co_await delay1second;
        }

        // the charge
        if (!voBossCharges.empty()) PlayVoice(voBossCharges[Random::Range(0, int(voBossCharges.size()))]);
        // Mirroring ends before the charge, otherwise Update would keep writing its own position
        // over the one set here.
        isBossMirrorMoving = false;
        if (boss) {
            const Vector3 b = boss->transform().position();
            // The charge covers a fixed length from where the boss stands now and is not aimed at
            // the player, so it can be dodged. Its height stays constant as well.
            destination = Vector2{b.x + kChargeLength * d, b.y};
            boss->SetCharging(true);
        }
        speed = d * speeds[i];
        bool isCrashed = false;
        Trace::Event("boss").Str("state", "charge").Int("round", i);
        while (boss && (d < 0 ? boss->transform().position().x > destination.x
                              : boss->transform().position().x < destination.x)) {
            if (GeneralUtil::IsFrameDropping()) {
                co_await NextFrame{};
                continue;
            }
            const Vector3 b = boss->transform().position();
            boss->transform().SetPosition(Vector3{b.x + speed * Time::deltaTime(), b.y, b.z});
            // Without a wall object the position before the step stands in for it, so the first
            // step of the charge already counts as the crash.
            const float wallX = bossBound ? bossBound->transform().position().x : b.x;
            const float x = boss->transform().position().x;
            // The crash fires once, on the step that passes the wall, and the boss then runs on to
            // its destination.
            if (!isCrashed && (d < 0 ? x < wallX : x > wallX)) {
                if (bossRuins) bossRuins->Play();
                isCrashed = true;
                PlayLevelSFX(SFXBossCrash, 0);
                // The crash of round 0 leaves (kRounds - 1) / kRounds, and the crash of the last
                // round leaves exactly 0.
                const float value = float(kRounds - i - 1) / kRounds;
                SetBar(value, true);
                if (camera) camera->Shake(Vector3{0.1f, 0.4f, 1});
                Trace::Event("boss").Str("state", "crash").Int("round", i).Num("bar", value);
            }
            co_await NextFrame{};
        }
        if (boss) boss->SetCharging(false);
        co_await delay1second;
        destination = Vector2{};
        ++i;
    }

    // Reached after the last round, and it opens the way onward. The last charge left mirroring
    // off, so Update no longer moves the boss even though isBossMode stays set until Reset.
    SetActive(bossBound, false);
    SetActive(bossBoundRight, false);
    SetActive(bossBoundRightNarrativeMode, false);
    Trace::Event("boss").Str("state", "defeated");
    StartCoroutine("Boss_EndGame", Boss_EndGame());
    // Started after Boss_EndGame because both write the camera's look-ahead, and the celebration's
    // value is the one that should remain.
    StartCoroutine(VovivCelebrationCo());
}

Routine Level1d::Boss_EndGame() {
    if (boss) boss->gameObject()->SetActive(false);
    if (camera) camera->fixedLookAhead = Vector3{};
    if (HealthBarBoss* bar = Bar()) bar->Hide(true);
    SetActive(bossFireBackground, false);
    if (bossFireForeground)
        NamedTween::ScaleTo(bossFireForeground.get(), {{"scale", Vector3{1, 0, 1}}, {"time", 0.3f}});
    // The wait equals the tween's time, so the fire sinks fully before its object is switched off.
    co_await WaitForSeconds{0.3f};
    SetActive(bossFireForeground, false);
}

Routine Level1d::VovivCelebrationCo() {
    if (camera) {
        camera->fixedLookAhead = Vector3{0.1f, 0, 0};
        camera->StartCinematicMode(1);
    }
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(2);
    Trace::Event("celebration").Str("level", "level1d");
    // The callback captures this level, so the level must still exist when the celebration
    // finishes. Camera and idle timeout are restored there, not in this coroutine.
    if (player) player->DoCelebration([this] { VovivCelebrate_Complete(); });
    co_return;
}

void Level1d::VovivCelebrate_Complete() {
    if (camera) {
        camera->fixedLookAhead = Vector3{};
        camera->StopCinematicMode(true);
    }
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(2);
    if (player) player->isIdleTimeoutEnabled(true);
}

// --- the ending ---

void Level1d::SensorEndTriggered() {
    if (endProps.isTriggered) return;
    endProps.isTriggered = true;
    StartCoroutine("End_Action", End_Action());
}

// Only freezes the character and leaves him so; it neither waits nor changes level.
Routine Level1d::End_Action() {
    if (QAVGameManager* gm = Game()) gm->FreezeCharacter();
    co_return;
}

void Level1d::SensorCutSceneGrimTriggered() {
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmAudio, 1, 2, 2);
    StartCoroutine(CutSceneGrimCo());
}

// Plays the closing scene from the reaper's arrival to the change of level. The player is frozen
// first and given time to land, and control is not handed back here because the routine ends by
// leaving the level.
Routine Level1d::CutSceneGrimCo() {
    if (QAVGameManager* gm = Game()) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) {
        camera->StartCinematicMode(1);
        // The reaper appears 5 units to the player's left, so a look-ahead of -2.5 aims halfway
        // between the two.
        camera->fixedLookAhead = Vector3{-2.5f, 0, 0};
    }
    co_await WaitForSeconds{0.5f};
    if (grimReaper && player) {
        const Vector3 p = player->transform().position();
        // Only the horizontal position comes from the player; the reaper keeps the height at which
        // it was placed.
        grimReaper->Show(p.x - 5, grimReaper->transform().position().y, true);
    }
    co_await WaitForSeconds{0.2f};
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.1f);
    co_await WaitForSeconds{0.2f};
    if (player) player->FaceLeft();
    if (cutSceneGrim) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneGrim.get());
        while (cutSceneGrim && !cutSceneGrim->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    if (levelManager) levelManager->CollectMemo(kMemo, false);
    Trace::Event("memo").Str("id", kMemo);

    // the warp portal, to the boy's left
    if (warpPortal) {
        // The portal is shrunk to nothing before it is activated, so it does not flash at full
        // size before the tween opens it.
        warpPortal->transform().localScale = Vector3{0, 0, 1};
        warpPortal->SetActive(true);
        const Vector3 w = warpPortal->transform().position();
        warpPortal->transform().SetPosition(Vector3{PlayerX() - 0.8f, w.y, w.z});
    }
    PlayLevelSFX("sfx_warpportal_appear", 0);
    if (camera) camera->Shake(Vector3{0.01f, 6, 1});
    if (warpPortal)
        NamedTween::ScaleTo(warpPortal.get(), {{"scale", Vector3{1, 1, 1}},
                                               {"time", 2.f},
                                               {"easetype", std::string("easeOutElastic")}});
    if (camera) camera->fixedLookAhead = Vector3{};
    // Half a second longer than the portal's two-second tween, so it is fully open before the
    // player is drawn in.
    co_await WaitForSeconds{2.5f};
    PlayLevelSFX("sfx_warpportal_suck", 0);
    if (camera) camera->Shake(Vector3{0.04f, 3, 1});
    // The animation reports its own length, which sets the wait. Without a player 1.5 seconds are
    // used, so the level still moves on.
    const float warp = player ? player->DoWarpedAnimation() : 1.5f;
    co_await WaitForSeconds{warp};
    if (camera) camera->StopCinematicMode(true);
    if (levelEnd) levelEnd->GoToNextLevel();
}
