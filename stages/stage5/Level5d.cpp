/*
 * Runs a flying level as coroutines started by sensor messages: a reaper talk, a boss fight and a
 * closing talk that leads out of the level. Reset restores the scene and either replays the
 * opening talk or hands over control. The boss sensor leads, through Boss_PreGameCo on the first
 * encounter and directly on a retry, to Boss_PreGame_EndCo, BossCo and BossEnd. The fight follows
 * a timetable and doesn't consult the health, which ZazovoveDamaged counts down for the bar. Reset
 * leaves bossCheckPointIndex and isBossFirstTime alone, so a retry keeps the phase reached.
 */
#include "stages/stage5/Level5d.hpp"

#include <algorithm>
#include <string>

#include "edition/EventCenter.hpp"
#include "gameplay/AmbienceRotator.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/MovingObstacle.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/render/Animator.hpp"
#include "platform/tween/Tween.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage5/BossZazovove.hpp"
#include "stages/stage5/BossZazovoveBorders.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CharacterGrim.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level5d);

namespace {
// Yields null when the GUI manager or its game screen is absent, so callers test the result before
// using it.
HealthBarBoss* Bar() {
    QAVGUIManager* gui = QAVGUIManager::Instance();
    return gui && gui->GUI ? gui->GUI->healthBar.get() : nullptr;
}
void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void Music(const AudioClip& clip, float volume, float fadeIn, float fadeOut) {
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(clip, volume, fadeIn, fadeOut);
}
using State = BossZazovove::State;
}  // namespace

// bossZazovoveHP is not listed because Boss_PreGame_EndCo works it out before each fight. The size
// check below runs only while reading and looks at the count alone: null entries pass it, and
// FireSweep skips them.
void Level5d::Fields(Archive& a) {
    Level::Fields(a);
    a("isFirstTimeScene", isFirstTimeScene)("levelBound0", levelBound0)("levelBound1", levelBound1)(
        "levelBound2", levelBound2)("levelBoundBoss", levelBoundBoss)("cutSceneGrim1a", cutSceneGrim1a)(
        "cutSceneGrim1b", cutSceneGrim1b)("cutSceneGrim2a", cutSceneGrim2a)("cutSceneGrim2b", cutSceneGrim2b)(
        "grimReaper1", grimReaper1)("grimReaper2", grimReaper2)("cutSceneZazovove", cutSceneZazovove)(
        "screenEnder", screenEnder)("screenEnderDuration", screenEnderDuration)("bossZazovove", bossZazovove)(
        "bossZazovoveEvolving", bossZazovoveEvolving)("bossZazovoveBorders", bossZazovoveBorders)("snakes", snakes)(
        "bossTitle", bossTitle)("bossZazovoveMaxHP", bossZazovoveMaxHP)("bossCheckPointIndex", bossCheckPointIndex)(
        "bossProjectiles0", bossProjectiles0)("bossProjectiles1", bossProjectiles1)(
        "bossProjectiles2", bossProjectiles2)("bossSnakes0", bossSnakes0)("bossSnakes1", bossSnakes1)(
        "bossSnakes2", bossSnakes2)("bossSnakes3", bossSnakes3)("bgmBossAudio", bgmBossAudio)(
        "bgmBossBattleAudio", bgmBossBattleAudio)("sfxLevelEnd", sfxLevelEnd)("sfxBossPunchStart", sfxBossPunchStart)(
        "sfxBossLose", sfxBossLose)("sfxBossBorderBuild", sfxBossBorderBuild)(
        "sfxBossBorderDestroyed", sfxBossBorderDestroyed)("isBossFirstTime", isBossFirstTime);
    // the return sweep reaches entry 31: a shorter list is refused with the scene
    if (a.reading() && bossProjectiles2.size() < kSweepProjectiles)
        a.Fail("bossProjectiles2 holds " + std::to_string(bossProjectiles2.size()) + " sweep projectiles; the sweeps need " +
               std::to_string(kSweepProjectiles));
}

// --- lifecycle ---------------------------------------------------------------------------------

void Level5d::Awake() {
    Level::Awake();
    // the level's title is shown as it ends
    isGrowlLevelInTheBeginning = false;
}

