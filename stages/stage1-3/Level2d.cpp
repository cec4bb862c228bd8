/*
 * Runs a level of three parts: a row of timed platforms, a mummy whose scene opens a secret gate,
 * and a fight in which two snakes take turns spitting at a floor of bridges. Sensors start
 * coroutines that hand over to one another, the fight going from intro to waves to ending. The
 * waves read column tables, drop pooled projectiles and switch bridges off, so the floor shrinks
 * as the fight goes on. Awake must run first, since it records the floor height and fills the
 * pools. Reset then rebuilds the encounter from any point of it.
 */
#include "stages/stage1-3/Level2d.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "edition/EventCenter.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/RythmicPlatform.hpp"
#include "stages/stage1-3/SecretDoorEffects.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"

REGISTER_COMPONENT(Level2d);

// One row per wave, each value a bridge index, with -1 as padding. Wave 0 drops fires on columns
// 1, 2, 4, 6, 7, 10 and 12. A column whose bridge is already gone is skipped: column 4 in the last
// row was bombed in wave 1, so just column 5 burns there.
const Level2d::Pattern Level2d::kFirePattern = {{{1, 2, 4, 6, 7, 10, 12, -1},
                                                 {0, 1, 3, 5, 7, 9, 13, -1},
                                                 {-1, 3, -1, 5, -1, -1, -1, -1},
                                                 {4, 5, -1, -1, -1, -1, -1, -1}}};
// Thins out the first three waves: four column fires instead of seven, then six instead of seven,
// then one instead of two. The last row is unchanged.
const Level2d::Pattern Level2d::kFirePatternGoldfish = {{{1, -1, 4, -1, 7, 10, -1, -1},
                                                         {0, 1, 3, 5, 7, -1, 13, -1},
                                                         {-1, 3, -1, -1, -1, -1, -1, -1},
                                                         {4, 5, -1, -1, -1, -1, -1, -1}}};
// Bombed bridges stay gone for the rest of the fight. The rows cover columns 0 to 13 once each
// except 5, so with 14 bridges the floor left after each wave has 10, 5, 2 and finally 1 bridge.
// Changing a row must leave the player somewhere to stand, also during the next wave's fires.
const Level2d::Pattern Level2d::kBombPattern = {{{2, 6, 8, 11, -1, -1, -1, -1},
                                                 {4, 7, 10, 12, 13, -1, -1, -1},
                                                 {0, 1, 9, -1, -1, -1, -1, -1},
                                                 {3, -1, -1, -1, -1, -1, -1, -1}}};
// Waiting place for pooled projectiles. They are moved here instead of being deactivated, so a
// volley just has to reposition them.
const Vector3 Level2d::kParked{-100, -100, 0};

namespace {
// The edge fires land on the arena's ledges, whatever the wave.
const Vector3 kEdgeFires[] = {{-2.5f, 13, 0}, {21.5f, 13, 0}, {-4, 13, 0}, {23, 13, 0}};
}  // namespace

// Lists the scene references, clips and the first-time flag. Runtime state such as the pools, the
// current volley, the spawned snakes and the wave number is left out, because Awake, Reset and the
// fight build it.
void Level2d::Fields(Archive& a) {
    Level::Fields(a);
    a("firePrefab", firePrefab)("bombPrefab", bombPrefab)("fireHitPrefab", fireHitPrefab)("bombHitPrefab", bombHitPrefab)(
        "fireLaunchPrefab", fireLaunchPrefab)("bombLaunchPrefab", bombLaunchPrefab)(
        "bridgeDarkHitPrefab", bridgeDarkHitPrefab)("bridgeLightHitPrefab", bridgeLightHitPrefab)(
        "snake1Prefab", snake1Prefab)("snake2Prefab", snake2Prefab)("levelBound1", levelBound1)(
        "levelBound2", levelBound2)("snakeDoor", snakeDoor)("virirovovContainer", virirovovContainer)(
        "ekanskunsContainer", ekanskunsContainer)("bossTitle", bossTitle)("ambiencePyramid", ambiencePyramid)(
        "bgmBossSnakePre", bgmBossSnakePre)("bgmBossSnake", bgmBossSnake)("sfxEarthquake", sfxEarthquake)(
        "sfxTunnelOpen", sfxTunnelOpen)("sfxRhytmicPlatform", sfxRhytmicPlatform)("sfxGate", sfxGate)(
        "voVirirovov", voVirirovov)("voEkanskuns", voEkanskuns)("voVirirovovAfterShoot", voVirirovovAfterShoot)(
        "voEkanskunsAfterShoot", voEkanskunsAfterShoot)("sfxVirirovovShoot", sfxVirirovovShoot)(
        "sfxEkanskunsShoot", sfxEkanskunsShoot)("secretGate", secretGate)("platforms", platforms)(
        "bridges", bridges)("gateLeft", gateLeft)("gateRight", gateRight)(
        "projectilesContainer", projectilesContainer)("isBossFirstTime", isBossFirstTime)(
        "audioBridges", audioBridges)("cutSceneOldMan", cutSceneOldMan)("secretDoorEffects", secretDoorEffects)(
        "oldManMummy", oldManMummy)("oldManMummyAnimator", oldManMummyAnimator);
}

