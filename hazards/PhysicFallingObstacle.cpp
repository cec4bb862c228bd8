/*
 * Drops the collider part by switching its body from kinematic to dynamic, and undoes this on
 * reset. The start pose is recorded once, in Awake or at the latest in Start, and must be known
 * before Reset puts the part back to it.
 */
#include "hazards/PhysicFallingObstacle.hpp"

#include "hazards/ObstacleEffects.hpp"
#include "hazards/ObstacleObject.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(PhysicFallingObstacle);

void PhysicFallingObstacle::Awake() { TakeStartPose(); }

void PhysicFallingObstacle::Start() {
    // Second attempt, for a part that Awake could not find. Only if this one fails too is the lack
    // an error.
    if (!poseTaken_) {
        TakeStartPose();
        if (!obstacleObject) Debug::LogError(Describe() + ": no collider part, nothing to drop");
    }
    Reset();
}

void PhysicFallingObstacle::TakeStartPose() {
    // Once the part has fallen, its transform no longer holds the start pose, so it is never
    // recorded a second time.
    if (poseTaken_) return;
    if (!obstacleObject) obstacleObject = GetComponentInChildren<ObstacleObject>();
    if (!obstacleObject) return;  // children not active yet: the first start takes it
    poseTaken_ = true;
    rigidbody = obstacleObject->GetComponent<Rigidbody2D>();
    if (!rigidbody) Debug::LogError(Describe() + ": its collider part has no Rigidbody2D, nothing to drop");
    _initialPosition = obstacleObject->transform().position();
    _initialEulerAngles = obstacleObject->transform().eulerAngles();
}

void PhysicFallingObstacle::Reset() {
    GameObject* go = gameObject();
    if (!go || go->isDestroyPending()) return;
    // Read ahead of the base reset, so that the trace tells whether the obstacle had been
    // triggered before it.
    const bool moved = isTriggered;
    Obstacle::Reset();
    if (moved) ObstacleEffects::TraceReset(*this);
    if (rigidbody) {
        rigidbody->SetBodyType(RigidbodyType2D::Kinematic);
        // A kinematic body keeps the speed it fell with.
        rigidbody->SetVelocity({0, 0});
        rigidbody->SetAngularVelocity(0);
    }
    if (obstacleObject) {
        GameObject* part = obstacleObject->gameObject();
        part->SetActive(true);
        // The start position is kept as a Vector2, so the part returns at z 0 whatever depth it
        // had. Start calls Reset, so this holds from the first run on.
        part->transform().SetPosition(Vector3{_initialPosition.x, _initialPosition.y, 0});
        part->transform().SetEulerAngles(_initialEulerAngles);
    }
}

void PhysicFallingObstacle::SensorTriggered() {
    if (isTriggered) return;
    Obstacle::SensorTriggered();
    if (!isTriggered) return;  // refused (a narrative run): it stays up
    ObstacleEffects::TraceTriggered(*this);
    if (rigidbody) rigidbody->SetBodyType(RigidbodyType2D::Dynamic);
}
