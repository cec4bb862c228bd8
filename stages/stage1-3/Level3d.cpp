/*
 * Runs a level as a chain of phases: a run over collapsing bridges, a downhill stretch, a boss
 * arena and the way out. Sensors and coroutines move it forward, and Reset re-enters it at the
 * current checkpoint, so the phase starters are called from both sides and set up what their phase
 * needs. Reset stops the collapse and the battle before it restores the scene. It leaves
 * bossCheckPointIndex and cutSceneVigilsMaxIndex alone, so a new attempt keeps the round reached
 * and doesn't repeat finished cut-scenes.
 */
#include "stages/stage1-3/Level3d.hpp"

#include <algorithm>
#include <string>

#include "edition/EventCenter.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/QAVSensor.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/MovingObstacle.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/render/Animator.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/JungleBridge.hpp"
#include "stages/stage1-3/VigilBoss.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level3d);

// The spot far outside the level where HidePhaseObstacles puts a group that is not in use.
const Vector3 Level3d::kParked{-1000, -1000, -1000};

namespace {
using Phase = Level3dBackgroundManager::Phase;

// Looked up afresh at each use and null while the game's interface isn't there, so callers test
// the result.
HealthBarBoss* Bar() {
    QAVGUIManager* gui = QAVGUIManager::Instance();
    return gui && gui->GUI ? gui->GUI->healthBar.get() : nullptr;
}
QAVGameManager* Game() { return QAVGameManager::InstanceQAV(); }
void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// For a reference to a component this switches the object that owns it, not the component.
template <class T>
void SetActive(const Ref<T>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
// A plain function is preferred to the template above, so a Ref<GameObject> comes here and is
// switched directly.
void SetActive(const Ref<GameObject>& go, bool on) { SetActive(go.get(), on); }
void PlaySound(const AudioClip& clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(clip);
}
void Music(const AudioClip& clip, float volume, float fadeIn, float fadeOut) {
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(clip, volume, fadeIn, fadeOut);
}
void Freeze() {
    if (QAVGameManager* gm = Game()) gm->FreezeCharacter();
}
void UnFreeze() {
    if (QAVGameManager* gm = Game()) gm->UnFreezeCharacter();
}
}  // namespace

void Level3d::Fields(Archive& a) {
    Level::Fields(a);
    a("bridges", bridges)("initial_obstacles", initial_obstacles)("backgroundManager", backgroundManager)(
        "checkPointInitial", checkPointInitial)("checkPointPhaseRun", checkPointPhaseRun)(
        "checkPointPhaseDownhill", checkPointPhaseDownhill)("checkPointPhaseBoss", checkPointPhaseBoss)(
        "checkPointPhaseEnd", checkPointPhaseEnd)("vigilSlash", vigilSlash)("phaseRun_checkpoint", phaseRun_checkpoint)(
        "phaseRun_obstacles", phaseRun_obstacles)("phaseRun_fallObstacle", phaseRun_fallObstacle)(
        "isPhaseRunInitiated", isPhaseRunInitiated)("phaseDownhill_levelBound", phaseDownhill_levelBound)(
        "phaseDownhill_checkpoint", phaseDownhill_checkpoint)("phaseDownhill_sensor", phaseDownhill_sensor)(
        "phaseDownhill_obstacles", phaseDownhill_obstacles)("vigilBoss", vigilBoss)("vigilJumpUpVFX", vigilJumpUpVFX)(
        "vigilJumpDownVFX", vigilJumpDownVFX)("phaseBoss_levelBound", phaseBoss_levelBound)(
        "phasePostBoss_levelBound", phasePostBoss_levelBound)("vigilPlatform", vigilPlatform)(
        "vigilPlatforms", vigilPlatforms)("vigilPlatformsLeft", vigilPlatformsLeft)(
        "vigilPlatformsRight", vigilPlatformsRight)("vigilObstacles", vigilObstacles)("bossTitle", bossTitle)(
        "vigilMaxHP", vigilMaxHP)("vigilHP", vigilHP)("bossCheckPointIndex", bossCheckPointIndex)("bgmVigil", bgmVigil)(
        "bgmVigilIntense", bgmVigilIntense)("bgmBossChat", bgmBossChat)("bgmBossBattle", bgmBossBattle)(
        "bgmBossAfterBattle", bgmBossAfterBattle)("voBossIntro", voBossIntro)("sfxBridgeFalling", sfxBridgeFalling)(
        "sfxVigilPlatform", sfxVigilPlatform)("sfxVigilVoiceFly", sfxVigilVoiceFly)(
        "sfxVigilVoiceLose", sfxVigilVoiceLose)("sfxVigilFlyDown", sfxVigilFlyDown)(
        "sfxVigilTouchDown", sfxVigilTouchDown)("phaseEnd_levelBound", phaseEnd_levelBound)(
        "cutSceneVigils", cutSceneVigils)("cutSceneVigilEnd", cutSceneVigilEnd)(
        "cutSceneVigilsMaxIndex", cutSceneVigilsMaxIndex)("isBossFirstTime", isBossFirstTime);
}

// --- lifecycle ---------------------------------------------------------------------------------

void Level3d::Awake() {
    Level::Awake();
    // Records how each bridge stands before anything moves it, packed into one vector: x, y and
    // the tilt about z. A bridge at (12, -1) tilted by 5 degrees is kept as (12, -1, 5), and Reset
    // unpacks it again.
    bridgeProps = {};
    jungleBridges = {};
    for (auto& b : bridges) {
        // A missing bridge still gets an entry in both lists, so that one index fits bridges,
        // bridgeProps and jungleBridges alike.
        if (!b) {
            Debug::LogError(Describe() + ": a bridge is missing");
            bridgeProps.push_back(Vector3{});
            jungleBridges.push_back(nullptr);
            continue;
        }
        const Vector3 p = b->transform().localPosition.value();
        bridgeProps.push_back(Vector3{p.x, p.y, b->transform().localEulerAngles.z});
        jungleBridges.push_back(b->GetComponent<JungleBridge>());
    }
}

void Level3d::Start() {
    Level::Start();
    PinZoom(kZoomRun);
    if (bgMusicManager) bgMusicManager->PlayMusic(bgmVigil, 1, 2, 2);
    // OnDestroy has to remove this same callback, or the event would still call a level that is
    // gone.
    EventCenter::AddListener(EventTypes::LevelRes, CallBack(this, &Level3d::Resvoid));
}

void Level3d::OnDestroy() {
    Level::OnDestroy();
    // the bus raises on a removal from an empty chain
    if (const auto* chain = EventCenter::Chain(EventTypes::LevelRes);
        chain && std::find(chain->begin(), chain->end(), CallBack(this, &Level3d::Resvoid)) != chain->end())
        EventCenter::RemoveListener(EventTypes::LevelRes, CallBack(this, &Level3d::Resvoid));
}

// Answers the LevelRes event by setting the run's zoom again and closing both limits on it, so the
// camera has no other zoom to go to. Without a camera it does nothing.
void Level3d::Resvoid() {
    if (!camera) return;
    camera->SetCameraZoom(kZoomRun);
    camera->MinimumZoom = kZoomRun;
    camera->MaximumZoom = kZoomRun;
}

void Level3d::Update() {
    Level::Update();
    // Notices a death during the battle once; isPlayerKilled keeps the next frames from repeating
    // it until Reset clears it. Stopping the coroutine keeps the fight from running on over a dead
    // boy.
    if (isPhaseBoss && !isPlayerKilled && player && player->isKilled()) {
        isPlayerKilled = true;
        StopCoroutine("DoBossBattleCo");
    }
}

void Level3d::KillPlayer() {
    Level::KillPlayer();
    // Stopped here too, so a death dealt by the level ends the battle at once and doesn't wait for
    // the check in Update.
    StopCoroutine("DoBossBattleCo");
}

// The order of the steps matters. Coroutines stop first, so that none of them changes what is
// being restored. The phase starters run after the general clean-up, because they bring back
// obstacle groups and objects that it hides. Vigil is put back after the starters, and the end
// phase comes later still because it hides him again.
void Level3d::Reset() {
    Level::Reset();
    const int index = CheckPointIndex();

    // 1
    StopCoroutine("ChangePhaseRunStartCo");
    StopCoroutine("DoBossBattleCo");
    StopCoroutine("PhaseRun_HideVigilSlashCo");
    if (player) player->isIdleTimeoutEnabled(true);
    if (HealthBarBoss* bar = Bar()) bar->Hide(false);
    SetActive(vigilSlash, false);
    isPhaseBoss = false;

    // 2: the bridges whole and still up to the run checkpoint
    for (size_t i = 0; i < bridges.size(); ++i) {
        GameObject* b = bridges[i].get();
        if (!b) continue;
        // A fall still under way would pull the bridge down again after the reset, so its tween
        // ends before the pose is restored.
        NamedTween::Stop(b);
        const Vector3 p = i < bridgeProps.size() ? bridgeProps[i] : Vector3{};
        // Unpacks the record made in Awake: (12, -1, 5) becomes the position (12, -1, 0) and a
        // tilt of 5 degrees.
        b->transform().localPosition = Vector3{p.x, p.y, 0};
        b->transform().localEulerAngles = Vector3{0, 0, p.z};
        // Indexes 0 and 1 show the bridges and 2 or more hides them. Without a level manager the
        // index is -1, which shows them as well.
        b->SetActive(index <= 1);
        if (i < jungleBridges.size() && jungleBridges[i]) jungleBridges[i]->StopShake();
    }

    // 3
    if (index <= 0) {
        // At the start of the level the two later checkpoints are off; the slash cut-scene and the
        // downhill phase switch them on as the boy gets there.
        SetActive(phaseRun_checkpoint, false);
        SetActive(phaseDownhill_checkpoint, false);
        SetActive(vigilSlash, true);
        ShowPhaseObstacles(initial_obstacles.get());
    } else {
        SetActive(phaseRun_checkpoint, true);
        SetActive(phaseDownhill_checkpoint, true);
        HidePhaseObstacles(initial_obstacles.get());
    }

    // 4: the right-hand platforms keep their state
    if (vigilPlatform) vigilPlatform->ResetAnimation();
    for (auto* list : {&vigilPlatforms, &vigilPlatformsLeft})
        for (auto& p : *list)
            if (p) p->ResetAnimation();

    // 5-7
    if (IsCurrent(checkPointPhaseRun)) {
        SetActive(vigilSlash, true);
        ChangePhaseRunStart();
    } else {
        // Outside the run its obstacles are parked and the downhill sensor is off;
        // ChangePhaseRunStart brings both back.
        HidePhaseObstacles(phaseRun_obstacles.get());
        SetActive(phaseDownhill_sensor, false);
    }
    if (IsCurrent(checkPointPhaseDownhill))
        ChangePhaseDownhillStart();
    else
        HidePhaseObstacles(phaseDownhill_obstacles.get());
    if (IsCurrent(checkPointPhaseBoss)) ChangePhaseBossStart();

    // 8: the way on past the arena stays shut until Vigil is beaten. The entry is looked up in
    // the list the run keeps, which may have dropped checkpoints before it.
    if (QAVCheckPoint* postBoss = PostBossCheckPoint()) {
        // The checkpoint comes from a fixed slot of the level's own list, but its position is
        // asked of the level manager. At position 4, a current index of 4 or less shuts it and 5
        // leaves it as it is; if it isn't found, it is shut.
        const int at = levelManager ? levelManager->checkPointIndexOf(postBoss) : -1;
        if (at < 0 || index <= at) postBoss->gameObject()->SetActive(false);
    }

    // 9
    if (IsCurrent(checkPointInitial) || IsCurrent(checkPointPhaseRun))
        SetBackground(Phase::Bridges);
    else if (IsCurrent(checkPointPhaseDownhill))
        SetBackground(Phase::Downhill);
    else if (IsCurrent(checkPointPhaseBoss))
        SetBackground(Phase::Boss);
    else if (IsCurrent(checkPointPhaseEnd))
        SetBackground(Phase::End);

    // 10: Vigil back on the ground; a take-off or landing under way ends here
    if (vigilBoss) {
        GameObject* v = vigilBoss->gameObject();
        v->SetActive(true);
        // The tween has to end before the height is set, or it would carry Vigil off the ground
        // again. His x and z are kept, since the battle's tweens move him in y alone.
        NamedTween::Stop(v);
        const Vector3 p = v->transform().position();
        v->transform().SetPosition(Vector3{p.x, kVigilGroundY, p.z});
        vigilBoss->ResetState();
    }
    SetActive(vigilJumpUpVFX, false);
    SetActive(vigilJumpDownVFX, false);

    // 11
    if (IsCurrent(checkPointPhaseEnd)) {
        // The step before has just switched Vigil on, so he can be hidden for the end phase only
        // after it.
        ChangePhaseEndStart();
        SetActive(vigilBoss, false);
        Music(bgmBossAfterBattle, 1, 2, 2);
    }

    // 12
    for (auto& o : vigilObstacles) {
        if (!o) continue;
        // Switched on first, so that Reset works on an active object.
        o->gameObject()->SetActive(true);
        o->Reset();
    }

    // 13
    isPlayerKilled = false;
    // A battle stopped by a death may have been in one of its frozen scenes and no longer reaches
    // its own unfreeze, so the boy is freed here.
    UnFreeze();
    SetActive(bossTitle, false);
}

// --- helpers -----------------------------------------------------------------------------------

int Level3d::CheckPointIndex() const { return levelManager ? levelManager->currentCheckPointIndex() : -1; }

// Compares the checkpoint itself and not an index, so the answer doesn't depend on positions in
// the run's list.
bool Level3d::IsCurrent(const Ref<QAVCheckPoint>& checkPoint) const {
    return levelManager && checkPoint && levelManager->currentCheckPoint() == checkPoint.get();
}

// Returns null when there is no level manager or when the list is too short for the slot; the
// second case is logged. Callers then leave the checkpoint alone.
QAVCheckPoint* Level3d::PostBossCheckPoint() const {
    if (!levelManager) return nullptr;
    const auto& list = levelManager->QAVCheckpoints;
    if (list.size() <= static_cast<size_t>(kPostBossCheckPoint)) {
        Debug::LogError(Describe() + ": the level has " + std::to_string(list.size()) +
                        " checkpoints; the one past the arena is missing");
        return nullptr;
    }
    return list[kPostBossCheckPoint].get();
}

void Level3d::SetBackground(Phase phase) {
    if (backgroundManager) backgroundManager->SetBackground(phase);
}

void Level3d::Shake(float intensity, float duration) {
    if (camera) camera->Shake(Vector3{intensity, duration, 1});
}

void Level3d::PinZoom(float zoom) {
    if (camera) camera->SetCameraZoom(zoom);
}

// Also true without a player or a controller, so the loops that wait for a landing can't wait
// forever on a missing boy.
bool Level3d::IsGrounded() const { return !player || !player->controller() || player->controller()->IsGrounded(); }

void Level3d::SetBar(float value, bool withAnimation) {
    if (HealthBarBoss* bar = Bar()) bar->SetValue(value, withAnimation);
}

// With 7 hits left of 10 this gives 0.7. A maximum of 0 gives 0 and avoids the division.
float Level3d::HealthFraction() const {
    // in floats: an integer quotient would read 0 from the first hit on
    return vigilMaxHP > 0 ? static_cast<float>(vigilHP) / static_cast<float>(vigilMaxHP) : 0.f;
}

void Level3d::TraceBoss(const char* state, int round) {
    Trace::Event("boss").Str("state", state).Int("round", round).Int("hp", vigilHP);
}

// --- obstacle groups ---------------------------------------------------------------------------

void Level3d::ShowPhaseObstacles(GameObject* group) {
    // Undoes the parking of HidePhaseObstacles, which changes both position and scale, so both
    // have to be set back here.
    if (!group) return;
    group->transform().SetPosition(Vector3{});
    group->transform().localScale = Vector3{1, 1, 1};
    // Switched off and then on, so that a group that was already active goes through its
    // activation again. The obstacles are reset after that.
    group->SetActive(false);
    group->SetActive(true);
    for (Obstacle* o : group->GetComponentsInChildren<Obstacle>(true)) o->Reset();
}

// Parks a group by moving it far away and shrinking it to nothing. The group stays active
// meanwhile, so code that tests its active state won't see that it is hidden.
void Level3d::HidePhaseObstacles(GameObject* group) {
    if (!group) return;
    group->transform().SetPosition(kParked);
    group->transform().localScale = Vector3{0, 0, 0};
}

// --- phases ------------------------------------------------------------------------------------

void Level3d::ChangePhaseRunStart() {
    // Reached from the end of the slash cut-scene and from Reset at the run's checkpoint. It sets
    // zoom, sensor, obstacles and bridges itself and doesn't rely on the cut-scene having just
    // played.
    if (camera) camera->ZoomSpeed = 0.1f;
    PinZoom(kZoomRun);
    SetActive(phaseRun_fallObstacle, true);
    SetActive(phaseDownhill_sensor, true);
    ShowPhaseObstacles(phaseRun_obstacles.get());
    HidePhaseObstacles(initial_obstacles.get());
    SetActive(vigilSlash, true);
    // Started under a name so that Reset can stop it; a timer left from the last attempt would
    // hide the slash too early in the next one.
    StartCoroutine("PhaseRun_HideVigilSlashCo", PhaseRun_HideVigilSlashCo());
    StartCoroutine("ChangePhaseRunStartCo", ChangePhaseRunStartCo());
}

Routine Level3d::PhaseRun_HideVigilSlashCo() {
    co_await WaitForSeconds{3};
    SetActive(vigilSlash, false);
}

Routine Level3d::ChangePhaseRunStartCo() {
    // Drops the bridges from the last one to the first. The first loop creates all the tweens at
    // once and staggers them by their delays: with 5 bridges, bridge 4 has k = 0 and falls at
    // once, bridge 3 waits one kBridgeDelay and bridge 0 waits four.
    const int n = static_cast<int>(bridges.size());
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.2f);
    // The long duration stands for an open end; this coroutine stops the shake itself when the
    // sounds are over.
    Shake(0.01f, 100);
    Trace::Event("bridges").Str("state", "collapse").Int("count", n);
    for (int i = n - 1; i >= 0; --i) {
        GameObject* b = bridges[i].get();
        if (!b) continue;
        const float k = static_cast<float>(n - 1 - i);
        // At the end of the fall the tween sends HideBridge to this level's object with the bridge
        // as its argument, so a bridge is switched off only once it has dropped.
        NamedTween::MoveTo(b, {{"y", -15.f},
                               {"time", 0.7f},
                               {"delay", k * kBridgeDelay},
                               {"easetype", std::string("easeInQuad")},
                               {"islocal", true},
                               {"oncomplete", std::string("HideBridge")},
                               {"oncompletetarget", static_cast<Object*>(gameObject())},
                               {"oncompleteparams", static_cast<Object*>(b)}});
        // Each bridge tips by a random 80 to 100 degrees from its present tilt: 5 less 90 gives
        // -85. The tilt's delay is 0.2 seconds shorter than the fall's, so the later bridges begin
        // to tip before they drop.
        const float z = b->transform().localEulerAngles.z - Random::Range(80.f, 100.f);
        NamedTween::RotateTo(b, {{"z", z},
                                 {"time", 0.6f},
                                 {"delay", k * kBridgeDelay - 0.2f},
                                 {"easetype", std::string("easeInQuad")},
                                 {"islocal", true}});
        if (static_cast<size_t>(i) < jungleBridges.size() && jungleBridges[i]) jungleBridges[i]->StartShake();
    }
    // Sounds n - 2 times, one kBridgeDelay apart: with 5 bridges j runs through 4, 3 and 2, and
    // the shake stops after three delays.
    for (int j = n - 1; j >= 2; --j) {
        if (SoundManager* sound = SoundManager::Instance()) sound->Play("sfx_bridge_falling");
        co_await WaitForSeconds{kBridgeDelay};
    }
    if (camera) camera->StopShake();
}

