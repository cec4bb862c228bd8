#pragma once
#include <array>
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Template.hpp"

class Animator;
class CutScene;
class Didodeza;
class DidodezaJiteAttack;
class DidodezaMinion;
class GameObject;
class LevelLimitsBox;
class QAVCheckPoint;
class QAVSensor;

// The stage-3 boss level: the giant Didodeza rises out of the jungle, then the boy runs the
// length of its arena through three attacks (spike waves, falling seeds, spike patterns) while
// the boss bar shows how far he has come; at its end he celebrates and the giant speaks.
class Level3g : public Level {
    VOVIV_COMPONENT(Level3g, Level)
public:
    static constexpr int kColumns = 12;
    static constexpr int kProjectileRows = 7;
    static constexpr int kJiteRows = 10;
    using ProjectilePatterns = std::array<std::array<int, kColumns>, kProjectileRows>;
    using JitePatterns = std::array<std::array<int, kColumns>, kJiteRows>;
    static const ProjectilePatterns kProjectilePatterns;
    static const JitePatterns kJitePatterns;
    static constexpr float kZoomReveal = 10.8f;
    static constexpr float kZoomBattle = 8.1f;
    // The arena the progress bar measures, in world x.
    static constexpr float kArenaStart = 11.25f;
    static constexpr float kArenaLength = 60.5f;
    static constexpr float kProjectileSpacing = 2.4f;
    static constexpr float kProjectileHeight = 15;
    static constexpr float kProjectileLanding = -1;

    Ref<LevelLimitsBox> levelBound1, levelBound2a, levelBound2b, levelBound2c, levelBound3, levelBound4;
    Ref<Animator> jiteSpawn;
    Ref<Didodeza> didodeza;
    Ref<QAVSensor> sensorBoss;
    Ref<QAVCheckPoint> checkPointBoss;
    Ref<GameObject> bossTitle;
    bool isBossFirstTime = true;
    int bossCheckPointIndex = 0;
    Template didodezaProjectilePrefab;
    TransformRef containerProjectiles;
    std::vector<Ref<DidodezaJiteAttack>> jites1;
    std::vector<Ref<GameObject>> allProjectiles;
    std::vector<Ref<DidodezaJiteAttack>> jites3;
    std::vector<Ref<DidodezaMinion>> minions;
    AudioClip bgmDefault, bgmBossAudio, bgmBossBattleAudio;
    AudioClip sfxDidodezaJiteReveal;
    std::vector<AudioClip> sfxDidodezaAttacks;
    AudioClip sfxDidodezaAttackWave, sfxDidodezaProjectile;
    Ref<CutScene> cutSceneJite, cutSceneDidoDeza, cutSceneDidoDezaEnd;
    bool isBossBattle = false;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level3g>& m) {
        m("SensorStartDidodezaTouched", &Level3g::SensorStartDidodezaTouched)(
            "SensorStartBossBattlePhase1Touched", &Level3g::SensorStartBossBattlePhase1Touched)(
            "SensorStartBossBattlePhase2Touched", &Level3g::SensorStartBossBattlePhase2Touched)(
            "SensorStartBossBattlePhase3Touched", &Level3g::SensorStartBossBattlePhase3Touched)(
            "SensorEndDidodezaTouched", &Level3g::SensorEndDidodezaTouched)(
            "DestroyProjectile", &Level3g::DestroyProjectile)(
            "VovivCelebrate_Complete", &Level3g::VovivCelebrate_Complete);
    }

    void Start() override;
    void OnDestroy() override;
    void Reset() override;
    void Update() override;
    void KillPlayer() override;

    void SensorStartDidodezaTouched();
    void SensorStartBossBattlePhase1Touched();
    void SensorStartBossBattlePhase2Touched();
    void SensorStartBossBattlePhase3Touched();
    void SensorEndDidodezaTouched();
    void DestroyProjectile(GameObject* projectile);
    void StartBossBattle();
    void BossBattle1Stop();
    void BossBattle2Stop();
    void BossBattle3Stop();
    void VovivCelebrate_Complete();

    Routine ShowDidodezaCo();
    Routine BossBattle1Co();
    Routine BossBattle1StopCo();
    Routine BossBattle2Co();
    Routine BossBattle2StopCo();
    Routine BossBattle3Co();
    Routine BossBattle3StopCo();
    Routine ShowDidodezaEndCo();
    Routine VovivCelebrationCo();

    // The progress bar's value for a boy at world x, in [0, 1].
    static float Progress(float x);
    // The phase-3 spikes that attack: every one but the last, and no more than the table's columns.
    static int AttackingJites3(int count);
    // The local x of projectile column `k`.
    static float ProjectileX(int k) { return (static_cast<float>(k) + 0.5f - 6) * kProjectileSpacing; }

private:
    void SetMinions(int kind);
    void Shake(float intensity, float duration);
    void PlayAttack();
    void TracePhase(int phase, const char* state);
    Routine PlayCutSceneCo(Ref<CutScene> cutScene);
};