void Level2d::Awake() {
    Level::Awake();
    if (!bridges.empty() && bridges[0]) {
        // The first bridge's height stands for the whole floor: Reset, the intro and the
        // projectiles' landing heights all derive from it. It has to be read before Reset lowers
        // the bridges.
        _initialBridgePositionY = bridges[0]->transform().position().y;
    } else {
        Debug::LogError(Describe() + ": no first bridge, the floor height stays 0");
    }
    // These checks report a mismatch and carry on; Bridge and the platform coroutine do their own
    // range checks later.
    if (bridges.size() < static_cast<size_t>(NUM_GRID))
        Debug::LogError(Describe() + ": " + std::to_string(bridges.size()) + " bridges for " +
                        std::to_string(NUM_GRID) + " columns");
    if (platforms.size() > static_cast<size_t>(kPlatformRow))
        Debug::LogError(Describe() + ": " + std::to_string(platforms.size()) + " platforms, the row times " +
                        std::to_string(kPlatformRow));
    Transform* parent = projectilesContainer.get();
    for (int i = 0; i < kPoolSize; ++i) {
        for (auto [prefab, pool] : {std::pair{&firePrefab, &firesPool}, std::pair{&bombPrefab, &bombsPool}}) {
            // A prefab that is not set leaves its pool empty, and Volley then logs each projectile
            // it cannot supply.
            if (!*prefab) continue;
            GameObject* go = parent ? ObjectPool::Spawn(*prefab, parent, kParked) : ObjectPool::Spawn(*prefab, kParked);
            if (!go) continue;
            // Sets the position explicitly so copies spawned under the container and copies
            // spawned without a parent end up at the same place.
            go->transform().SetPosition(kParked);
            pool->push_back(go);
        }
    }
}

void Level2d::Start() {
    Level::Start();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(ambiencePyramid, 1, 2, 2);
    // Paired with the removal in OnDestroy; a listener left behind would call into a destroyed
    // level.
    EventCenter::AddListener(EventTypes::LevelRes, CallBack(this, &Level2d::Resvoid));
}

void Level2d::OnDestroy() {
    Level::OnDestroy();
    // the bus raises on a removal from an empty chain
    if (const auto* chain = EventCenter::Chain(EventTypes::LevelRes);
        chain && std::find(chain->begin(), chain->end(), CallBack(this, &Level2d::Resvoid)) != chain->end())
        EventCenter::RemoveListener(EventTypes::LevelRes, CallBack(this, &Level2d::Resvoid));
}

void Level2d::Resvoid() {
    if (!camera) return;
    // Pins the zoom: with minimum and maximum equal and no zoom speed, there is no range left for
    // it to drift in.
    camera->SetCameraZoom(kZoomArena);
    camera->ZoomSpeed = 0;
    camera->MinimumZoom = kZoomArena;
    camera->MaximumZoom = kZoomArena;
}

