/*
 * Runs the boss fight as a chain of coroutines started by sensors. The reveal ends in
 * StartBossBattle, each phase loops until a later sensor, Reset or KillPlayer stops it, and the
 * celebration's callback starts the closing talk. Reset tears all of this down and, once the boss
 * checkpoint is reached, goes straight back into the battle. bossCheckPointIndex decides whether a
 * restart begins with phase 1, isBossBattle whether Update moves the bar, and allProjectiles holds
 * the pooled objects to give back.
 */
#include "stages/stage1-3/Level3g.hpp"

#include <algorithm>
#include <string>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/QAVSensor.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/Didodeza.hpp"
#include "stages/stage1-3/DidodezaJiteAttack.hpp"
#include "stages/stage1-3/DidodezaMinion.hpp"
#include "state/Globals.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level3g);

// Per volley, how many 0.15 s steps each column waits before it falls; -1 stays up.
const Level3g::ProjectilePatterns Level3g::kProjectilePatterns = {{
    {11, -1, -1, -1, 7, 6, 5, 4, 3, 2, 1, 0},
    {0, 1, 2, 3, 4, 5, 6, 10, 9, 8, 7, 6},
    {0, 1, 2, 3, 4, -1, -1, 4, 3, 2, 1, 0},
    {11, 10, 9, -1, -1, -1, 5, 4, 3, 2, 1, 0},
    {0, 1, 2, 3, 4, 5, 6, 12, 11, 10, 7, 8},
    {2, 3, 4, 5, 6, -1, -1, 6, 5, 4, 3, 2},
    {8, 9, 10, 11, 7, 6, 5, 4, 3, 2, 1, 0},
}};