void Level5d::Start() {
    Level::Start();
    isStopMusicOnDestroy = false;
    // The callback carries this level's pointer, so OnDestroy has to take it off the bus again.
    EventCenter::AddListener(EventTypes::LevelRes, CallBack(this, &Level5d::Resvoid));
}

// The search also covers a level destroyed before Start has run: its callback is then not in the
// chain and no removal is tried.
void Level5d::OnDestroy() {
    Level::OnDestroy();
    // the bus raises on a removal from an empty chain
    if (const auto* chain = EventCenter::Chain(EventTypes::LevelRes);
        chain && std::find(chain->begin(), chain->end(), CallBack(this, &Level5d::Resvoid)) != chain->end())
        EventCenter::RemoveListener(EventTypes::LevelRes, CallBack(this, &Level5d::Resvoid));
}

// Both limits get the same 5.4 as the zoom itself, which leaves no range between them.
void Level5d::Resvoid() {
    if (!camera) return;
    camera->SetCameraZoom(kZoomClose);
    camera->MinimumZoom = kZoomClose;
    camera->MaximumZoom = kZoomClose;
}

// Serves the first entry and each retry alike, so everything a talk or fight may have left half
// done is put back here: the screen effect, the bar, both reapers, the boss, the fence and the
// title.
void Level5d::Reset() {
    Level::Reset();
    const int index = CheckPointIndex();

    SetActive(screenEnder, false);
    if (player) player->isIdleTimeoutEnabled(false);
    // Has to come before the opening talk is started further down, or it would stop that routine
    // too.
    StopAllCoroutines();
    if (HealthBarBoss* bar = Bar()) bar->Hide(false);

    if (grimReaper1) grimReaper1->Hide(true);
    if (grimReaper2) grimReaper2->Hide(true);

    // A speed run never plays the opening talk, so it never unfreezes the boy either: it takes
    // the plain branch, or a death while frozen would leave him frozen for good.
    if (isFirstTimeScene && index <= 0 && !Globals::isSpeedRunMode()) {
        // isFirstTimeScene drops only at the end of the talk, so a death in the middle of it
        // brings the next Reset here again.
        SensorCutsceneGrim1Triggered();
    } else {
        // Undoes a Freeze whose coroutine was stopped before it reached its own release.
        if (player) player->StopFlappyBounce();
        UnFreeze();
    }
    // Narrower than the test above: without a level manager the index is -1, which still allows
    // the talk but starts no music. At later checkpoints the music is left as it is.
    if (index == 0) Music(bgmBossAudio, 0.5f, 2, 2);

    // The boss and its evolving figure are two objects. Until the fight begins the evolving one is
    // shown; Boss_PreGame_EndCo swaps them.
    if (bossZazovove) bossZazovove->gameObject()->SetActive(false);
    if (bossZazovoveEvolving) bossZazovoveEvolving->gameObject()->SetActive(true);
    if (bossZazovove) bossZazovove->Reset();
    if (bossZazovoveBorders) bossZazovoveBorders->Reset();
    SetActive(bossTitle, false);
}

// StopAllCoroutines reaches the talks as well as the fight. A boy left frozen by a stopped routine
// is released by Reset, not here.
void Level5d::KillPlayer() {
    Level::KillPlayer();
    // the fight's choreography ends with the death
    StopAllCoroutines();
}

// --- helpers -----------------------------------------------------------------------------------

int Level5d::CheckPointIndex() const { return levelManager ? levelManager->currentCheckPointIndex() : -1; }

// Compares the objects themselves. A missing manager or box gives false, so an unset box can't
// match unset current bounds.
bool Level5d::IsCurrentBounds(const Ref<LevelLimitsBox>& box) const {
    return levelManager && box && levelManager->levelBounds.get() == box.get();
}

// Starts two things, of which UnFreeze ends only one. Each routine that hands control back
// therefore calls StopFlappyBounce on the player before UnFreeze.
void Level5d::Freeze() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter(true);
    if (player) player->StartFlappyBounce();
}

void Level5d::UnFreeze() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
}

// Packs the intensity into x and the duration into y of the vector the camera takes; z stays 1.
void Level5d::Shake(float intensity, float duration) {
    if (camera) camera->Shake(Vector3{intensity, duration, 1});
}