// Puts the encounter back to its state before the first sensor. The actors and the camera are
// restored, coroutines are stopped, then platforms, projectiles and bridges are placed, and last
// the checkpoint decides which bounds and music apply. It has to cope with being called halfway
// through a wave, when tweens are running and some bridges are off.
void Level2d::Reset() {
    Level::Reset();
    if (QAVGUIManager* gui = QAVGUIManager::Instance(); gui && gui->GUI && gui->GUI->healthBar)
        gui->GUI->healthBar->Hide(false);

    if (virirovov) ObjectPool::Recycle(virirovov->gameObject());
    if (ekanskuns) ObjectPool::Recycle(ekanskuns->gameObject());
    // Cleared before spawning, so a missing prefab or container leaves a null reference and not
    // one to a recycled snake. The rest of the fight checks for null.
    virirovov = nullptr;
    ekanskuns = nullptr;
    if (snake1Prefab && virirovovContainer)
        if (GameObject* go = ObjectPool::Spawn(snake1Prefab, &virirovovContainer->transform(), Vector3{}))
            virirovov = go->GetComponent<Animator>();
    if (snake2Prefab && ekanskunsContainer)
        if (GameObject* go = ObjectPool::Spawn(snake2Prefab, &ekanskunsContainer->transform(), Vector3{})) {
            ekanskuns = go->GetComponent<Animator>();
            Vector3 s = go->transform().localScale;
            // Mirrors the second snake to face the other way. Taking the absolute value first
            // makes this repeatable: a scale of 1 becomes -1, and a pooled copy that still has -1
            // stays at -1 instead of flipping back.
            s.x = -std::fabs(s.x);
            go->transform().localScale = s;
        }

    if (snakeDoor) {
        snakeDoor->gameObject()->SetActive(false);
        snakeDoor->gameObject()->SetActive(true);
    }
    if (audioSourceBridges) audioSourceBridges->Stop();
    if (player) player->FaceLeft();
    // Arms the boss sensor again, as SensorStartBossTouched ignores touches while this is set.
    isStarted = false;
    currentWave_ = -1;

    if (camera) {
        camera->StopShake();
        camera->ZoomSpeed = 0;
        camera->MinimumZoom = kZoomRow;
        camera->MaximumZoom = kZoomRow;
    }
    // Comes before the platforms and bridges are placed, so a platform row or wave still in
    // progress cannot resume later and undo the layout set below.
    StopAllCoroutines();

    // Narrative mode shows the whole row at once and it stays, because the platform coroutine
    // returns early in that mode. Otherwise just the first platform is visible, as the place to
    // start from.
    if (Globals::isNarrativeModeRun()) {
        for (auto& p : platforms)
            if (p) p->Show();
    } else {
        for (size_t i = 1; i < platforms.size(); ++i)
            if (platforms[i]) platforms[i]->Hide();
        if (!platforms.empty() && platforms[0]) platforms[0]->Show();
    }

    if (gateLeft) gateLeft->gameObject()->SetActive(false);
    if (gateRight) gateRight->gameObject()->SetActive(false);

    // These lists hold the latest volley. Parking its projectiles also stops their tweens, so none
    // of them lands and explodes after the reset.
    for (auto* list : {&fires, &bombs}) {
        for (auto& p : *list)
            if (p) HideProjectile(p.get());
        list->clear();
    }
    for (auto& b : bridges) {
        if (!b) continue;
        // The tween goes first; one still running would pull the bridge away from the position set
        // below.
        NamedTween::Stop(b.get());
        // Brings back bridges that bombs switched off.
        b->SetActive(true);
        const Vector3 p = b->transform().position();
        // Bridges wait kBridgeDrop below the floor height until the intro raises them or
        // Boss_PreGame_EndCo snaps them up.
        b->transform().SetPosition(Vector3{p.x, _initialBridgePositionY - kBridgeDrop, p.z});
    }
    // A hit that already went back to the pool on its own is not handed out again here.
    for (auto& h : hits)
        if (h && ObjectPool::IsSpawned(h.get())) {
            h->SetActive(true);
            ObjectPool::Recycle(h.get());
        }
    hits.clear();
    // The launcher needs the same test as the hits, since a Volley may have recycled it or it may
    // have returned to the pool by itself.
    if (launcher && ObjectPool::IsSpawned(launcher.get())) ObjectPool::Recycle(launcher.get());
    launcher = nullptr;

    if (oldManMummyAnimator) oldManMummyAnimator->SetBool("isOpen", true);
    if (secretDoorEffects) secretDoorEffects->Reset();
    // The fight turns the idle timeout off, and a death during the fight never reaches the ending
    // that turns it on again.
    if (player) player->isIdleTimeoutEnabled(true);

    // A respawn may lie past the sensors that set bounds and music, so their handlers are called
    // directly. Without a level manager the value is -1 and nothing is applied.
    switch (levelManager ? levelManager->currentCheckPointIndex() : -1) {
        case 0:
            if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(ambiencePyramid, 1, 2, 2);
            break;
        case 1: SensorChangeLevelBound1Touched(); break;
        case 2: SensorChangeLevelBound2Touched(); break;
        default: break;
    }
    if (bossTitle) bossTitle->SetActive(false);
}

void Level2d::Update() {
    Level::Update();
    if (!player || !oldManMummy) return;
    Transform& t = oldManMummy->transform();
    const float px = player->transform().position().x;
    const float mx = t.position().x;
    const Vector3 s = t.localScale;
    // Turns the mummy towards the boy: with the mummy at x 3 and the boy at x 5, a positive scale
    // becomes negative. The sign test means the scale is written just when the side changes, and
    // equal positions count as the left side.
    if (px > mx && s.x > 0)
        t.localScale = Vector3{-0.8f, 0.8f, 0};
    else if (px <= mx && s.x < 0)
        t.localScale = Vector3{0.8f, 0.8f, 0};
}

void Level2d::KillPlayer() {
    Level::KillPlayer();
    // Ends the waves at the moment of death instead of at the reset that follows, so no further
    // volley or bridge loss happens in between.
    StopAllCoroutines();
}

