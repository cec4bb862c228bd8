#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"

class GameObject;
class LevelLimitsBox;
class MovingObstacle;
class Obstacle;
class QAVCheckPoint;
class RythmicPlatform;

// The fifth level of stage 2: a block of ground rises under the boy at one sensor and sinks
// back at another, a running camel takes away the platform it passes, and two sensors widen
// the camera's bounds.
class Level2e : public Level {
    VOVIV_COMPONENT(Level2e, Level)
public:
    enum MovingGroundState { Down = 0, Rising = 1, Up = 2, Sinking = 3, DownAgain = 4 };
    static constexpr float kTopY = 3.19f;  // a world height, whatever the block's start
    static constexpr float kGhostAlpha = 0.3f;  // the block's drawing while it cannot be stood on
    static constexpr float kRiseSpeed = 7.5f;
    static constexpr float kSinkSpeed = 11.f;

    Ref<LevelLimitsBox> levelBound1;
    Ref<LevelLimitsBox> levelBound2;
    Ref<QAVCheckPoint> checkPoint2;
    Ref<GameObject> movingGround;
    int movingGround_state = Down;
    Vector2 movingGround_initialPosition;
    Ref<MovingObstacle> obstacleCamel;
    Ref<RythmicPlatform> platformCamel;
    AudioClip sfxMovingGroundUp;
    AudioClip sfxMovingGroundDown;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level2e>& m) {
        m("SensorChangeLevelBound1Touched", &Level2e::SensorChangeLevelBound1Touched)(
            "SensorChangeLevelBound2Touched", &Level2e::SensorChangeLevelBound2Touched)(
            "SensorMovingGroundUpTouched", &Level2e::SensorMovingGroundUpTouched)(
            "SensorMovingGroundDownTouched", &Level2e::SensorMovingGroundDownTouched);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reset() override;

    void SensorChangeLevelBound1Touched();
    void SensorChangeLevelBound2Touched();
    void SensorMovingGroundUpTouched();
    void SensorMovingGroundDownTouched();
    void ObstacleCamel_Triggered(Obstacle* obstacle);

    Routine MovingGroundUpCo();
    Routine MovingGroundDownCo();

private:
    void SetGroundSolid(bool solid);
    void PlaceGround(float x, float y);
};