void Level3d::HideBridge(GameObject* bridge) { SetActive(bridge, false); }

void Level3d::SensorChangePhaseRunCutsceneTouched() {
    if (isPhaseRunInitiated) return;
    StartCoroutine("DoPhaseRunCutscene", DoPhaseRunCutscene());
    isPhaseRunInitiated = true;
}

Routine Level3d::DoPhaseRunCutscene() {
    Freeze();
    if (camera) camera->StartCinematicMode(1);
    while (!IsGrounded()) co_await NextFrame{};
    if (camera) {
        camera->ZoomSpeed = 0.15f;
        camera->SetCameraZoom(kZoomRun);
        // Looks 13 units ahead so that the slash, far in front of the boy, comes into view; the
        // value goes back to 1 before the framing ends.
        camera->fixedLookAhead = Vector3{13, 0, 0};
    }
    Trace::Event("vigil_slash").Str("state", "started");
    co_await WaitForSeconds{3};
    if (vigilSlash) vigilSlash->SetBool("isTaunt", true);
    co_await WaitForSeconds{1.2f};
    Monologue(CharacterDialogue::MARK_CONFUSED, 1.5f);
    co_await WaitForSeconds{1.5f};
    if (vigilSlash) vigilSlash->SetBool("isSlash", true);
    // isTaunt comes down 0.2 seconds after isSlash goes up, so the animator is never left with
    // both flags down in between.
    co_await WaitForSeconds{0.2f};
    if (vigilSlash) vigilSlash->SetBool("isTaunt", false);
    co_await WaitForSeconds{0.01f};
    Shake(0.1f, 1);
    co_await WaitForSeconds{2};
    // The bridges begin to tremble here as a warning while the boy is still frozen; they fall once
    // ChangePhaseRunStart is called at the end.
    for (auto& jb : jungleBridges)
        if (jb) jb->StartShake();
    Shake(0.01f, 5);
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 1.5f);
    co_await WaitForSeconds{1};
    Music(bgmVigilIntense, 1, 2, 2);
    if (vigilSlash) {
        vigilSlash->SetBool("isSlash", false);
        vigilSlash->SetBool("isTaunt", true);
    }
    co_await WaitForSeconds{2.3f};
    if (vigilSlash) {
        vigilSlash->SetBool("isTaunt", false);
        vigilSlash->SetBool("isSlash", false);
    }
    co_await WaitForSeconds{0.5f};
    if (camera) {
        camera->fixedLookAhead = Vector3{1, 0, 0};
        camera->StopCinematicMode(true);
    }
    UnFreeze();
    // From a fresh start the run's checkpoint has been off until now. Switched on here, it lets a
    // later death restart at the run.
    SetActive(phaseRun_checkpoint, true);
    Trace::Event("vigil_slash").Str("state", "ended");
    ChangePhaseRunStart();
}