// A maximum of zero or less gives 0 instead of a division. With 27 as maximum and 18 left the
// result is about 0.67.
float Level5d::HealthFraction() const {
    // in floats: an integer quotient would read 0 from the first hit on
    return bossZazovoveMaxHP > 0 ? static_cast<float>(bossZazovoveHP) / static_cast<float>(bossZazovoveMaxHP) : 0.f;
}

// Takes off the damage of the charges a resumed fight skips. With the default maximum of 27, index
// 0 gives 27, index 1 gives 27 - 9 = 18, and index 2 gives 27 - 9 - 8 = 10. The default branch
// catches every other index as well, negative ones included.
int Level5d::StartHP(int index) const {
    switch (index) {
        case 0: return bossZazovoveMaxHP;
        case 1: return bossZazovoveMaxHP - kDamagePath0;
        default: return bossZazovoveMaxHP - kDamagePath0 - kDamagePath1;
    }
}

// The value is a fraction, 0 for empty and 1 for full, not a count of hits.
void Level5d::SetBar(float value, bool withAnimation) {
    if (HealthBarBoss* bar = Bar()) bar->SetValue(value, withAnimation);
}

void Level5d::TraceBar(const char* state) {
    Trace::Event("zazovove_bar")
        .Str("state", state)
        .Int("hp", bossZazovoveHP)
        .Int("max", bossZazovoveMaxHP)
        .Int("checkpoint", bossCheckPointIndex);
}

// Makes one call with -1 in the place where Cannons passes the numbers 0 to 3.
void Level5d::AllCannons(float rotation, bool withSound) {
    if (bossZazovove) bossZazovove->SetCannonRotation(rotation, -1, withSound);
}

// Four separate angles, one per cannon. Only the first call asks for the sound, so a joint turn
// requests it once and not four times.
void Level5d::Cannons(float a, float b, float c, float d) {
    if (!bossZazovove) return;
    bossZazovove->SetCannonRotation(a, 0, true);
    bossZazovove->SetCannonRotation(b, 1, false);
    bossZazovove->SetCannonRotation(c, 2, false);
    bossZazovove->SetCannonRotation(d, 3, false);
}

// Triggers the whole group in the same step; null entries are skipped.
void Level5d::Fire(const std::vector<Ref<MovingObstacle>>& obstacles) {
    for (auto& o : obstacles)
        if (o) o->SensorTriggered();
}

// An index past the end or an empty slot does nothing, so one missing projectile doesn't break the
// rest of a sweep.
void Level5d::FireSweep(size_t index) {
    if (index < bossProjectiles2.size() && bossProjectiles2[index]) bossProjectiles2[index]->SensorTriggered();
}

// Takes the Ref by value so the coroutine owns its copy while suspended; a reference could outlive
// what it refers to. The loop tests the handle on each pass and ends if the cut-scene object goes
// away. Without a cut-scene or manager nothing is waited for, and the caller carries on at once.
Routine Level5d::PlayCutSceneCo(Ref<CutScene> cutScene) {
    QAVCutSceneManager* cutScenes = QAVCutSceneManager::Instance();
    if (cutScene && cutScenes) {
        cutScenes->PlayCutScene(cutScene.get());
        while (cutScene && !cutScene->isCompleted) co_await WaitForFixedUpdate{};
    }
    if (cutScenes) cutScenes->StopCutScene();
}

// --- sensors -----------------------------------------------------------------------------------

void Level5d::SensorCutsceneGrim1Triggered() {
    // Repeats Reset's speed run test because the sensor message arrives here without passing
    // through Reset.
    if (Globals::isSpeedRunMode()) return;
    StartCoroutine("CutSceneGrim1Co", CutSceneGrim1Co());
}

// Unlike the opening talk this has no speed run exit: the routine it starts is what leads to the
// next level.
void Level5d::SensorCutSceneGrim2Triggered() { StartCoroutine("CutSceneGrim2Co", CutSceneGrim2Co()); }

