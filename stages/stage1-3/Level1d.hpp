/*
 * Declares the component that runs a boss encounter: its tuning tables, the scene objects and
 * clips it works with, and its entry points. Scene events reach it by message name through
 * DeclareMessages, while the longer sequences are declared as Routine coroutines. Progress through
 * the encounter sits in plain members such as isBossMode, which handlers and coroutines can share.
 */
#pragma once
#include <string>
#include <vector>

#include "gameplay/Level.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"

// Forward declarations are enough here because the header uses these types just through Ref or as
// pointers; code that calls into them has to include their own headers.
class AnimationOnce;
class BossMinotaur;
class CharacterGrim;
class CutScene;
class FallingObstacle;
class GameObject;
class ParticleSystem;
class QAVCheckPoint;

// The stage-1 boss level: pipes crash down behind the boy, a gate shuts him into the arena,
// the man there turns into the charging beast, three rounds of charges against a wall beside
// the boy, then the reaper and the warp portal out of the stage.
class Level1d : public Level {
    VOVIV_COMPONENT(Level1d, Level)
public:
    static constexpr const char* kMemo = "level1d";
    // Sizes the three tables below. Raising it without adding values would still compile and leave
    // the new entries at zero, while lowering it breaks the build on the surplus values.
    static constexpr int kRounds = 3;
    // Per round: seconds from the mirror start to the charge, and its speed.
    static constexpr float kDelays[kRounds] = {7, 4, 2};
    // Narrative-mode counterpart of kDelays, with the same wait in each round instead of a
    // shrinking one.
    static constexpr float kDelaysNarrative[kRounds] = {2, 2, 2};
    static constexpr float kSpeeds[kRounds] = {38, 38, 38};
    static constexpr float kChargeLength = 40;

    Ref<QAVCheckPoint> checkPointBoss;
    std::vector<Ref<FallingObstacle>> fallingPipes;
    Ref<FallingObstacle> lastFallingPipes;
    Ref<ParticleSystem> fallingPipesDust;
    ObstacleProperties fallingPipesProps;
    ObstacleProperties endProps;
    Ref<BossMinotaur> boss;
    ObstacleProperties bossProps;
    Ref<GameObject> bossBoundLeft, bossBoundRight;
    Ref<GameObject> bossBoundRightNarrativeMode;
    Ref<GameObject> bossBound;
    Vector2 bossOffsetPosition;
    ObstacleProperties bossGateProps;
    Ref<GameObject> bossGateLeft, bossGateRight;
    Ref<GameObject> bossFireForeground, bossFireBackground;
    float bossInitialDistance = 0;
    float bossInitialDistanceY = 0;
    bool isBossMode = false, isBossMirrorMoving = false;
    Ref<GameObject> bossHuman;
    Ref<GameObject> bossEvolving;
    Ref<GameObject> bossEvolvingEffect;
    Ref<AnimationOnce> bossRuins;
    Ref<GameObject> bossTitle;
    int bossCheckPointIndex = 0;
    AudioClip bgmAudio;
    AudioClip bgmBossAudio;
    AudioClip bgmBossBattleAudio;
    AudioClip sfxEarthquake;
    AudioClip voBossIntro;
    std::vector<AudioClip> voBossCharges;
    AudioClip SFXBossEvolve;
    AudioClip SFXBossCrash;
    AudioClip sfxGate;
    Ref<CutScene> cutSceneBoss;
    Ref<CutScene> cutSceneGrim;
    Ref<CharacterGrim> grimReaper;
    Ref<GameObject> warpPortal;
    bool isBossFirstTime = true;
    WaitForSeconds delay1second{1};

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level1d>& m) {
        // The quoted strings are the lookup keys, so renaming a method leaves its message name as
        // it was, and changing a string cuts off whatever still sends the old one.
        m("SensorFallingPipesTriggered", &Level1d::SensorFallingPipesTriggered)(
            "SensorBossGateTriggered", &Level1d::SensorBossGateTriggered)(
            "SensorBossMusicTriggered", &Level1d::SensorBossMusicTriggered)(
            "SensorBossTriggered", &Level1d::SensorBossTriggered)("BossTouched", &Level1d::BossTouched)(
            "SensorEndTriggered", &Level1d::SensorEndTriggered)(
            "SensorCutSceneGrimTriggered", &Level1d::SensorCutSceneGrimTriggered)(
            "VovivCelebrate_Complete", &Level1d::VovivCelebrate_Complete);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;
    void Update() override;
    void KillPlayer() override;

    void SensorFallingPipesTriggered();
    void SensorBossGateTriggered();
    void SensorBossMusicTriggered();
    void SensorBossTriggered();
    void BossTouched();
    void SensorEndTriggered();
    void SensorCutSceneGrimTriggered();
    // Takes the scene as an argument and is absent from the message table, so it cannot be reached
    // by message name as the sensor handlers are.
    void OnCutSceneStop(CutScene* cutScene);
    void VovivCelebrate_Complete();

    Routine FallingPipes_Falling();
    Routine Boss_PreGameCo();
    Routine Boss_PreGame_EndCo();
    Routine Boss_Game();
    Routine Boss_EndGame();
    Routine End_Action();
    Routine CutSceneGrimCo();
    Routine VovivCelebrationCo();

private:
    void SetDust(bool on);
    void StopFightRoutines();
    void SetBar(float value, bool withAnimation);
    float PlayerX() const;
};