// Packs strength and length in seconds into the x and y that the camera expects.
void Level2d::Shake(float intensity, float duration) {
    if (camera) camera->Shake(Vector3{intensity, duration, 1});
}


// --- sensors ---------------------------------------------------------------------------------

void Level2d::SensorStartPlatformTouched() { StartCoroutine(DoRhytmicPlatformsGameCo()); }

// Also called from Reset for checkpoint 1. It keeps the zoom the camera has at that moment, unlike
// the second bound, which asks for the arena zoom.
void Level2d::SensorChangeLevelBound1Touched() {
    if (levelManager && camera) levelManager->ChangeLevelBounds(levelBound1.get(), camera->cameraZoom(), 0.3f);
}

void Level2d::SensorChangeLevelBound2Touched() {
    if (levelManager) levelManager->ChangeLevelBounds(levelBound2.get(), kZoomArena, 0.5f);
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(ambiencePyramid, 1, 2, 2);
}

void Level2d::SensorBGMSnakeStarted() {
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmBossSnakePre, 0.5f, 3, 2);
}

void Level2d::SensorCutSceneOldManTriggered() { StartCoroutine(CutSceneOldManCo()); }

// --- the platform row ------------------------------------------------------------------------

std::array<float, Level2d::kPlatformRow> Level2d::HideDurations(bool goldfish) {
    std::array<float, kPlatformRow> d{};
    // The visible time shrinks by 0.1 second per platform, from 2.0 at index 0 to 1.5 at index 5,
    // and stays at 1.5 from there on. Goldfish mode keeps 2 seconds throughout.
    for (int i = 0; i < kPlatformRow; ++i) d[i] = goldfish ? 2.0f : std::max(1.5f, 2.0f - 0.1f * static_cast<float>(i));
    return d;
}

void Level2d::HidePlatform(RythmicPlatform* platform, float delay) { StartCoroutine(HidePlatformCo(platform, delay)); }

// Takes the Ref by value so the coroutine holds its own handle during the wait; the check
// afterwards covers a platform that went away meanwhile.
Routine Level2d::HidePlatformCo(Ref<RythmicPlatform> platform, float delay) {
    co_await WaitForSeconds{delay};
    if (platform) platform->Hide();
}

// Shows platform i once 2 * i seconds have passed and hands its hiding to a separate coroutine. In
// the normal mode platform 3 appears at 6 seconds and hides 1.7 seconds later, at 7.7, leaving a
// gap of 0.3 before platform 4. In goldfish mode each one hides about when the next appears.
Routine Level2d::DoRhytmicPlatformsGameCo() {
    const std::array<float, kPlatformRow> hide = HideDurations(Globals::isGoldfishModeRun());
    std::array<bool, kPlatformRow> shown{};
    float elapsed = 0;
    PlayLevelSFX(sfxRhytmicPlatform, 0);
    Shake(0.02f, 0.4f);
    // The opening sound and shake still play in narrative mode; the platforms were all shown by
    // Reset and must not be hidden.
    if (Globals::isNarrativeModeRun()) co_return;
    if (platforms.size() > static_cast<size_t>(kPlatformRow))
        Debug::LogError(Describe() + ": platforms past index " + std::to_string(kPlatformRow - 1) + " are left out");
    // The two arrays have kPlatformRow entries, so a longer platform list would index past their
    // end.
    const size_t count = std::min(platforms.size(), static_cast<size_t>(kPlatformRow));
    while (true) {
        elapsed += Time::deltaTime();
        bool all = true;
        // Checks the whole row each frame, so a long frame that passes several start times shows
        // all the platforms due instead of losing some.
        for (size_t i = 0; i < count; ++i) {
            if (shown[i]) continue;
            if (elapsed >= 2.0f * static_cast<float>(i)) {
                shown[i] = true;
                if (platforms[i]) {
                    platforms[i]->Show();
                    HidePlatform(platforms[i].get(), hide[i]);
                }
                // The first platform's sound and shake already played before the loop.
                if (i != 0) {
                    PlayLevelSFX(sfxRhytmicPlatform, 0);
                    Shake(0.02f, 0.4f);
                }
            } else {
                all = false;
            }
        }
        // With no platforms the flag stays true and the coroutine ends on its first pass.
        if (all) co_return;
        co_await NextFrame{};
    }
}

// --- the mummy and the secret gate -----------------------------------------------------------