void Level3d::ChangePhaseDownhillStart() {
    // Reached from the sensor and from Reset at the downhill checkpoint. It clears the look-ahead
    // left from the run and exchanges the run's obstacles for the downhill ones, so the two groups
    // aren't in place together.
    if (camera) camera->fixedLookAhead = Vector3{};
    if (levelManager) levelManager->ChangeLevelBounds(phaseDownhill_levelBound.get(), kZoomDownhill, 0.7f);
    SetBackground(Phase::Downhill);
    SetActive(phaseRun_fallObstacle, false);
    SetActive(phaseDownhill_checkpoint, true);
    HidePhaseObstacles(phaseRun_obstacles.get());
    ShowPhaseObstacles(phaseDownhill_obstacles.get());
    SetActive(vigilSlash, false);
    SetActive(vigilBoss, true);
}

void Level3d::ChangePhaseBossStart() {
    // Called by Reset at the boss checkpoint and again when the battle begins, so the bridges are
    // gone whichever way the arena is reached.
    for (auto& b : bridges) SetActive(b, false);
}

void Level3d::ChangePhaseEndStart() {
    if (levelManager) levelManager->ChangeLevelBounds(phaseEnd_levelBound.get(), 0);
    SetBackground(Phase::End);
    for (auto& b : bridges) {
        if (!b) continue;
        // A bridge may still be falling when the end phase begins, so its tween is stopped before
        // it is switched off.
        NamedTween::Stop(b.get());
        b->SetActive(false);
    }
}