// Per row, which spikes rise.
const Level3g::JitePatterns Level3g::kJitePatterns = {{
    {1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
    {1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1},
    {0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1},
    {1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
    {1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1},
    {1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
}};

namespace {
// Gives null while the GUI manager, its game screen or the bar is missing, so callers test the
// pointer at each use.
HealthBarBoss* Bar() {
    QAVGUIManager* gui = QAVGUIManager::Instance();
    return gui && gui->GUI ? gui->GUI->healthBar.get() : nullptr;
}
void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
QAVGameManager* Game() { return QAVGameManager::InstanceQAV(); }
void Music(const AudioClip& clip, float volume, float fadeIn, float fadeOut) {
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(clip, volume, fadeIn, fadeOut);
}
// A null spike is skipped but keeps its index: with entry 2 missing, entry 3 still gets its own
// delay or table column. The size check lets callers pass a count larger than the list; a count of
// -1, from an empty list, runs nothing.
template <class F>
void ForSpikes(std::vector<Ref<DidodezaJiteAttack>>& list, int count, F f) {
    for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i)
        if (list[i]) f(i, *list[i]);
}
}  // namespace

void Level3g::Fields(Archive& a) {
    Level::Fields(a);
    // minions, allProjectiles and isBossBattle are left out because they are built at run time:
    // Start collects the minions, phase 2 the projectiles, and StartBossBattle sets the flag.
    a("levelBound1", levelBound1)("levelBound2a", levelBound2a)("levelBound2b", levelBound2b)(
        "levelBound2c", levelBound2c)("levelBound3", levelBound3)("levelBound4", levelBound4)("jiteSpawn", jiteSpawn)(
        "didodeza", didodeza)("sensorBoss", sensorBoss)("checkPointBoss", checkPointBoss)("bossTitle", bossTitle)(
        "isBossFirstTime", isBossFirstTime)("bossCheckPointIndex", bossCheckPointIndex)(
        "didodezaProjectilePrefab", didodezaProjectilePrefab)("containerProjectiles", containerProjectiles)(
        "jites1", jites1)("jites3", jites3)("bgmDefault", bgmDefault)("bgmBossAudio", bgmBossAudio)(
        "bgmBossBattleAudio", bgmBossBattleAudio)("sfxDidodezaJiteReveal", sfxDidodezaJiteReveal)(
        "sfxDidodezaAttacks", sfxDidodezaAttacks)("sfxDidodezaAttackWave", sfxDidodezaAttackWave)(
        "sfxDidodezaProjectile", sfxDidodezaProjectile)("cutSceneJite", cutSceneJite)(
        "cutSceneDidoDeza", cutSceneDidoDeza)("cutSceneDidoDezaEnd", cutSceneDidoDezaEnd);
}

// x = 11.25 gives 0, x = 41.5 gives 30.25 / 60.5 = 0.5, and from x = 71.75 on the bar stays at 1.
// The clamp also keeps a boy who walks back before the start at 0.
float Level3g::Progress(float x) { return std::clamp((x - kArenaStart) / kArenaLength, 0.f, 1.f); }

// 8 spikes give 7 attackers and 20 give 12, the width of kJitePatterns. An empty list would give
// -1 and is clamped to 0.
int Level3g::AttackingJites3(int count) { return std::clamp(count - 1, 0, kColumns); }

void Level3g::Start() {
    Level::Start();
    minions.clear();
    for (DidodezaMinion* m : GetComponentsInChildren<DidodezaMinion>()) minions.push_back(m);
    Music(bgmDefault, 1, 2, 2);
}

void Level3g::OnDestroy() {
    Level::OnDestroy();
    if (didodezaProjectilePrefab)
        Trace::Event("projectiles")
            .Str("state", "end")
            .Int("live", ObjectPool::CountSpawned(didodezaProjectilePrefab))
            .Int("pooled", ObjectPool::CountPooled(didodezaProjectilePrefab));
}

void Level3g::Reset() {
    Level::Reset();
    // This has to come before StartBossBattle below, or the phase coroutine started there would be
    // stopped again. The bar and the minions are also put to rest first, because StartBossBattle
    // shows and wakes them anew.
    StopAllCoroutines();

    if (didodeza) {
        didodeza->state(Didodeza::State::Idle);
        didodeza->talkState(Didodeza::TalkState::Idle);
    }
    SetMinions(0);

    isBossBattle = false;
    if (HealthBarBoss* bar = Bar()) bar->Hide(true);
    if (player) player->isIdleTimeoutEnabled(true);

    const int current = levelManager ? levelManager->currentCheckPointIndex() : -1;
    // Without a level manager current is -1 and counts as a fresh start: the boss sensor is armed,
    // so the reveal plays again. At or past the boss checkpoint the sensor is switched off and the
    // battle starts without the reveal. A checkpoint in between leaves both objects as they are.
    if (current <= 0 || Globals::isRealityRunMode()) {
        if (checkPointBoss) checkPointBoss->gameObject()->SetActive(false);
        if (sensorBoss) sensorBoss->gameObject()->SetActive(true);
    } else if (levelManager && checkPointBoss && current >= levelManager->checkPointIndexOf(checkPointBoss.get())) {
        checkPointBoss->gameObject()->SetActive(true);
        if (sensorBoss) sensorBoss->gameObject()->SetActive(false);
        StartBossBattle();
    }

    // A landed projectile may have been handed out again, so it can be listed twice; the
    // pool takes an object back only once.
    for (auto& p : allProjectiles) {
        if (!p) continue;
        // The tween is stopped before the object goes back, since a tween left running would go on
        // moving a pooled object and call DestroyProjectile for it at the end.
        NamedTween::Stop(p.get());
        ObjectPool::Recycle(p.get());
    }
    allProjectiles = {};

    for (auto& j : jites1)
        if (j) j->Reset();
    for (auto& j : jites3)
        if (j) {
            j->Reset();
            // Phase 3 switches these spikes on again when it starts; those of phase 1 stay as they
            // are, because StartBossBattle may just have started that phase.
            j->gameObject()->SetActive(false);
        }
    SetActive(bossTitle, false);
}

void Level3g::Update() {
    Level::Update();
    if (!isBossBattle || !player) return;
    if (HealthBarBoss* bar = Bar()) bar->SetValue(Progress(player->transform().position().x), false);
}

void Level3g::KillPlayer() {
    // Ends the attack loops and any scene in progress at the moment of death. Spikes and
    // projectiles already set in motion are not touched here; Reset puts them back.
    Level::KillPlayer();
    StopAllCoroutines();
}

void Level3g::SetMinions(int kind) {
    for (auto& m : minions)
        if (m) m->SetKind(kind);
}

void Level3g::Shake(float intensity, float duration) {
    if (camera) camera->Shake(Vector3{intensity, duration, 1});
}

void Level3g::PlayAttack() {
    // An empty list has no valid index to draw, so the attack is then silent.
    if (sfxDidodezaAttacks.empty()) return;
    if (SoundManager* sound = SoundManager::Instance())
        sound->Play(sfxDidodezaAttacks[Random::Range(0, static_cast<int>(sfxDidodezaAttacks.size()))]);
}

void Level3g::TracePhase(int phase, const char* state) {
    Trace::Event("boss_phase").Int("phase", phase).Str("state", state);
}

// The scene is passed by value so that the coroutine keeps its own Ref across the waits; a
// reference could dangle once the caller's variable is gone. A null scene skips the wait but still
// reaches StopCutScene.
Routine Level3g::PlayCutSceneCo(Ref<CutScene> cutScene) {
    if (cutScene) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutScene.get());
        while (cutScene && !cutScene->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
}

// --- the reveal ------------------------------------------------------------------------------

void Level3g::SensorStartDidodezaTouched() { StartCoroutine("ShowDidodezaCo", ShowDidodezaCo()); }

// The boy stays frozen from here until just before StartBossBattle, through both conversations and
// the title. The camera takes 4 s to move to the wide view and the wait matches it, so the ground
// shakes only once the whole scene is in sight. The spikes then spawn 0.6 s into the 4 s shake.
Routine Level3g::ShowDidodezaCo() {
    if (QAVGameManager* gm = Game()) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    if (didodeza) didodeza->state(Didodeza::State::Revealing);
    if (camera) camera->fixedLookAhead = Vector3{5, 0, 0};
    co_await PlayCutSceneCo(cutSceneJite);

    if (player) player->isIdleTimeoutEnabled(false);
    Music(bgmBossAudio, 1, 2, 2);
    if (levelManager) levelManager->ChangeLevelBounds(levelBound1.get(), kZoomReveal, 4);
    co_await WaitForSeconds{4};

    Shake(0.04f, 4);
    co_await WaitForSeconds{0.6f};

    if (jiteSpawn) jiteSpawn->SetBool("spawn", true);
    PlayLevelSFX(sfxDidodezaJiteReveal, 0);
    co_await WaitForSeconds{4};
    co_await WaitForSeconds{1.5f};

    co_await PlayCutSceneCo(cutSceneDidoDeza);

    // The title adds 0.75 + 0.25 + 2 = 3 s, with a jolt at 0.75 s. The flag is cleared afterwards
    // and Reset does not set it again, so a repeated reveal goes on without the title.
    if (isBossFirstTime) {
        SetActive(bossTitle, true);
        Trace::Event("boss").Str("state", "title");
        co_await WaitForSeconds{0.75f};
        Shake(0.1f, 0.4f);
        co_await WaitForSeconds{0.25f};
        co_await WaitForSeconds{2};
        SetActive(bossTitle, false);
        isBossFirstTime = false;
    }
    if (camera) camera->StopCinematicMode(true);
    if (QAVGameManager* gm = Game()) gm->UnFreezeCharacter();
    StartBossBattle();
}

// Reached from the end of the reveal and from Reset, so it sets up everything the battle needs and
// relies on nothing the reveal did. Phase 1 starts here only while the index is 0; otherwise the
// battle waits for a phase sensor.
void Level3g::StartBossBattle() {
    if (player) player->isIdleTimeoutEnabled(false);
    if (didodeza) didodeza->state(Didodeza::State::Idle);
    SetMinions(1);
    Music(bgmBossBattleAudio, 1, 0, 2);
    isBossBattle = true;
    if (HealthBarBoss* bar = Bar()) {
        bar->Show(HealthBarBoss::Kind::Didodeza, true);
        bar->SetValue(0, false);
    }
    if (camera) camera->fixedLookAhead = Vector3{};
    if (checkPointBoss) checkPointBoss->gameObject()->SetActive(true);
    if (bossCheckPointIndex == 0) SensorStartBossBattlePhase1Touched();
}

// --- the phase sensors -----------------------------------------------------------------------

void Level3g::SensorStartBossBattlePhase1Touched() {
    bossCheckPointIndex = 0;
    if (levelManager) {
        // Coming from the reveal's wide bounds the change is given 0.5 as its time; after a
        // restart the call leaves the time to its default.
        if (levelManager->levelBounds.get() == levelBound1.get())
            levelManager->ChangeLevelBounds(levelBound2a.get(), kZoomBattle, 0.5f);
        else
            levelManager->ChangeLevelBounds(levelBound2a.get(), kZoomBattle);
    }
    StartCoroutine("BossBattle1Co", BossBattle1Co());
}

void Level3g::SensorStartBossBattlePhase2Touched() {
    // At index 1 or more StartBossBattle did not start phase 1, so there is nothing to stop. The
    // stop runs in its own coroutine, which lets the old spikes sink while phase 2 already begins.
    if (bossCheckPointIndex <= 0) BossBattle1Stop();
    // In this mode a restart of the battle skips phase 1. In the others the index stays as it was,
    // so a restart at 0 plays phase 1 again.
    if (Globals::isGoldfishModeRun()) bossCheckPointIndex = 1;
    if (levelManager && camera) levelManager->ChangeLevelBounds(levelBound2b.get(), camera->cameraZoom(), 0.4f);
    StartCoroutine("BossBattle2Co", BossBattle2Co());
}

void Level3g::SensorStartBossBattlePhase3Touched() {
    if (bossCheckPointIndex < 2) BossBattle2Stop();
    if (Globals::isGoldfishModeRun()) bossCheckPointIndex = 2;
    if (levelManager && camera) levelManager->ChangeLevelBounds(levelBound2c.get(), camera->cameraZoom(), 0.4f);
    StartCoroutine("BossBattle3Co", BossBattle3Co());
}

// These names must match the ones given to StartCoroutine, because the stop coroutines find the
// running phase by its name.
void Level3g::BossBattle1Stop() { StartCoroutine("BossBattle1StopCo", BossBattle1StopCo()); }
void Level3g::BossBattle2Stop() { StartCoroutine("BossBattle2StopCo", BossBattle2StopCo()); }
void Level3g::BossBattle3Stop() { StartCoroutine("BossBattle3StopCo", BossBattle3StopCo()); }

// --- phase 1: waves and alternations of rising spikes ----------------------------------------

Routine Level3g::BossBattle1Co() {
    TracePhase(1, "started");
    const int n = static_cast<int>(jites1.size());
    const int attacking = n - 1;  // the last spike only shows
    for (auto& j : jites1)
        if (j) j->gameObject()->SetActive(true);
    if (didodeza) didodeza->talkState(Didodeza::TalkState::Talking);
    co_await WaitForSeconds{0.5f};
    while (true) {
        const float jiteDelayFactor = 0.07f;
        const float jiteDuration = 0.3f;
        if (SoundManager* sound = SoundManager::Instance()) sound->Play(sfxDidodezaAttackWave, false, 0.07f);
        Shake(0.04f, 1.2f);
        // backward wave: the spike nearest the end rises first
        ForSpikes(jites1, attacking, [&](int i, DidodezaJiteAttack& j) {
            // With 5 spikes 4 attack: spike 3 waits 0.07 s and spike 0 waits 4 * 0.07 = 0.28 s.
            j.SetHeight(1, jiteDuration, jiteDelayFactor * static_cast<float>(n - 1 - i));
        });
        co_await WaitForSeconds{0.3f};
        // The fall is ordered 0.3 s after the rise, as long as a rise takes, and with the same
        // delay per spike, so each one sinks just after reaching its top and the wave keeps its
        // shape.
        ForSpikes(jites1, attacking, [&](int i, DidodezaJiteAttack& j) {
            j.SetHeight(0, 0.2f, jiteDelayFactor * static_cast<float>(n - 1 - i));
        });
        co_await WaitForSeconds{0.9f};

        Shake(0.04f, 1.4f);
        ForSpikes(jites1, attacking, [&](int i, DidodezaJiteAttack& j) {
            j.SetHeight(1, jiteDuration, jiteDelayFactor * static_cast<float>(i));
        });
        co_await WaitForSeconds{0.3f};
        ForSpikes(jites1, attacking,
                  [&](int i, DidodezaJiteAttack& j) { j.SetHeight(0, 0.2f, jiteDelayFactor * static_cast<float>(i)); });
        co_await WaitForSeconds{1.1f};

        for (int parity : {0, 1}) {
            // Spikes of the other parity are sent to 0 in the same call, which leaves gaps to
            // stand in: spikes 0, 2 and 4 rise first, then 1 and 3.
            ForSpikes(jites1, attacking,
                      [&](int i, DidodezaJiteAttack& j) { j.SetHeight(i % 2 == parity ? 0.8f : 0.f, 0.1f, 0); });
            PlayAttack();
            Shake(0.05f, 0.6f);
            co_await WaitForSeconds{0.5f};
            ForSpikes(jites1, attacking, [&](int, DidodezaJiteAttack& j) { j.SetHeight(0, 0.1f, 0); });
            co_await WaitForSeconds{0.5f};
            if (parity == 0) {
                co_await WaitForSeconds{0.1f};
            } else {
                ForSpikes(jites1, attacking, [&](int, DidodezaJiteAttack& j) { j.SetHeight(0, 0.1f, 0); });
                co_await WaitForSeconds{0.2f};
            }
        }
    }
}

Routine Level3g::BossBattle1StopCo() {
    StopCoroutine("BossBattle1Co");
    TracePhase(1, "stopped");
    co_await NextFrame{};
    for (auto& j : jites1)
        if (j) j->SetHeight(0, 0.4f, 0);
    // The wait is longer than the 0.4 s of sinking, so the spikes are down before they are
    // switched off.
    co_await WaitForSeconds{0.5f};
    for (auto& j : jites1)
        if (j) j->gameObject()->SetActive(false);
}

// --- phase 2: volleys of falling projectiles -------------------------------------------------

Routine Level3g::BossBattle2Co() {
    TracePhase(2, "started");
    if (didodeza) didodeza->state(Didodeza::State::Attacking);
    SetMinions(1);
    const ProjectilePatterns projectilePatterns = kProjectilePatterns;
    const int len = kProjectileRows;
    int i = 0;
    while (true) {
        if (i >= len) i = 0;
        GameObject* volley[kColumns] = {};
        for (int k = 0; k < kColumns; ++k)
            if (didodezaProjectilePrefab)
                volley[k] = ObjectPool::Spawn(didodezaProjectilePrefab, containerProjectiles.get(),
                                              Vector3{ProjectileX(k), kProjectileHeight, 0});
        if (SoundManager* sound = SoundManager::Instance()) sound->Play(sfxDidodezaProjectile);
        for (int k = 0; k < kColumns; ++k) {
            GameObject* p = volley[k];
            if (!p) continue;
            const int e = projectilePatterns[i][k];
            // A column with -1 gets no tween and hangs at its spawn height until Reset or the end
            // of phase 3 takes it back. The tween reports its landing by message name, so
            // "DestroyProjectile" must stay the name bound in DeclareMessages.
            if (e >= 0)
                NamedTween::MoveTo(p, {{"y", kProjectileLanding},
                                       {"time", 1.5f},
                                       {"delay", static_cast<float>(e) * 0.15f},
                                       {"easetype", std::string("linear")},
                                       {"oncomplete", std::string("DestroyProjectile")},
                                       {"oncompletetarget", static_cast<Object*>(gameObject())},
                                       {"oncompleteparams", static_cast<Object*>(p)}});
            // Both falling and hanging projectiles are listed, and a landed one is not removed
            // from the list.
            allProjectiles.push_back(p);
        }
        Trace::Event("projectiles")
            .Str("state", "volley")
            .Int("row", i)
            .Int("live", didodezaProjectilePrefab ? ObjectPool::CountSpawned(didodezaProjectilePrefab) : 0);
        co_await WaitForSeconds{2};
        ++i;
    }
}

void Level3g::DestroyProjectile(GameObject* projectile) {
    if (projectile) ObjectPool::Recycle(projectile);
}

Routine Level3g::BossBattle2StopCo() {
    // Only new volleys end here; projectiles already on their way still fall and recycle
    // themselves. The co_return below is what makes this function a coroutine, as it has nothing
    // to wait for.
    StopCoroutine("BossBattle2Co");
    TracePhase(2, "stopped");
    co_return;
}

// --- phase 3: patterns of rising spikes ------------------------------------------------------

Routine Level3g::BossBattle3Co() {
    TracePhase(3, "started");
    if (didodeza) {
        didodeza->state(Didodeza::State::Idle);
        didodeza->talkState(Didodeza::TalkState::Talking);
    }
    SetMinions(1);
    for (auto& j : jites3)
        if (j) j->gameObject()->SetActive(true);
    co_await WaitForSeconds{0.5f};
    // the table has a column per spike: more spikes than columns never rise
    const int attacking = AttackingJites3(static_cast<int>(jites3.size()));
    while (true) {
        const JitePatterns jitePatterns = kJitePatterns;
        const float jiteDuration = 0.4f;
        const int len = kJiteRows;
        for (int i = 0; i < len; ++i) {
            PlayAttack();
            Shake(0.05f, 0.5f);
            ForSpikes(jites3, attacking, [&](int j, DidodezaJiteAttack& s) {
                // A table entry of 1 becomes a height of 1.8 and a 0 keeps the spike down. The
                // limit on attacking keeps j inside the 12 columns.
                s.SetHeight(static_cast<float>(jitePatterns[i][j]) * 1.8f, jiteDuration, 0);
            });
            co_await WaitForSeconds{0.4f};
            ForSpikes(jites3, attacking, [&](int, DidodezaJiteAttack& s) { s.SetHeight(0, 0.3f, 0); });
            co_await WaitForSeconds{1};
        }
    }
}

Routine Level3g::BossBattle3StopCo() {
    StopCoroutine("BossBattle3Co");
    TracePhase(3, "stopped");
    SetMinions(0);
    // Cleared before the bar is hidden, so that Update no longer writes the boy's progress to it.
    isBossBattle = false;
    co_await WaitForFixedUpdate{};
    if (HealthBarBoss* bar = Bar()) bar->Hide(true);
    for (auto& j : jites3)
        if (j) j->SetHeight(0, 0.4f, 0);
    co_await WaitForSeconds{0.5f};
    for (auto& j : jites3)
        if (j) j->gameObject()->SetActive(false);
    // The battle is over: the projectiles that never fell go back to the pool now rather than
    // hang over the arena until a respawn that will not come.
    for (auto& p : allProjectiles)
        if (p) {
            NamedTween::Stop(p.get());
            ObjectPool::Recycle(p.get());
        }
    allProjectiles = {};
    if (didodezaProjectilePrefab)
        Trace::Event("projectiles")
            .Str("state", "battle_end")
            .Int("live", ObjectPool::CountSpawned(didodezaProjectilePrefab));
}

// --- the ending ------------------------------------------------------------------------------

void Level3g::SensorEndDidodezaTouched() {
    // The stop runs alongside the celebration, so the spikes sink and the projectiles are
    // collected while the boy already cheers.
    BossBattle3Stop();
    if (camera) camera->FollowsPlayer = true;
    StartCoroutine(VovivCelebrationCo());
}

Routine Level3g::VovivCelebrationCo() {
    if (camera) {
        camera->fixedLookAhead = Vector3{0.1f, 0, 0};
        camera->StartCinematicMode(1);
    }
    Music(bgmBossAudio, 0.5f, 2, 2);
    Trace::Event("celebration").Str("level", "level3g");
    // The closing talk hangs on this callback: VovivCelebrate_Complete starts it when the
    // celebration reports its end.
    if (player) player->DoCelebration([this] { VovivCelebrate_Complete(); });
    co_return;
}

void Level3g::VovivCelebrate_Complete() { StartCoroutine("ShowDidodezaEndCo", ShowDidodezaEndCo()); }

Routine Level3g::ShowDidodezaEndCo() {
    // A speed run skips the talk but still needs its results: the cinematic mode begun by the
    // celebration ends, and the camera gets the last bounds and the default music.
    if (Globals::isSpeedRunMode()) {
        if (camera) camera->StopCinematicMode(true);
        if (levelManager) levelManager->ChangeLevelBounds(levelBound4.get(), kZoomBattle, 1);
        Music(bgmDefault, 1, 4, 4);
        co_return;
    }
    if (QAVGameManager* gm = Game()) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    if (didodeza) didodeza->state(Didodeza::State::Idle);
    if (camera) camera->fixedLookAhead = Vector3{};
    if (player) player->FaceLeft();
    // The view widens for the giant's last words, and the boy is freed before the bounds change to
    // levelBound4 at battle zoom.
    if (levelManager) levelManager->ChangeLevelBounds(levelBound3.get(), kZoomReveal, 0.5f);
    co_await WaitForSeconds{0.5f};
    co_await WaitForSeconds{1};
    if (didodeza) didodeza->talkState(Didodeza::TalkState::Idle);
    co_await PlayCutSceneCo(cutSceneDidoDezaEnd);
    if (didodeza) didodeza->talkState(Didodeza::TalkState::Idle);
    if (camera) camera->StopCinematicMode(true);
    if (QAVGameManager* gm = Game()) gm->UnFreezeCharacter();
    if (levelManager) levelManager->ChangeLevelBounds(levelBound4.get(), kZoomBattle, 1);
    Music(bgmDefault, 1, 4, 4);
}
