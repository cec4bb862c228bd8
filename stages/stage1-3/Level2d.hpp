/*
 * Keeps the references, tuning values and run state of a level whose phases are entered by named
 * messages and play out over several frames. DeclareMessages ties message strings to plain
 * methods, and the longer sequences are declared as Routines beside them. Fires and bombs share
 * one data path: Volley is given a Pattern, the wave that selects its row, and the pool and list
 * to work on. It takes its callback as a string, the same form in which the explosion and hide
 * handlers are bound.
 */
#pragma once
#include <array>
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Template.hpp"

// These types appear below only behind pointers or Ref, so a declaration is enough here. A source
// file that calls their members has to include the full headers.
class Animator;
class AudioSource;
class CutScene;
class GameObject;
class LevelLimitsBox;
class RythmicPlatform;
class SecretDoorEffects;
class Transform;

// The stage-2 boss level: a row of rhythmic platforms over a gap, two wider bounds, the twin
// snakes' survival game on a floor of bridges, then the old man's mummy and a secret gate.
class Level2d : public Level {
    VOVIV_COMPONENT(Level2d, Level)
public:
    static constexpr int NUM_GRID = 14;
    static constexpr int kPatternLength = 8;
    static constexpr int kWaves = 4;
    static constexpr int kPoolSize = 18;
    using Pattern = std::array<std::array<int, kPatternLength>, kWaves>;
    // A Pattern is indexed as [wave][entry], with wave 0 to 3 and entry 0 to 7, so each table
    // holds 4 x 8 = 32 ints. Changing kWaves or kPatternLength changes the type of all three
    // tables, and their definitions must change with it.
    static const Pattern kFirePattern;
    static const Pattern kFirePatternGoldfish;
    static const Pattern kBombPattern;
    // HideDurations returns exactly this many floats, so its valid indexes are 0 to 10. The
    // platforms vector has its own run-time size, and a twelfth platform would have no duration to
    // read.
    static constexpr int kPlatformRow = 11;  // entries of the hide-duration table
    // The three zooms keep a 2:3:4 ratio: 5.4 x 1.5 = 8.1 and 5.4 x 2 = 10.8.
    static constexpr float kZoomRow = 5.4f;
    static constexpr float kZoomArena = 8.1f;
    static constexpr float kZoomFight = 10.8f;
    static constexpr float kBridgeDrop = 6;
    static constexpr float kProjectileHeight = 13;
    static constexpr float kFallTime = 0.4f;
    static const Vector3 kParked;