void Level3d::SensorChangePhaseDownhillTouched() { ChangePhaseDownhillStart(); }

void Level3d::SensorChangePhaseBossTouched() {
    // isBossFirstTime drops once the title has been shown, so later attempts keep the music that
    // is playing.
    if (isBossFirstTime) Music(bgmBossChat, 1, 2, 2);
    if (levelManager) levelManager->ChangeLevelBounds(phaseBoss_levelBound.get(), kZoomArena, 1);
    SetBackground(Phase::Boss);
}

// once per life: the battle sensor fires once until the respawn re-arms it
void Level3d::SensorBossBattleTouched() { StartCoroutine("DoBossBattleCo", DoBossBattleCo()); }

void Level3d::SensorPhaseEndTouched() { ChangePhaseEndStart(); }

// --- the boss battle ---------------------------------------------------------------------------

std::vector<VigilPlatformPatternSession> Level3d::BuildSessions() {
    // The outer index is the battle's round: rounds 0 and 1 have platform patterns, later ones
    // have none. A pattern holds platform indexes, the seconds it stays, and whether the listed
    // platforms are the ones shown. The closing entry lists -1, which matches no platform, and
    // with its flag false it shows them all again without a wait.
    return {
        VigilPlatformPatternSession({
            VigilPlatformPattern({0, 3, 6}, 1.1f, false),
            VigilPlatformPattern({1, 2, 4, 5}, 1.1f, false),
            VigilPlatformPattern({0, 3, 6}, 1.1f, false),
            VigilPlatformPattern({-1}, 0, false),
        }),
        VigilPlatformPatternSession({
            VigilPlatformPattern({1, 4, 6}, 1.1f, true),
            VigilPlatformPattern({3, 0}, 1.1f, true),
            VigilPlatformPattern({2, 5}, 1.1f, true),
            VigilPlatformPattern({1, 4}, 1.1f, true),
            VigilPlatformPattern({3, 0}, 1.1f, true),
            VigilPlatformPattern({1, 4}, 1.1f, true),
            VigilPlatformPattern({-1}, 0, false),
        }),
    };
}