Routine Level2d::CutSceneOldManCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (gm) gm->FreezeCharacter();
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    if (camera) {
        camera->fixedLookAhead = Vector3{-6, 0, 0};
        camera->StartCinematicMode(1);
    }
    if (cutSceneOldMan) {
        QAVCutSceneManager::Instance()->PlayCutScene(cutSceneOldMan.get());
        while (cutSceneOldMan && !cutSceneOldMan->isCompleted) co_await NextFrame{};
    }
    QAVCutSceneManager::Instance()->StopCutScene();
    // The boy stays frozen and the camera stays cinematic across this handover; SecretGateCo
    // releases both.
    StartCoroutine(SecretGateCo());
}

Routine Level2d::SecretGateCo() {
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    // Repeats the freeze and cinematic mode, so the sequence does not depend on the mummy scene
    // having set them.
    if (gm) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    // The shake lasts as long as the whole sequence: 1.4 seconds before the gate opens plus 2
    // after it.
    Shake(0.05f, 3.4f);
    if (secretDoorEffects) secretDoorEffects->StartShow();
    PlayLevelSFX(sfxTunnelOpen, 0);
    co_await WaitForSeconds{1.4f};
    SetGate(secretGate.get(), true, "secretGate");
    co_await WaitForSeconds{2};
    if (secretDoorEffects) secretDoorEffects->StopShow();
    if (camera) camera->StopCinematicMode(true);
    if (gm) gm->UnFreezeCharacter();
    if (camera) camera->fixedLookAhead = Vector3{};
}

void Level2d::SetGate(Animator* gate, bool open, const char* name) {
    if (!gate) return;
    gate->SetBool("isOpen", open);
    Trace::Event("gate").Str("name", name).Bool("open", open);
}

// --- the twin snakes -------------------------------------------------------------------------

GameObject* Level2d::Bridge(int column, const char* use) const {
    // Negative columns are the padding of the pattern tables, so they are dropped without a log
    // entry, while an index past the end is reported. The result may also be null for an empty
    // slot in the list, so callers have to check it.
    if (column < 0) return nullptr;
    if (column >= static_cast<int>(bridges.size())) {
        Debug::LogError(Describe() + ": " + use + " names column " + std::to_string(column) + " of " +
                        std::to_string(bridges.size()) + " bridges; ignored");
        return nullptr;
    }
    return bridges[column].get();
}

GameObject* Level2d::SpawnEffect(const Template& t, Vector3 position) {
    if (!t) return nullptr;
    Transform* parent = projectilesContainer.get();
    GameObject* go = parent ? ObjectPool::Spawn(t, parent, Vector3{}) : ObjectPool::Spawn(t, position);
    if (!go) return nullptr;
    // Under a parent the effect was spawned with a zero vector, so the wanted position is applied
    // here for both branches.
    go->transform().SetPosition(position);
    return go;
}

Transform* Level2d::ShotOrigin(Animator* snake) const {
    if (!snake) return nullptr;
    // Shots leave from the child named "projectile"; a snake without one shoots from its own
    // origin.
    Transform* origin = snake->transform().Find("projectile");
    return origin ? origin : &snake->transform();
}

void Level2d::SensorStartBossTouched() {
    // The sensor can be touched again during the fight; the flag stays set until Reset, so a
    // second fight cannot start on top of the first.
    if (isStarted) return;
    // Control is taken here and returned in Boss_PreGame_EndCo, which both branches below lead to.
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->FreezeCharacter();
    if (camera) camera->StartCinematicMode(1);
    for (Animator* s : {virirovov.get(), ekanskuns.get()})
        if (s) {
            s->gameObject()->SetActive(true);
            s->SetBool("backToIdle", false);
        }
    isStarted = true;
    if (isBossFirstTime)
        StartCoroutine("Boss_PreGameCo", Boss_PreGameCo());
    else
        StartCoroutine("Boss_PreGame_EndCo", Boss_PreGame_EndCo());
}

// Long intro for the first attempt: zoom, quake, gates, rising bridges and boss music, then the
// part shared with later attempts.
Routine Level2d::Boss_PreGameCo() {
    if (camera) {
        camera->ZoomSpeed = 0.2f;
        camera->MinimumZoom = kZoomFight;
        camera->MaximumZoom = kZoomFight;
    }
    co_await WaitForSeconds{1.2f};
    Monologue(CharacterDialogue::MARK_EXCLAMATION, 2);
    PlayLevelSFX(sfxEarthquake, 0);
    Shake(0.08f, 2.8f);
    if (gateLeft) gateLeft->gameObject()->SetActive(true);
    if (gateRight) gateRight->gameObject()->SetActive(true);
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->Play(sfxGate);
    co_await WaitForSeconds{0.8f};
    // Keeps the audio source so that Reset can silence the bridges if the attempt ends early.
    if (sound) audioSourceBridges = sound->Play(audioBridges, false, 0.6f);
    const int n = static_cast<int>(bridges.size());
    // The delay falls with the index, so the last bridge rises first. With 14 bridges, bridge 13
    // starts after 0.075 seconds and bridge 0 after 1.05, finishing at 1.65, within the 2-second
    // wait below.
    for (int i = 0; i < n; ++i)
        if (bridges[i])
            NamedTween::MoveTo(bridges[i].get(), {{"y", _initialBridgePositionY},
                                                  {"time", 0.6f},
                                                  {"delay", static_cast<float>(n - i) * 0.075f},
                                                  {"easetype", std::string("easeInQuad")}});
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgmBossSnake, 1, 2, 2);
    co_await WaitForSeconds{2};
    StopLevelSFX();
    StartCoroutine("Boss_PreGame_EndCo", Boss_PreGame_EndCo());
}

