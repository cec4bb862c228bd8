#pragma once
#include "hazards/Obstacle.hpp"
#include "platform/physics/Rigidbody2D.hpp"

// Holds its collider part still until its trigger, then lets gravity take it.
class PhysicFallingObstacle : public Obstacle {
    VOVIV_COMPONENT(PhysicFallingObstacle, Obstacle)
public:
    Ref<Rigidbody2D> rigidbody;  // the collider part's body
    Vector2 _initialPosition;
    Vector3 _initialEulerAngles;

    void Awake() override;
    void Start() override;
    void Reset() override;
    void SensorTriggered() override;

private:
    void TakeStartPose();
    bool poseTaken_ = false;
};
