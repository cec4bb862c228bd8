#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class CutScene;
class GameObject;
class LevelLimitsBox;
class MovingObstacle;
class QAVCheckPoint;

// The third level of stage 3: a hanging boulder falls behind the boy and rolls after him while
// the camera widens, a checkpoint at the start of the run restarts the chase, a hole opens in
// the ground, and the boy is walked on between four conversations with Jite.
class Level3c : public Level {
    VOVIV_COMPONENT(Level3c, Level)
public:
    static constexpr float kZoom = 5.4f;
    static constexpr float kZoomRun = 8.1f;
    static constexpr float kAutorunMove = 0.6f;
    static constexpr float kRunRotationSpeed = -120;

    Ref<GameObject> groundHole;
    bool isPhaseRunInitiated = false;
    Ref<QAVCheckPoint> phaseRun_checkpoint;
    Ref<MovingObstacle> phaseRun_obstacle;
    Ref<GameObject> boulderHanging;
    Ref<GameObject> boulderFalling;
    AudioClip bgmBoulderRunPre;
    AudioClip bgmBoulderRun;
    AudioClip sfxBoulderFall;
    AudioClip sfxBoulderRun;
    AudioClip sfxGroundHole;
    Ref<LevelLimitsBox> levelBound1;
    Ref<CutScene> cutSceneJite1;
    Ref<CutScene> cutSceneJite2;
    Ref<CutScene> cutSceneJite3;
    Ref<CutScene> cutSceneJite4;
    bool isFirstCutSceneJite = true;
    bool isAutorun = false;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level3c>& m) {
        m("SensorChangePhaseRunCutsceneTouched", &Level3c::SensorChangePhaseRunCutsceneTouched)(
            "SensorChangePhaseRunEndTouched", &Level3c::SensorChangePhaseRunEndTouched)(
            "SensorChangeLevelBound1Touched", &Level3c::SensorChangeLevelBound1Touched)(
            "SensorGroundHoleTriggered", &Level3c::SensorGroundHoleTriggered)(
            "SensorCutsceneJite1Triggered", &Level3c::SensorCutsceneJite1Triggered)(
            "SensorCutsceneJite2Triggered", &Level3c::SensorCutsceneJite2Triggered)(
            "SensorCutsceneJite3Triggered", &Level3c::SensorCutsceneJite3Triggered)(
            "SensorCutsceneJite4Triggered", &Level3c::SensorCutsceneJite4Triggered)(
            "BoulderShakeCamera", &Level3c::BoulderShakeCamera);
    }

    void Reset() override;
    void Update() override;

    void ChangePhaseRunStart();
    void SensorChangePhaseRunCutsceneTouched();
    void SensorChangePhaseRunEndTouched();
    void SensorChangeLevelBound1Touched();
    void SensorGroundHoleTriggered();
    void SensorCutsceneJite1Triggered();
    void SensorCutsceneJite2Triggered();
    void SensorCutsceneJite3Triggered();
    void SensorCutsceneJite4Triggered();
    void BoulderShakeCamera() {}

    Routine DoPhaseRunCutscene();
    Routine ChangePhaseRunStartCo();
    Routine CutSceneJite1Co();
    Routine CutSceneJite2Co();
    Routine CutSceneJite3Co();
    Routine CutSceneJite4Co();

private:
    // One Jite conversation: the opening every one shares, the cut-scene, then its own end.
    Routine CutSceneJiteCo(CutScene* cutScene, int number);
    void SensorCutsceneJite(int number);
};