void Level5d::SensorBossStartTriggered() {
    if (levelManager) levelManager->ChangeLevelBounds(levelBoundBoss.get(), kZoomWide, 0.7f);
    if (isBossFirstTime) {
        StartCoroutine("Boss_PreGameCo", Boss_PreGameCo());
    } else {
        // Boss_PreGame_EndCo doesn't freeze the boy itself. Boss_PreGameCo does so on the long way
        // in, so the short way has to do it here.
        Freeze();
        StartCoroutine("Boss_PreGame_EndCo", Boss_PreGame_EndCo());
    }
}

void Level5d::SensorChangeLevelBound1Touched() {
    if (!levelManager) return;
    if (IsCurrentBounds(levelBound0))
        levelManager->ChangeLevelBounds(levelBound1.get(), kZoomWide, 0.5f);
    else
        levelManager->ChangeLevelBounds(levelBound1.get(), 0);
}

// The early return keeps repeated touches from starting the same zoom change again.
void Level5d::SensorChangeLevelBound2Touched() {
    if (!levelManager || IsCurrentBounds(levelBound2)) return;
    levelManager->ChangeLevelBounds(levelBound2.get(), kZoomClose, 0.5f);
}

// The count drops first so that the bar shows the new value: the first hit of a full fight takes
// 27 to 26, about 0.96.
void Level5d::ZazovoveDamaged() {
    --bossZazovoveHP;
    SetBar(HealthFraction(), true);
    TraceBar("damaged");
}

// Fires its own list, separate from the four bossSnakes groups that BossCo fires on its timetable.
void Level5d::BossSnakesAttack() { Fire(snakes); }

// --- the reaper talks --------------------------------------------------------------------------

Routine Level5d::CutSceneGrim1Co() {
    // Everything switched on here (freeze, bounce, cinematic mode, look-ahead) is switched off
    // again before the routine ends, so a new early exit would have to do the same.
    Freeze();
    if (grimReaper1) grimReaper1->Hide(true);
    if (camera) camera->StartCinematicMode(1);
    if (player) player->FaceRight();
    if (camera) camera->fixedLookAhead = Vector3{3, 2, 0};
    Monologue("level5d1", 1.5f);
    co_await WaitForSeconds{1.5f};
    Monologue("level5d2", 2);
    co_await WaitForSeconds{4};
    if (grimReaper1) {
        // The reaper appears where it was placed in the scene: its own x and y are handed back to
        // Show.
        const Vector3 p = grimReaper1->transform().position();
        grimReaper1->Show(p.x, p.y, true);
    }
    co_await WaitForSeconds{1};
    // Awaiting the started coroutine holds this one until the cut-scene is over. A bare
    // StartCoroutine, as used for the fight's stages, would run on at once.
    co_await StartCoroutine(PlayCutSceneCo(cutSceneGrim1a));
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.5f);
    co_await WaitForSeconds{4};
    co_await StartCoroutine(PlayCutSceneCo(cutSceneGrim1b));
    if (camera) camera->fixedLookAhead = Vector3{};
    if (grimReaper1) grimReaper1->Hide(false);
    if (player) player->StopFlappyBounce();
    if (camera) camera->StopCinematicMode(true);
    UnFreeze();
    // Set only now, after the whole talk has played, so that Reset repeats an interrupted one.
    isFirstTimeScene = false;
    if (levelManager) levelManager->CollectMemo("level5d1", true);
}

Routine Level5d::CutSceneGrim2Co() {
    // No UnFreeze follows in this routine: the boy stays frozen until GoToNextLevel is called at
    // its end.
    Freeze();
    if (player) player->FaceRight();
    if (camera) {
        camera->StartCinematicMode(1);
        camera->fixedLookAhead = Vector3{5, 0, 0};
    }
    if (grimReaper2) {
        const Vector3 p = grimReaper2->transform().position();
        grimReaper2->Show(p.x, p.y, true);
    }
    co_await WaitForSeconds{1.4f};
    co_await StartCoroutine(PlayCutSceneCo(cutSceneGrim2a));
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 1.5f);
    co_await WaitForSeconds{4};
    co_await StartCoroutine(PlayCutSceneCo(cutSceneGrim2b));
    if (camera) camera->fixedLookAhead = Vector3{};
    PlayLevelSFX(sfxLevelEnd, 0);
    SetActive(screenEnder, true);
    // Three equal steps in which the shake doubles, 0.01, 0.02 and 0.04. With the default duration
    // of 3 each step lasts one second.
    const float d = screenEnderDuration / 3;
    Trace::Event("screen_ender").Str("state", "shaking").Num("duration", screenEnderDuration);
    Shake(0.01f, d);
    co_await WaitForSeconds{d};
    Shake(0.02f, d);
    co_await WaitForSeconds{d};
    Shake(0.04f, d);
    co_await WaitForSeconds{d};
    // Awake turned off the title at the beginning, so it is asked for here, just before leaving.
    GrowlLevelData();
    if (levelManager) levelManager->CollectMemo("level5d2", false);
    if (levelEnd) levelEnd->GoToNextLevel();
}