// Gives the hits left for an attempt that begins in a later round, as if the rounds before had
// been fought. With a maximum of 12, rounds 0, 1 and 2 begin at 12, 9 and 4.
int Level3d::StartHP(int round) const {
    switch (round) {
        case 0: return vigilMaxHP;
        case 1: return vigilMaxHP - 3;
        default: return vigilMaxHP - 8;
    }
}

void Level3d::PlotVigilPlatform(const std::vector<int>& patternArray, bool doPatternMeanOn) {
    for (size_t p = 0; p < vigilPlatforms.size(); ++p) {
        VigilPlatform* platform = vigilPlatforms[p].get();
        if (!platform) continue;
        const bool listed = std::find(patternArray.begin(), patternArray.end(), static_cast<int>(p)) != patternArray.end();
        // A platform is shown when being listed agrees with the flag. For the list 0, 3, 6 with
        // the flag false, platform 3 is hidden and platform 1 shown; with the flag true it is the
        // other way round.
        if (listed == doPatternMeanOn)
            platform->Show();
        else
            platform->Hide();
    }
}

// Counts one hit and shows it on the bar. The count doesn't drive the battle: DoBossBattleCo moves
// from round to round as its flights finish, whatever is left here.
void Level3d::VigilDamaged() {
    --vigilHP;
    SetBar(HealthFraction(), true);
    Shake(0.03f, 0.4f);
    Trace::Event("vigil_damaged").Int("hp", vigilHP).Num("bar", HealthFraction());
}