// Second half of the intro and the whole of it on a retry. Gates and bridges are therefore set
// here again: after the long intro they are already in place, after a plain reset they are not.
Routine Level2d::Boss_PreGame_EndCo() {
    if (camera) camera->SetCameraZoom(kZoomFight);
    if (gateLeft) gateLeft->gameObject()->SetActive(true);
    if (gateRight) gateRight->gameObject()->SetActive(true);
    for (auto& b : bridges) {
        if (!b) continue;
        const Vector3 p = b->transform().position();
        // Reset places bridges at exactly this height, so the comparison has to include equality
        // for a retry to lift them to the floor.
        if (p.y >= _initialBridgePositionY - kBridgeDrop) {
            NamedTween::Stop(b.get());
            b->transform().SetPosition(Vector3{p.x, _initialBridgePositionY, 0});
        }
    }
    if (snakeDoor) snakeDoor->SetBool("isOpen", true);
    co_await WaitForSeconds{0.4f};
    SoundManager* sound = SoundManager::Instance();
    if (virirovov) virirovov->SetBool("isIn", true);
    if (sound) sound->Play(voVirirovov);
    co_await WaitForSeconds{1.2f};
    if (ekanskuns) ekanskuns->SetBool("isIn", true);
    if (sound) sound->Play(voEkanskuns);
    co_await WaitForSeconds{0.6f};
    // The title stays up for 3 seconds, 0.75 before the jolt and 2.25 after it. The flag is
    // cleared once the title has gone, so an attempt cut short earlier gets the long intro again.
    if (isBossFirstTime) {
        if (bossTitle) bossTitle->SetActive(true);
        co_await WaitForSeconds{0.75f};
        Shake(0.1f, 0.4f);
        co_await WaitForSeconds{0.25f};
        co_await WaitForSeconds{2};
        if (bossTitle) bossTitle->SetActive(false);
        isBossFirstTime = false;
    }
    Monologue("level2d", 2);
    if (QAVGUIManager* gui = QAVGUIManager::Instance(); gui && gui->GUI && gui->GUI->healthBar) {
        HealthBarBoss* bar = gui->GUI->healthBar.get();
        bar->Show(HealthBarBoss::Kind::VirirovovEkanskuns, true);
        // Each bar is emptied without animation and then filled with it, so the player sees it
        // charge up. The first value belongs to virirovov and the second to ekanskuns, as the
        // waves use them.
        bar->SetValue(0, false);
        bar->SetValue(1, true);
        bar->SetValue2(0, false);
        bar->SetValue2(1, true);
    }
    if (camera) camera->StopCinematicMode(true);
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) gm->UnFreezeCharacter();
    isBossFirstTime = false;
    DoSnakeGame();
}

void Level2d::DoSnakeGame() {
    // Waiting for the next volley is normal play here, so idling must not time out; the ending and
    // Reset turn this back on.
    if (player) player->isIdleTimeoutEnabled(false);
    StartCoroutine(DoSnakeGameCo());
}

// Shows the shot leaving the snake's mouth upwards. It is just an effect: the projectiles that
// come down are separate objects placed by Volley, which also recycles this one.
void Level2d::Launch(const Template& launchPrefab, Animator* snake) {
    Transform* origin = ShotOrigin(snake);
    launcher = origin ? SpawnEffect(launchPrefab, origin->position()) : nullptr;
    if (!launcher) return;
    const Vector3 own = launcher->transform().localScale;
    // Grows the effect from 0.4 to its own size in x and y, keeping its z scale.
    NamedTween::ScaleFrom(launcher.get(), {{"scale", Vector3{0.4f, 0.4f, own.z}},
                                           {"time", 0.1f},
                                           {"easetype", std::string("linear")}});
    NamedTween::MoveTo(launcher.get(), {{"y", 24.91f}, {"time", 0.3f}, {"easetype", std::string("linear")}});
}