// --- the fight ---------------------------------------------------------------------------------

Routine Level5d::Boss_PreGameCo() {
    // The full introduction, played on the first encounter. The boy stays frozen through it and
    // through Boss_PreGame_EndCo, until BossCo releases him.
    Freeze();
    Shake(0.03f, 1);
    // Raises the fence as part of the show. A retry skips this routine and gets its fence from the
    // Build call in Boss_PreGame_EndCo.
    if (bossZazovoveBorders) bossZazovoveBorders->Build(1);
    PlayLevelSFX(sfxBossBorderBuild, 0);
    Trace::Event("zazovove").Str("state", "borders");
    co_await WaitForSeconds{1};
    Shake(0.07f, 0.4f);
    co_await WaitForSeconds{0.8f};
    if (BGMusicManager* music = BGMusicManager::Instance(); music && music->music)
        Tween::Volume(music->music.get(), music->GetVolume(), 1.5f);
    // Stays in force through the fight; BossEnd lifts it.
    if (ambienceRotator) ambienceRotator->Mute();
    if (camera) camera->StartCinematicMode(1);
    co_await StartCoroutine(PlayCutSceneCo(cutSceneZazovove));
    co_await WaitForSeconds{0.1f};
    if (bossZazovoveEvolving) {
        bossZazovoveEvolving->gameObject()->SetActive(true);
        bossZazovoveEvolving->SetInteger("state", 1);
    }
    Trace::Event("zazovove").Str("state", "evolving");
    // This wait and the 8.15 below add up to 8.5 seconds between the evolving state and the boss's
    // entrance. Moving the start of the battle music means shifting time from one to the other, or
    // the entrance moves too.
    co_await WaitForSeconds{0.35f};
    Music(bgmBossBattleAudio, 1, 2, 2);
    co_await WaitForSeconds{8.15f};
    StartCoroutine("Boss_PreGame_EndCo", Boss_PreGame_EndCo());
}

// Both ways into the fight meet here, and both must have frozen the boy already. It swaps the
// evolving figure for the boss, sets health and bar for the boss checkpoint, then starts BossCo.
Routine Level5d::Boss_PreGame_EndCo() {
    if (bossZazovoveBorders) bossZazovoveBorders->Build();
    if (bossZazovoveEvolving) bossZazovoveEvolving->gameObject()->SetActive(false);
    if (bossZazovove) {
        bossZazovove->gameObject()->SetActive(true);
        // Places the boss for the phase the fight resumes at, matching the block BossCo will
        // enter.
        bossZazovove->InitPosition(bossCheckPointIndex);
    }
    Shake(0.05f, 0.5f);
    Trace::Event("zazovove").Str("state", "appears").Int("checkpoint", bossCheckPointIndex);
    if (bossCheckPointIndex == 0) {
        if (camera) camera->StartCinematicMode(1);
        if (bossZazovove) bossZazovove->SetState(State::Reveal);
        PlayLevelSFX(sfxBossPunchStart, 0);
        co_await WaitForSeconds{1.5f};
        // The title adds 0.75 + 0.25 + 4 = 5 seconds on the first encounter. A retry from boss
        // checkpoint 0 keeps the 1.5 second reveal but skips these.
        if (isBossFirstTime) {
            SetActive(bossTitle, true);
            Trace::Event("zazovove").Str("state", "title");
            co_await WaitForSeconds{0.75f};
            Shake(0.1f, 0.4f);
            co_await WaitForSeconds{0.25f};
            co_await WaitForSeconds{4};
            SetActive(bossTitle, false);
            isBossFirstTime = false;
        }
        if (camera) camera->StopCinematicMode(true);
        bossZazovoveHP = bossZazovoveMaxHP;
        if (HealthBarBoss* bar = Bar()) bar->Show(HealthBarBoss::Kind::Zazovove, true);
        // The order makes the bar fill visibly: it is emptied without animation, then animated up
        // to full.
        SetBar(0, false);
        SetBar(1, true);
    } else {
        bossZazovoveHP = StartHP(bossCheckPointIndex);
        if (HealthBarBoss* bar = Bar()) bar->Show(HealthBarBoss::Kind::Zazovove, true);
        // A resumed fight shows its remaining health at once: 18 of 27 is about 0.67, 10 of 27
        // about 0.37.
        SetBar(HealthFraction(), false);
    }
    TraceBar("shown");
    isBossFirstTime = false;
    co_await WaitForSeconds{1};
    StartCoroutine("BossCo", BossCo());
}