Routine Level3d::DoBossBattleCo() {
    // 1
    ChangePhaseBossStart();
    // From here on Update watches for the boy's death.
    isPhaseBoss = true;
    const std::vector<VigilPlatformPatternSession> sessions = BuildSessions();
    if (player) player->isIdleTimeoutEnabled(false);
    // The attempt starts at the round kept from earlier ones: with 1 stored, round 0 is passed
    // over.
    int i = bossCheckPointIndex;
    auto cutScenes = QAVCutSceneManager::Instance();

    // 2
    while (i < kRounds) {
        // 3: a goldfish run keeps the round reached
        if (Globals::isGoldfishModeRun() && i > bossCheckPointIndex) {
            bossCheckPointIndex = i;
            if (levelManager) levelManager->CheckPointGodlfishBossHit(true);
        }
        // In a goldfish run the step above has just raised the stored index to i, so this holds in
        // every round; in other modes it holds for the attempt's first round alone. It decides
        // whether the side platforms close and whether the hits are set from StartHP.
        const bool firstOfAttempt = i == bossCheckPointIndex;
        TraceBoss("round", i);
        // 4-6
        if (vigilPlatform) vigilPlatform->Show();
        SetActive(vigilBoss, true);
        while (!IsGrounded()) co_await NextFrame{};
        Freeze();
        if (camera) camera->StartCinematicMode(1);
        if (HealthBarBoss* bar = Bar()) bar->Hide(true);
        if (player) player->FaceRight();
        // 7: the way in and the way out close
        if (firstOfAttempt) {
            for (auto* list : {&vigilPlatformsLeft, &vigilPlatformsRight})
                for (auto& p : *list)
                    if (p) p->Hide();
            PlayLevelSFX(sfxVigilPlatform, 0);
        }
        // 8: the round's cut-scene once per scene load
        if (i > cutSceneVigilsMaxIndex) {
            // cutSceneVigilsMaxIndex is the highest round whose scene has been seen. At 0, a new
            // attempt skips the scene of round 0 but still plays that of round 1. It is raised
            // after the scene ends, so one that is broken off plays again.
            co_await WaitForSeconds{0.7f};
            CutScene* cs = static_cast<size_t>(i) < cutSceneVigils.size() ? cutSceneVigils[i].get() : nullptr;
            if (cs && cutScenes) {
                cutScenes->PlayCutScene(cs);
                while (cs && !cs->isCompleted) co_await NextFrame{};
            }
            if (cutScenes) cutScenes->StopCutScene();
            if (i != 0) {
                cutSceneVigilsMaxIndex = i;
            } else {
                // Round 0 has more to do after its scene: it starts the battle music and, the
                // first time, shows the title.
                if (bgMusicManager) bgMusicManager->PlayMusic(bgmBossBattle, 1, 0, 2);
                if (isBossFirstTime) {
                    SetActive(bossTitle, true);
                    TraceBoss("title", i);
                    // The title stays for 0.75 + 0.25 + 2 = 3 seconds, with the shake coming 0.75
                    // seconds in.
                    co_await WaitForSeconds{0.75f};
                    Shake(0.1f, 0.4f);
                    co_await WaitForSeconds{0.25f};
                    co_await WaitForSeconds{2};
                    SetActive(bossTitle, false);
                    isBossFirstTime = false;
                }
                cutSceneVigilsMaxIndex = 0;
            }
        } else {
            if (!isBossFirstTime) PlayLevelSFX(voBossIntro, 0);
            co_await WaitForSeconds{0.7f};
        }
        // 9-10: take-off
        SetActive(vigilJumpUpVFX, false);
        if (vigilBoss) vigilBoss->FlyUp();
        TraceBoss("takeoff", i);
        // The take-off animation gets 2.5 seconds on the ground; then shake, effect and the tween
        // into the sky begin together. The effect was switched off above so that switching it on
        // starts it anew.
        co_await WaitForSeconds{2.5f};
        Shake(0.05f, 0.4f);
        SetActive(vigilJumpUpVFX, true);
        if (vigilBoss) NamedTween::MoveTo(vigilBoss->gameObject(), {{"y", kVigilSkyY}, {"time", 1.5f}});
        if (camera) camera->StopCinematicMode(false);
        // 11-12: the bar
        if (firstOfAttempt) {
            vigilHP = StartHP(i);
            // A full bar is emptied and then filled with animation. An attempt from a later round
            // sets it directly: 9 hits left of 12 show as 0.75.
            if (vigilHP == vigilMaxHP) {
                SetBar(0, false);
                SetBar(1, true);
            } else {
                SetBar(HealthFraction(), false);
            }
        }
        if (HealthBarBoss* bar = Bar()) bar->Show(HealthBarBoss::Kind::Vigil, true);
        UnFreeze();
        co_await WaitForSeconds{0.5f};
        // 13-14: the attack flight
        if (vigilPlatform) vigilPlatform->Hide();
        co_await WaitForSeconds{1.5f};
        // Each round has its own flight. If the list is too short for this round, the wait for its
        // end is skipped and the round goes on.
        MovingObstacle* flight = static_cast<size_t>(i) < vigilObstacles.size() ? vigilObstacles[i].get() : nullptr;
        TraceBoss("attack", i);
        if (flight) flight->SensorTriggered();
        PlaySound(sfxVigilVoiceFly);
        while (flight && !flight->isFinished) co_await NextFrame{};
        co_await WaitForSeconds{1};
        // 15: the platforms
        if (i < 2 && static_cast<size_t>(i) < sessions.size()) {
            // Narrative mode leaves out the patterns, so the platforms stay as they are and Vigil
            // lands right after the flight.
            if (!Globals::isNarrativeModeRun()) {
                int step = 0;
                for (const VigilPlatformPattern& pattern : sessions[i].patterns) {
                    PlotVigilPlatform(pattern.pattern, pattern.doPatternMeanOn);
                    PlayLevelSFX(sfxVigilPlatform, 0);
                    Shake(0.01f, 0.3f);
                    Trace::Event("vigil_pattern").Int("round", i).Int("step", step++);
                    co_await WaitForSeconds{pattern.duration};
                }
            }
        } else {
            PlayLevelSFX(sfxVigilPlatform, 0);
        }
        // The platform hidden before the attack has to be back before Vigil lands or falls.
        if (vigilPlatform) vigilPlatform->Show();
        // 16
        if (i < 2) {
            if (vigilBoss) vigilBoss->FlyDown();
            SetActive(vigilJumpDownVFX, false);
            if (vigilBoss)
                NamedTween::MoveTo(vigilBoss->gameObject(),
                                   {{"y", kVigilGroundY}, {"time", 1.5f}, {"easetype", std::string("easeInQuad")}});
            TraceBoss("landing", i);
            // The two waits, 0.3 and 1.2 seconds, add up to the tween's 1.5, so shake, touch-down
            // and effect meet the moment he reaches the ground. A change to the tween's time has
            // to be made here too.
            co_await WaitForSeconds{0.3f};
            PlaySound(sfxVigilFlyDown);
            co_await WaitForSeconds{1.2f};
            Shake(0.05f, 0.4f);
            if (vigilBoss) vigilBoss->TouchDown();
            SetActive(vigilJumpDownVFX, true);
            co_await WaitForSeconds{0.5f};
            co_await WaitForSeconds{1};
            // Vigil returns to his base state before the round counter goes up, because the next
            // round begins with him on the ground.
            if (vigilBoss) vigilBoss->ResetState();
            co_await WaitForSeconds{1};
            ++i;
        } else {
            while (!IsGrounded()) co_await NextFrame{};
            Freeze();
            if (camera) camera->StartCinematicMode(1);
            if (HealthBarBoss* bar = Bar()) bar->Hide(true);
            if (vigilBoss) {
                vigilBoss->Fall();
                NamedTween::MoveTo(vigilBoss->gameObject(),
                                   {{"y", kVigilGroundY}, {"time", 2.f}, {"easetype", std::string("easeInQuad")}});
            }
            TraceBoss("defeat", i);
            // Matches the 2 seconds of the falling tween, so that Die and the shake come on
            // impact.
            co_await WaitForSeconds{2};
            Shake(0.1f, 0.5f);
            if (vigilBoss) vigilBoss->Die();
            PlaySound(sfxVigilTouchDown);
            co_await WaitForSeconds{0.2f};
            PlaySound(sfxVigilVoiceLose);
            // Ends the loop, and the coroutine goes on to the closing scene.
            i = kRounds;
        }
    }

    // 17-18: the closing cut-scene
    while (!IsGrounded()) co_await NextFrame{};
    if (HealthBarBoss* bar = Bar()) bar->Hide(false);
    Freeze();
    if (camera) camera->StartCinematicMode(1);
    if (player) {
        player->isIdleTimeoutEnabled(false);
        player->FaceRight();
    }
    co_await WaitForSeconds{0.8f};
    if (cutSceneVigilEnd && cutScenes) {
        cutScenes->PlayCutScene(cutSceneVigilEnd.get());
        while (cutSceneVigilEnd && !cutSceneVigilEnd->isCompleted) co_await NextFrame{};
    }
    // Called without a closing cut-scene as well, before control is given back.
    if (cutScenes) cutScenes->StopCutScene();
    // 19
    if (QAVCheckPoint* postBoss = PostBossCheckPoint()) postBoss->gameObject()->SetActive(true);
    if (camera) camera->StopCinematicMode(true);
    if (player) player->isIdleTimeoutEnabled(true);
    UnFreeze();
    TraceBoss("won", kRounds);
    co_await WaitForSeconds{0.5f};
    // 20: the way out, in pairs
    for (size_t r = 0; r < 3; ++r) {
        // Opens the way out in three steps half a second apart, two platforms at a time: 0 with 3,
        // 1 with 4, 2 with 5. Entries missing from a shorter list are passed over, but the sound
        // still plays.
        if (r < vigilPlatformsRight.size() && vigilPlatformsRight[r]) vigilPlatformsRight[r]->Show();
        PlayLevelSFX(sfxVigilPlatform, 0);
        if (r + 3 < vigilPlatformsRight.size() && vigilPlatformsRight[r + 3]) vigilPlatformsRight[r + 3]->Show();
        co_await WaitForSeconds{0.5f};
    }
    // 21
    if (camera) camera->ZoomSpeed = 0.15f;
    // The arena had its own zoom; the run's comes back before the bounds are widened to the part
    // behind the arena.
    PinZoom(kZoomRun);
    if (player) player->isIdleTimeoutEnabled(true);
    if (levelManager) levelManager->ChangeLevelBounds(phasePostBoss_levelBound.get(), 0);
    SetBackground(Phase::PostBoss);
    // From here on Update no longer treats a death as one in battle.
    isPhaseBoss = false;
    Music(bgmBossAfterBattle, 1, 3, 3);
}
