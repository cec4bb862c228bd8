#pragma once
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class Animator;
class BossZazovove;
class BossZazovoveBorders;
class CharacterGrim;
class CutScene;
class GameObject;
class LevelLimitsBox;
class MovingObstacle;

// Level 5d, a flight: two reaper talks at either end and, between them, the arena of Zazovove.
// The fence rises, the boss transforms and runs a fixed choreography of charges, cannon volleys,
// sweeps and snake waves; its health is counted here from the messages its paths send.
class Level5d : public Level {
    VOVIV_COMPONENT(Level5d, Level)
public:
    static constexpr float kZoomClose = 5.4f;
    static constexpr float kZoomWide = 8.1f;
    // Damage messages on charge paths 0 and 1: where a resumed fight's health starts.
    static constexpr int kDamagePath0 = 9;
    static constexpr int kDamagePath1 = 8;
    // The sweeps fire pairs 16 apart from both halves of two groups of 16.
    static constexpr size_t kSweepProjectiles = 32;

    bool isFirstTimeScene = true;
    Ref<LevelLimitsBox> levelBound0, levelBound1, levelBound2, levelBoundBoss;
    Ref<CutScene> cutSceneGrim1a, cutSceneGrim1b;
    Ref<CutScene> cutSceneGrim2a, cutSceneGrim2b;
    Ref<CharacterGrim> grimReaper1, grimReaper2;
    Ref<CutScene> cutSceneZazovove;
    Ref<GameObject> screenEnder;
    float screenEnderDuration = 3;
    Ref<BossZazovove> bossZazovove;
    Ref<Animator> bossZazovoveEvolving;
    Ref<BossZazovoveBorders> bossZazovoveBorders;
    std::vector<Ref<MovingObstacle>> snakes;
    Ref<GameObject> bossTitle;
    int bossZazovoveMaxHP = 27;
    int bossZazovoveHP = 0;
    int bossCheckPointIndex = 0;
    std::vector<Ref<MovingObstacle>> bossProjectiles0, bossProjectiles1;
    std::vector<Ref<MovingObstacle>> bossProjectiles2;
    std::vector<Ref<MovingObstacle>> bossSnakes0, bossSnakes1, bossSnakes2, bossSnakes3;
    AudioClip bgmBossAudio;
    AudioClip bgmBossBattleAudio;
    AudioClip sfxLevelEnd, sfxBossPunchStart, sfxBossLose, sfxBossBorderBuild, sfxBossBorderDestroyed;
    bool isBossFirstTime = true;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level5d>& m) {
        m("SensorCutsceneGrim1Triggered", &Level5d::SensorCutsceneGrim1Triggered)(
            "SensorCutSceneGrim2Triggered", &Level5d::SensorCutSceneGrim2Triggered)(
            "SensorBossStartTriggered", &Level5d::SensorBossStartTriggered)(
            "SensorChangeLevelBound1Touched", &Level5d::SensorChangeLevelBound1Touched)(
            "SensorChangeLevelBound2Touched", &Level5d::SensorChangeLevelBound2Touched)(
            "ZazovoveDamaged", &Level5d::ZazovoveDamaged)("BossSnakesAttack", &Level5d::BossSnakesAttack);
        m.Routine("Boss_PreGameCo", &Level5d::Boss_PreGameCo)("Boss_PreGame_EndCo", &Level5d::Boss_PreGame_EndCo);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reset() override;
    void KillPlayer() override;

    // Listener of the edition's zoom re-pin.
    void Resvoid();

    void SensorCutsceneGrim1Triggered();
    void SensorCutSceneGrim2Triggered();
    void SensorBossStartTriggered();
    void SensorChangeLevelBound1Touched();
    void SensorChangeLevelBound2Touched();
    void ZazovoveDamaged();
    void BossSnakesAttack();

    Routine CutSceneGrim1Co();
    Routine CutSceneGrim2Co();
    Routine Boss_PreGameCo();
    Routine Boss_PreGame_EndCo();
    Routine BossCo();
    void BossEnd();

    // The health a fight resumed at boss checkpoint `index` starts with.
    int StartHP(int index) const;
    float HealthFraction() const;

private:
    void Freeze();
    void UnFreeze();
    void Shake(float intensity, float duration);
    void SetBar(float value, bool withAnimation);
    void TraceBar(const char* state);
    void Cannons(float a, float b, float c, float d);
    void AllCannons(float rotation, bool withSound);
    static void Fire(const std::vector<Ref<MovingObstacle>>& obstacles);
    void FireSweep(size_t index);
    int CheckPointIndex() const;
    bool IsCurrentBounds(const Ref<LevelLimitsBox>& box) const;
    Routine PlayCutSceneCo(Ref<CutScene> cutScene);
};
