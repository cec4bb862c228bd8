#pragma once
#include <string>
#include <vector>

#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

// Once triggered, turns its collider part from an initial to a target angle, with standby and
// finish looks like a moving obstacle's.
class RotatingObstacle : public Obstacle {
    VOVIV_COMPONENT(RotatingObstacle, Obstacle)
public:
    float delay = 0;
    bool isClockWise = true;
    float rotationSpeed = 0;  // degrees per second
    float initialRotation = 0;
    float targetRotation = 0;
    StandbyType standbyType = StandbyType::Normal;
    Ref<GameObject> standbyOtherObject;
    FinishType finishType = FinishType::Hidden;
    Ref<GameObject> finishOtherObject;
    float obstacleRotation = 0;
    bool isRotating = false;
    Vector3 initialEulerAngles;
    std::vector<Ref<RotatingObstacle>> prequisiteFinishedObstacles;
    std::string SFXStartRotating;
    AudioClip SFXStartRotatingClip;
    Ref<AudioSource> audioSource;
    bool isFinished = false;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<RotatingObstacle>& m) {
        m.Routine("Rotating", &RotatingObstacle::Rotating);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;
    void SensorTriggered() override;
    Routine Rotating();

private:
    void TakeStartPose();
    bool poseTaken_ = false;
};