// Drops one wave's projectiles. It picks the columns whose bridges still stand, takes one pooled
// object for each, adds the four edge fires when asked, and then starts the fall of them all. A
// landing calls the named method on this level's object with the projectile as its argument, so
// the callback string has to match a bound message.
void Level2d::Volley(const Pattern& pattern, int wave, std::vector<Ref<GameObject>>& pool,
                     std::vector<Ref<GameObject>>& volley, bool edgeFires, float landingY, const char* callback) {
    if (launcher && ObjectPool::IsSpawned(launcher.get())) ObjectPool::Recycle(launcher.get());
    launcher = nullptr;
    volley.clear();
    size_t n = 0;
    // Hands out pool entries from index 0 in each volley, which relies on the previous volley
    // having landed. The largest fire wave needs 11 entries, seven columns and four edges. The
    // index moves on past an empty entry too, so one gap costs a single projectile and not the
    // rest.
    auto take = [&](Vector3 at) {
        if (n >= pool.size() || !pool[n]) {
            Debug::LogError(Describe() + ": the projectile pool has no entry " + std::to_string(n));
            ++n;
            return;
        }
        GameObject* p = pool[n++].get();
        // A leftover tween would fight the new position and could fire its landing callback for
        // the wrong volley.
        NamedTween::Stop(p);
        p->transform().SetPosition(at);
        volley.push_back(p);
    };
    for (int c : pattern[wave]) {
        GameObject* bridge = Bridge(c, edgeFires ? "a fire" : "a bomb");
        // Nothing falls on a bridge that an earlier bomb removed.
        if (!bridge || !bridge->activeSelf()) continue;
        // The starting height varies by up to 0.3 and the fall time below by up to 0.05 seconds,
        // so the projectiles do not land in one flat line.
        take(Vector3{bridge->transform().position().x, kProjectileHeight + Random::Range(-0.3f, 0.3f), 0});
    }
    if (edgeFires)
        for (const Vector3& at : kEdgeFires) take(at);
    for (auto& p : volley)
        NamedTween::MoveTo(p.get(), {{"y", landingY},
                                     {"time", kFallTime + Random::Range(-0.05f, 0.05f)},
                                     {"easetype", std::string("linear")},
                                     {"oncomplete", std::string(callback)},
                                     {"oncompletetarget", static_cast<Object*>(gameObject())},
                                     {"oncompleteparams", static_cast<Object*>(p.get())}});
}

// Plays the waves, each a fire half by virirovov and a bomb half by ekanskuns. A half adds up to
// 3.36 seconds of waits, so a wave takes 6.72, with one more second between waves. Fires leave the
// floor as it is; the bomb half removes bridges, which decides where the next wave's fires can
// fall.
Routine Level2d::DoSnakeGameCo() {
    const Pattern& firePattern = Globals::isGoldfishModeRun() ? kFirePatternGoldfish : kFirePattern;
    const Pattern& bombPattern = kBombPattern;
    HealthBarBoss* bar = nullptr;
    if (QAVGUIManager* gui = QAVGUIManager::Instance(); gui && gui->GUI) bar = gui->GUI->healthBar.get();
    co_await WaitForSeconds{1};
    for (int k = 0; k < kWaves; ++k) {
        currentWave_ = k;
        // Health is tied to the wave number and not to hits: with four waves each bar goes to
        // 0.75, 0.5, 0.25 and then 0.
        const float left = static_cast<float>(kWaves - k - 1) * 0.25f;
        if (virirovov) virirovov->SetBool("doSpit", true);
        PlayLevelSFX(sfxVirirovovShoot, 0);
        co_await WaitForSeconds{1.1f};
        if (virirovov) virirovov->SetBool("doSpit", false);
        if (bar) bar->SetValue(left, true);
        Launch(fireLaunchPrefab, virirovov.get());
        Shake(0.05f, 0.4f);
        // Gives the launch effect time to rise out of view before the projectiles start to fall.
        co_await WaitForSeconds{0.81f};
        Volley(firePattern, k, firesPool, fires, true, _initialBridgePositionY + 1, "CreateExplosionFire");
        // Counted now because the list is emptied before the trace at the end of the wave.
        const int thrownFires = static_cast<int>(fires.size());
        co_await WaitForSeconds{0.45f};
        Shake(0.1f, 0.5f);
        // Empties just the list of the current volley; the objects stay in firesPool and are
        // parked by their landing callback.
        fires.clear();
        co_await WaitForSeconds{0.1f};
        if (SoundManager* sound = SoundManager::Instance()) sound->Play(voVirirovovAfterShoot);
        co_await WaitForSeconds{0.9f};

        if (ekanskuns) ekanskuns->SetBool("doSpit", true);
        PlayLevelSFX(sfxEkanskunsShoot, 0);
        co_await WaitForSeconds{1.1f};
        if (ekanskuns) ekanskuns->SetBool("doSpit", false);
        if (bar) bar->SetValue2(left, true);
        Launch(bombLaunchPrefab, ekanskuns.get());
        Shake(0.05f, 0.4f);
        co_await WaitForSeconds{0.81f};
        Volley(bombPattern, k, bombsPool, bombs, false, _initialBridgePositionY + 0.54f, "CreateExplosionBomb");
        const int thrownBombs = static_cast<int>(bombs.size());
        co_await WaitForSeconds{0.45f};
        Shake(0.1f, 0.5f);
        // Bridges go by the table and not by landing callbacks, so the floor ends up the same even
        // if a bomb could not be supplied by the pool.
        for (int c : bombPattern[k]) {
            GameObject* bridge = Bridge(c, "a bomb");
            if (!bridge) continue;
            // Tested before the bridge is switched off, so one that is already gone does not burst
            // a second time.
            if (bridge->activeSelf()) CreateBrigdeHit(bridge, c);
            bridge->SetActive(false);
        }
        // Lists the surviving columns for the trace. With 14 bridges, wave 0 leaves
        // "0,1,3,4,5,7,9,10,12,13".
        std::string standing;
        for (size_t i = 0; i < bridges.size(); ++i)
            if (bridges[i] && bridges[i]->activeSelf()) standing += (standing.empty() ? "" : ",") + std::to_string(i);
        Trace::Event("boss_wave").Int("wave", k).Int("fires", thrownFires).Int("bombs", thrownBombs).Str("bridges",
                                                                                                          standing);
        co_await WaitForSeconds{0.1f};
        if (SoundManager* sound = SoundManager::Instance()) sound->Play(voEkanskunsAfterShoot);
        co_await WaitForSeconds{0.9f};
        // The pause separates waves, so the last one goes straight on to the ending.
        if (k + 1 < kWaves) co_await WaitForSeconds{1};
    }
    currentWave_ = -1;
    StartCoroutine(DoSnakeGameEndCo());
}