    Template firePrefab, bombPrefab;
    Template fireHitPrefab, bombHitPrefab;
    Template fireLaunchPrefab, bombLaunchPrefab;
    Template bridgeDarkHitPrefab, bridgeLightHitPrefab;
    Template snake1Prefab, snake2Prefab;
    Ref<LevelLimitsBox> levelBound1, levelBound2;
    Ref<Animator> snakeDoor;
    Ref<GameObject> virirovovContainer, ekanskunsContainer;
    Ref<GameObject> bossTitle;
    Ref<Animator> virirovov, ekanskuns;
    AudioClip ambiencePyramid;
    AudioClip bgmBossSnakePre, bgmBossSnake;
    AudioClip sfxEarthquake, sfxTunnelOpen, sfxRhytmicPlatform, sfxGate;
    AudioClip voVirirovov, voEkanskuns, voVirirovovAfterShoot, voEkanskunsAfterShoot;
    AudioClip sfxVirirovovShoot, sfxEkanskunsShoot;
    Ref<Animator> secretGate;
    std::vector<Ref<RythmicPlatform>> platforms;
    std::vector<Ref<GameObject>> bridges;
    Ref<Animator> gateLeft, gateRight;
    float _initialBridgePositionY = 0;
    TransformRef projectilesContainer;
    bool isBossFirstTime = true;
    std::vector<Ref<GameObject>> firesPool, bombsPool;
    std::vector<Ref<GameObject>> fires, bombs;
    std::vector<Ref<GameObject>> hits;
    Ref<GameObject> launcher;
    bool isStarted = false;
    AudioClip audioBridges;
    Ref<AudioSource> audioSourceBridges;
    Ref<CutScene> cutSceneOldMan;
    Ref<SecretDoorEffects> secretDoorEffects;
    Ref<GameObject> oldManMummy;
    Ref<Animator> oldManMummyAnimator;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level2d>& m) {
        // The quoted names are the contract with the senders: a C++ method can be renamed freely,
        // but its string has to stay, odd spelling included.
        m("SensorStartPlatformTouched", &Level2d::SensorStartPlatformTouched)(
            "SensorChangeLevelBound1Touched", &Level2d::SensorChangeLevelBound1Touched)(
            "SensorChangeLevelBound2Touched", &Level2d::SensorChangeLevelBound2Touched)(
            "SensorBGMSnakeStarted", &Level2d::SensorBGMSnakeStarted)(
            "SensorStartBossTouched", &Level2d::SensorStartBossTouched)(
            "SensorCutSceneOldManTriggered", &Level2d::SensorCutSceneOldManTriggered)(
            "DoRhytmicPlatformsGame", &Level2d::DoRhytmicPlatformsGame)("StartAnimation", &Level2d::StartAnimation)(
            "CreateExplosionFire", &Level2d::CreateExplosionFire)("CreateExplosionBomb", &Level2d::CreateExplosionBomb)(
            "HideProjectile", &Level2d::HideProjectile);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reset() override;
    void Update() override;
    void KillPlayer() override;

    // Listener of the edition's zoom re-pin.
    void Resvoid();

    void SensorStartPlatformTouched();
    void SensorChangeLevelBound1Touched();
    void SensorChangeLevelBound2Touched();
    void SensorBGMSnakeStarted();
    void SensorStartBossTouched();
    void SensorCutSceneOldManTriggered();
    // A second message name for the same entry point, so a guard placed in
    // SensorStartPlatformTouched covers both.
    void DoRhytmicPlatformsGame() { SensorStartPlatformTouched(); }
    void HidePlatform(RythmicPlatform* platform, float delay);
    void StartAnimation() {}

    void DoSnakeGame();
    void CreateExplosionFire(GameObject* fire);
    void CreateExplosionBomb(GameObject* bomb);
    void CreateBrigdeHit(GameObject* bridge, int index);
    void HideProjectile(GameObject* projectile);

    Routine DoRhytmicPlatformsGameCo();
    // The Ref is taken by value because a coroutine copies its parameters into its own frame; a
    // reference could dangle once the caller returns during the delay.
    Routine HidePlatformCo(Ref<RythmicPlatform> platform, float delay);
    Routine CutSceneOldManCo();
    Routine SecretGateCo();
    Routine Boss_PreGameCo();
    Routine Boss_PreGame_EndCo();
    Routine DoSnakeGameCo();
    Routine DoSnakeGameEndCo();

    // Hide durations of the platform row for this run, one per platform index.
    static std::array<float, kPlatformRow> HideDurations(bool goldfish);
    // The wave being fought, -1 outside the waves.
    int currentWave() const { return currentWave_; }

private:
    GameObject* Bridge(int column, const char* use) const;
    GameObject* SpawnEffect(const Template& t, Vector3 position);
    // The pool and the volley list come in as mutable references, so one method can serve fires
    // and bombs alike; pass the pair that belongs together.
    void Volley(const Pattern& pattern, int wave, std::vector<Ref<GameObject>>& pool,
                std::vector<Ref<GameObject>>& volley, bool edgeFires, float landingY, const char* callback);
    void Launch(const Template& launchPrefab, Animator* snake);
    void SetGate(Animator* gate, bool open, const char* name);
    Transform* ShotOrigin(Animator* snake) const;
    void Shake(float intensity, float duration);
    // Rule out -1 before using this as a Pattern row, since std::array does not check the range in
    // operator[].
    int currentWave_ = -1;
};