// The whole fight as one timed script. bossCheckPointIndex picks the entry: 0 plays all three
// phases, 1 skips the first block, 2 goes straight to the last charge. Outside goldfish mode this
// routine doesn't raise the index, so a retry starts where the previous attempt did.
Routine Level5d::BossCo() {
    // read through the handle at each step: the boss may go before the routine does
    const Ref<BossZazovove>& boss = bossZazovove;
    // 0
    if (player) player->StopFlappyBounce();
    UnFreeze();
    if (bossCheckPointIndex <= 0) {
        Trace::Event("zazovove").Str("state", "phase").Int("phase", 1);
        // 1-2: the first charge
        if (boss) boss->Move(0);
        // Move isn't awaited. This wait and the next, 4.3 seconds together, stand for the time of
        // the charge; a longer path needs a longer wait.
        co_await WaitForSeconds{4};
        co_await WaitForSeconds{0.3f};
        // 3-6: two volleys
        AllCannons(0, false);
        // The cannons are turned before the volley, and this gap gives them time before the shot.
        co_await WaitForSeconds{0.3f};
        if (boss) {
            boss->SetState(State::Shooting);
            boss->Shoot();
        }
        // The projectiles are obstacles of their own, triggered apart from the boss's Shoot. The
        // two calls belong in one step, or shot and projectile drift apart.
        Fire(bossProjectiles0);
        co_await WaitForSeconds{0.8f};
        AllCannons(45, false);
        co_await WaitForSeconds{0.3f};
        if (boss) boss->Shoot();
        Fire(bossProjectiles1);
        co_await WaitForSeconds{0.35f};
        // 7
        Cannons(-90, 90, -90, 90);
        co_await WaitForSeconds{1.5f};
        // 8-9: the sweep out and back, pairs 16 apart
        for (int i = 0; i <= 7; ++i) {
            // Outward, r climbs from 0 to 315, with cannons 2 and 3 pointing opposite to 0 and 1.
            // At i = 3 the angles are 135 and 315, and projectiles 3 and 19 fire. The loop uses
            // entries 0-7 and 16-23.
            const float r = static_cast<float>(i) * 45;
            if (boss) {
                boss->SetCannonRotation(r, 0, false);
                boss->SetCannonRotation(r, 1, false);
                boss->SetCannonRotation(r + 180, 2, false);
                boss->SetCannonRotation(r + 180, 3, false);
            }
            co_await WaitForSeconds{0.2f};
            if (boss) boss->Shoot();
            FireSweep(static_cast<size_t>(i));
            FireSweep(static_cast<size_t>(i) + 16);
            co_await WaitForSeconds{0.2f};
        }
        for (int i = 7; i >= 0; --i) {
            // The i + 1 carries the turn on from 315 to 360 before it runs back down to 45, so
            // there is no jump to 0. The first pass (i = 7) fires entries 15 and 31, the last (i =
            // 0) 8 and 24; with the loop above, each of the 32 fires once.
            const float r = static_cast<float>(i + 1) * 45;
            if (boss) {
                boss->SetCannonRotation(r, 0, false);
                boss->SetCannonRotation(r, 1, false);
                boss->SetCannonRotation(r + 180, 2, false);
                boss->SetCannonRotation(r + 180, 3, false);
            }
            co_await WaitForSeconds{0.2f};
            if (boss) boss->Shoot();
            FireSweep(static_cast<size_t>(i) + 8);
            FireSweep(static_cast<size_t>(i) + 24);
            co_await WaitForSeconds{0.2f};
        }
        // 10
        co_await WaitForSeconds{1};
    }
    // 11: boss checkpoint 1
    if (Globals::isGoldfishModeRun() && bossCheckPointIndex < 1) {
        // From here a death resumes at the second phase with StartHP(1). The test for a lower
        // index keeps a fight resumed at checkpoint 2 from falling back to 1.
        bossCheckPointIndex = 1;
        if (levelManager) levelManager->CheckPointGodlfishBossHit(true);
        Trace::Event("zazovove").Str("state", "checkpoint").Int("checkpoint", 1);
    }
    // 12-20: the second charge and the snake waves
    if (bossCheckPointIndex <= 1) {
        if (boss) boss->SetState(State::Idle);
        // Applies to a resumed fight and also to a goldfish run that has just set the index to 1
        // above; in other modes the index is still 0 and the pause is skipped.
        if (bossCheckPointIndex == 1) co_await WaitForSeconds{0.7f};
        Trace::Event("zazovove").Str("state", "phase").Int("phase", 2);
        AllCannons(45, true);
        co_await WaitForSeconds{0.5f};
        if (boss) boss->Move(1);
        co_await WaitForSeconds{5};
        // Each snake wave has the same shape: aim the four cannons, wait 0.35, then trigger the
        // group. Angles and group belong together.
        Cannons(30, 147, -45, -135);
        co_await WaitForSeconds{0.35f};
        if (boss) boss->SetState(State::Shooting);
        Fire(bossSnakes0);
        // With the 0.35 of the next aim this puts 6 seconds between the first and second wave. The
        // later gaps of 0.65 + 0.35 leave one second between waves.
        co_await WaitForSeconds{5.65f};
        Cannons(-45, -135, 50, 130);
        co_await WaitForSeconds{0.35f};
        Fire(bossSnakes1);
        co_await WaitForSeconds{0.65f};
        Cannons(198, 90, -18, -90);
        co_await WaitForSeconds{0.35f};
        Fire(bossSnakes2);
        co_await WaitForSeconds{0.65f};
        Cannons(62, -45, -135, 110);
        co_await WaitForSeconds{0.35f};
        Fire(bossSnakes3);
        co_await WaitForSeconds{2};
        if (boss) boss->SetState(State::Idle);
        AllCannons(45, true);
    }
    // 21: boss checkpoint 2
    if (Globals::isGoldfishModeRun() && bossCheckPointIndex < 2) {
        // Set before the last phase so that a death during it repeats only that phase, with
        // StartHP(2) as health.
        bossCheckPointIndex = 2;
        if (levelManager) levelManager->CheckPointGodlfishBossHit(true);
        Trace::Event("zazovove").Str("state", "checkpoint").Int("checkpoint", 2);
    }
    // 22-24: defeat and the last charge through the cracked fence
    Trace::Event("zazovove").Str("state", "phase").Int("phase", 3);
    // Reached from every checkpoint. The defeated state comes by the clock, whatever the bar shows
    // at this point.
    if (boss) boss->SetState(State::Defeated);
    co_await WaitForSeconds{2};
    if (boss) boss->Move(2);
    // Covers the last charge, which isn't awaited. Shortening it would take the fence down while
    // the boss is still on its way.
    co_await WaitForSeconds{9};
    PlayLevelSFX(sfxBossLose, 0);
    BossEnd();
}

// Takes back what the start of the fight set up: fence, muted ambience, health bar and arena
// bounds. The bounds go to levelBound1, which lets the boy fly on out of the arena.
void Level5d::BossEnd() {
    if (bossZazovoveBorders) bossZazovoveBorders->UnBuild();
    Shake(0.15f, 0.5f);
    PlayLevelSFX(sfxBossBorderDestroyed, 0);
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(4);
    if (ambienceRotator) ambienceRotator->UnMute();
    if (HealthBarBoss* bar = Bar()) bar->Hide(true);
    if (levelManager) levelManager->ChangeLevelBounds(levelBound1.get(), kZoomWide, 0.7f);
    TraceBar("ended");
}
