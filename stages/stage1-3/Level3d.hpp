#pragma once
#include <string>
#include <vector>

#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"
#include "stages/stage1-3/Level3dBackgroundManager.hpp"
#include "stages/stage1-3/VigilPlatform.hpp"

class Animator;
class CutScene;
class GameObject;
class JungleBridge;
class LevelLimitsBox;
class MovingObstacle;
class Obstacle;
class QAVCheckPoint;
class QAVSensor;
class VigilBoss;

// The stage-3 boss level in five phases: the rope bridges that Vigil cuts behind the boy, the
// downhill run, the arena where Vigil fights in three rounds over platforms that come and go,
// the arena after the fight, and the way to the end.
class Level3d : public Level {
    VOVIV_COMPONENT(Level3d, Level)
public:
    static constexpr int kRounds = 3;
    static constexpr float kZoomRun = 8.1f;
    static constexpr float kZoomDownhill = 5.4f;
    static constexpr float kZoomArena = 10.8f;
    static constexpr float kBridgeDelay = 0.24f;  // between two bridges of the collapse
    static constexpr float kVigilGroundY = -12.89f;
    static constexpr float kVigilSkyY = 6.5f;
    static constexpr int kPostBossCheckPoint = 4;  // entry of the authored list opened by the win
    static const Vector3 kParked;

    // the bridges and the phases
    std::vector<Ref<GameObject>> bridges;
    std::vector<Ref<JungleBridge>> jungleBridges;
    std::vector<Vector3> bridgeProps;  // local x, local y, euler z
    Ref<GameObject> initial_obstacles;
    Ref<Level3dBackgroundManager> backgroundManager;
    Ref<QAVCheckPoint> checkPointInitial, checkPointPhaseRun, checkPointPhaseDownhill, checkPointPhaseBoss,
        checkPointPhaseEnd;
    Ref<Animator> vigilSlash;
    Ref<QAVCheckPoint> phaseRun_checkpoint;
    Ref<GameObject> phaseRun_obstacles;
    Ref<Obstacle> phaseRun_fallObstacle;
    bool isPhaseRunInitiated = false;
    Ref<LevelLimitsBox> phaseDownhill_levelBound;
    Ref<QAVCheckPoint> phaseDownhill_checkpoint;
    Ref<QAVSensor> phaseDownhill_sensor;
    Ref<GameObject> phaseDownhill_obstacles;

    // the boss battle
    Ref<VigilBoss> vigilBoss;
    Ref<GameObject> vigilJumpUpVFX, vigilJumpDownVFX;
    Ref<LevelLimitsBox> phaseBoss_levelBound, phasePostBoss_levelBound;
    Ref<VigilPlatform> vigilPlatform;
    std::vector<Ref<VigilPlatform>> vigilPlatforms;
    std::vector<Ref<VigilPlatform>> vigilPlatformsLeft;
    std::vector<Ref<VigilPlatform>> vigilPlatformsRight;
    std::vector<Ref<MovingObstacle>> vigilObstacles;
    Ref<GameObject> bossTitle;
    int vigilMaxHP = 15;
    int vigilHP = 0;
    int bossCheckPointIndex = 0;
    AudioClip bgmVigil, bgmVigilIntense, bgmBossChat;
    AudioClip bgmBossBattle;
    AudioClip bgmBossAfterBattle;
    AudioClip voBossIntro;
    AudioClip sfxBridgeFalling;
    AudioClip sfxVigilPlatform;
    AudioClip sfxVigilVoiceFly;
    AudioClip sfxVigilVoiceLose;
    AudioClip sfxVigilFlyDown;
    AudioClip sfxVigilTouchDown;
    Ref<LevelLimitsBox> phaseEnd_levelBound;
    std::vector<Ref<CutScene>> cutSceneVigils;
    Ref<CutScene> cutSceneVigilEnd;
    int cutSceneVigilsMaxIndex = -1;
    bool isBossFirstTime = true;
    bool isPhaseBoss = false;
    bool isPlayerKilled = false;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level3d>& m) {
        m("SensorChangePhaseRunCutsceneTouched", &Level3d::SensorChangePhaseRunCutsceneTouched)(
            "SensorChangePhaseDownhillTouched", &Level3d::SensorChangePhaseDownhillTouched)(
            "SensorChangePhaseBossTouched", &Level3d::SensorChangePhaseBossTouched)(
            "SensorBossBattleTouched", &Level3d::SensorBossBattleTouched)(
            "SensorPhaseEndTouched", &Level3d::SensorPhaseEndTouched)("HideBridge", &Level3d::HideBridge)(
            "VigilDamaged", &Level3d::VigilDamaged);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reset() override;
    void Update() override;
    void KillPlayer() override;

    // Listener of the edition's zoom re-pin.
    void Resvoid();

    void ShowPhaseObstacles(GameObject* group);
    void HidePhaseObstacles(GameObject* group);
    void ChangePhaseRunStart();
    void ChangePhaseDownhillStart();
    void ChangePhaseBossStart();
    void ChangePhaseEndStart();
    void HideBridge(GameObject* bridge);

    void SensorChangePhaseRunCutsceneTouched();
    void SensorChangePhaseDownhillTouched();
    void SensorChangePhaseBossTouched();
    void SensorBossBattleTouched();
    void SensorPhaseEndTouched();

    Routine PhaseRun_HideVigilSlashCo();
    Routine ChangePhaseRunStartCo();
    Routine DoPhaseRunCutscene();

    // The boss battle.
    Routine DoBossBattleCo();
    void PlotVigilPlatform(const std::vector<int>& patternArray, bool doPatternMeanOn);
    // One hit reported by the scene.
    void VigilDamaged();
    // The platform sessions of rounds 0 and 1; the third round has none.
    static std::vector<VigilPlatformPatternSession> BuildSessions();
    // The health a fight starting at `round` begins with.
    int StartHP(int round) const;
    // The checkpoint the win opens, or null when the list is too short.
    QAVCheckPoint* PostBossCheckPoint() const;

private:
    void SetBackground(Level3dBackgroundManager::Phase phase);
    void Shake(float intensity, float duration);
    void PinZoom(float zoom);
    bool IsCurrent(const Ref<QAVCheckPoint>& checkPoint) const;
    int CheckPointIndex() const;
    bool IsGrounded() const;
    void SetBar(float value, bool withAnimation);
    float HealthFraction() const;
    void TraceBoss(const char* state, int round);
};
