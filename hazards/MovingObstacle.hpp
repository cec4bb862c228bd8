#pragma once
#include <string>
#include <vector>

#include "hazards/Obstacle.hpp"
#include "hazards/ObstaclePath.hpp"
#include "hazards/Snake.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"

// Once triggered, waits its delay, then moves its collider part along a path or straight to a
// destination, one step per physics step, spinning or facing its way, with shakes and sounds at
// both ends, node sounds and messages on a path, a standby look before and a finish look after.
// A snake collider part is driven head first, its body trailing.
class MovingObstacle : public Obstacle {
    VOVIV_COMPONENT(MovingObstacle, Obstacle)
public:
    float delay = 0;
    bool isRotationFollowPath = false;
    bool isRotationFollowPathReversed = false;
    bool sharpRotation = false;
    StandbyType standbyType = StandbyType::Normal;
    Ref<GameObject> standbyOtherObject;
    FinishType finishType = FinishType::Hidden;
    Ref<GameObject> finishOtherObject;
    TransformRef destination;
    Ref<ObstaclePath> path;
    float speed = 0;
    float rotationSpeed = 0;
    float rotationDirection = 0;
    float rotationSpeedError = 0;
    float _rotationSpeed = 0;
    Vector2 _initialPosition;
    Vector3 _initialEulerAngles;
    Vector2 destinationPosition;
    std::vector<Ref<MovingObstacle>> prequisiteFinishedObstacles;
    float shakeStartIntensity = 0, shakeStartDuration = 0;
    float shakeEndIntensity = 0, shakeEndDuration = 0;
    std::string SFXStartMoving;
    AudioClip SFXStartMovingClip;
    std::string SFXEndMoving;
    AudioClip SFXEndMovingClip;
    bool isAudioTiedObject = false;
    Ref<AudioSource> audioSource;
    std::vector<Ref<AudioSource>> audioSources;
    bool isSnake = false;
    Ref<Snake> snake;
    bool isMoving = false;
    bool isFinished = false;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<MovingObstacle>& m) { m.Routine("Moving", &MovingObstacle::Moving); }

    void Awake() override;
    void Start() override;
    void Reset() override;
    void SensorTriggered() override;
    void ObjectTouched(VovivCharacter* player) override;
    Routine Moving();

private:
    GameObject* Part() const;
    void FireNodeEffects(int nodeIndex);
    void Place(Vector2 p);
    void Spin(float dt);
    // The part's z angle on its way to the finish object's, by progress 0..1.
    void BlendToFinishAngle(float progress);
    void TakeStartPose();
    bool canMove_ = true;  // false without a destination or without path points
    bool poseTaken_ = false;
    bool resetting_ = false;
};