// Winds the fight down in order: bars and snakes leave, the snake door shuts, the left gate opens,
// and the surviving bridges sink. The right gate is not touched here.
Routine Level2d::DoSnakeGameEndCo() {
    if (QAVGUIManager* gui = QAVGUIManager::Instance(); gui && gui->GUI && gui->GUI->healthBar)
        gui->GUI->healthBar->Hide(true);
    for (Animator* s : {virirovov.get(), ekanskuns.get()})
        if (s) s->SetBool("isIn", false);
    if (player) player->isIdleTimeoutEnabled(true);
    co_await WaitForSeconds{0.25f};
    if (snakeDoor) snakeDoor->SetBool("isOpen", false);
    co_await WaitForSeconds{0.5f};
    SetGate(gateLeft.get(), true, "gateLeft");
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(sfxGate);
    Shake(0.05f, 0.4f);
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 2);
    co_await WaitForSeconds{0.5f};
    for (auto& b : bridges) {
        // Bombed bridges are inactive and need no move. The others sink from their current height,
        // which is the floor height after the intro.
        if (!b || !b->activeInHierarchy()) continue;
        NamedTween::MoveTo(b.get(), {{"y", b->transform().position().y - kBridgeDrop}, {"time", 0.7f}});
    }
}

void Level2d::CreateExplosionFire(GameObject* fire) {
    if (!fire) return;
    // The effect is spawned first because HideProjectile moves the fire to its parking place, and
    // the landing position would be lost. The hit is remembered so Reset can recycle it.
    if (GameObject* hit = SpawnEffect(fireHitPrefab, fire->transform().position())) hits.push_back(hit);
    HideProjectile(fire);
}

void Level2d::CreateExplosionBomb(GameObject* bomb) {
    if (!bomb) return;
    if (GameObject* hit = SpawnEffect(bombHitPrefab, bomb->transform().position())) hits.push_back(hit);
    HideProjectile(bomb);
}

void Level2d::CreateBrigdeHit(GameObject* bridge, int index) {
    if (!bridge) return;
    // Bridges alternate in colour by index: odd ones get the light debris and even ones the dark.
    const Template& t = index % 2 == 1 ? bridgeLightHitPrefab : bridgeDarkHitPrefab;
    if (GameObject* hit = SpawnEffect(t, bridge->transform().position())) hits.push_back(hit);
}

void Level2d::HideProjectile(GameObject* projectile) {
    if (!projectile) return;
    // Stopping the tween keeps it from dragging the parked object back. The projectile is not
    // recycled, because the level's own pool lists keep it for the next volley.
    NamedTween::Stop(projectile);
    projectile->transform().SetPosition(kParked);
}
