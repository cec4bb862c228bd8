/*
 * Turns the collider part about z from `initialRotation` to `targetRotation` once triggered, then
 * applies the finish. SensorTriggered checks the conditions and starts the Rotating coroutine,
 * which does the turn and sets `isFinished`, the flag that obstacles listing this one as a
 * prerequisite wait for. Reset cancels the turn and restores the standby look and the pose
 * recorded by TakeStartPose.
 */
#include "hazards/RotatingObstacle.hpp"

#include "hazards/ObstacleEffects.hpp"
#include "hazards/ObstacleObject.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

REGISTER_COMPONENT(RotatingObstacle);

void RotatingObstacle::Fields(Archive& a) {
    Obstacle::Fields(a);
    a("delay", delay)("isClockWise", isClockWise)("rotationSpeed", rotationSpeed)("initialRotation", initialRotation)(
        "targetRotation", targetRotation)("standbyType", standbyType)("standbyOtherObject", standbyOtherObject)(
        "finishType", finishType)("finishOtherObject", finishOtherObject)(
        "prequisiteFinishedObstacles", prequisiteFinishedObstacles)("SFXStartRotating", SFXStartRotating)(
        "SFXStartRotatingClip", SFXStartRotatingClip)("audioSource", audioSource);
}

void RotatingObstacle::Awake() {
    obstacleRotation = initialRotation;
    TakeStartPose();
}

void RotatingObstacle::Start() {
    TakeStartPose();
    Reset();
}

void RotatingObstacle::TakeStartPose() {
    if (poseTaken_) return;
    if (!obstacleObject) obstacleObject = GetComponentInChildren<ObstacleObject>();
    if (!obstacleObject) return;  // children not active yet: the first start takes it
    poseTaken_ = true;
    initialEulerAngles = obstacleObject->transform().localEulerAngles;
    // Only x and y come from the scene. A part placed at z 30 with an `initialRotation` of 0
    // starts at 0.
    initialEulerAngles.z = initialRotation;
    obstacleObject->transform().localEulerAngles = initialEulerAngles;
}

void RotatingObstacle::Reset() {
    GameObject* go = gameObject();
    if (!go || go->isDestroyPending()) return;
    // Has to be read before the flags are cleared below.
    const bool moved = isTriggered || isRotating || isFinished;
    Obstacle::Reset();
    if (moved) ObstacleEffects::TraceReset(*this);
    GameObject* part = obstacleObject ? obstacleObject->gameObject() : nullptr;
    // In the other standby types the part stays hidden until Rotating activates it.
    if (part) part->SetActive(standbyType == StandbyType::Normal);
    if (standbyType == StandbyType::OtherObject && standbyOtherObject) standbyOtherObject->SetActive(true);
    if (finishType == FinishType::OtherObject && finishOtherObject) finishOtherObject->SetActive(false);
    isFinished = false;
    isRotating = false;
    obstacleRotation = initialRotation;
    if (part) part->transform().localEulerAngles = initialEulerAngles;
    // Also covers a reset during the delay: without it, the turn would still start after the
    // obstacle was put back.
    StopCoroutine("Rotating");
}

void RotatingObstacle::SensorTriggered() {
    // A call that comes too early is dropped, not remembered, and leaves `isTriggered` as it was,
    // so a later one can still start the turn. Null entries do not block.
    for (auto& before : prequisiteFinishedObstacles)
        if (before && !before->isFinished) return;
    if (isTriggered) return;
    Obstacle::SensorTriggered();
    if (!isTriggered) return;  // refused (a narrative run): no turn either
    ObstacleEffects::TraceTriggered(*this);
    StartCoroutine("Rotating", Rotating());
}

Routine RotatingObstacle::Rotating() {
    if (delay > 0) co_await WaitForSeconds{delay};
    // Played after the delay, so the sound starts with the motion and not with the trigger.
    audioSource = ObstacleEffects::PlaySound(SFXStartRotatingClip, SFXStartRotating);
    isRotating = true;
    // The turn writes all three angles each frame, so x and y are saved here to stay unchanged.
    Vector3 kept = obstacleObject ? obstacleObject->transform().localEulerAngles : Vector3{};
    obstacleRotation = initialRotation;
    if (GameObject* part = obstacleObject ? obstacleObject->gameObject() : nullptr) {
        if (standbyType != StandbyType::Normal) part->SetActive(true);
        if (standbyType == StandbyType::OtherObject && standbyOtherObject) standbyOtherObject->SetActive(false);
    }

    const float s = isClockWise ? -1.f : 1.f;
    for (;;) {
        obstacleRotation += s * rotationSpeed * Time::deltaTime();
        // The step that passes the target is cut back to it: from 60 toward 90 in steps of 20, the
        // angle goes 80, then 100, which becomes 90. A clockwise turn counts down, so it needs a
        // target below the start; with one above, the first step already fails the test and the
        // part jumps to the target.
        const bool running = isClockWise ? obstacleRotation >= targetRotation : obstacleRotation <= targetRotation;
        if (!running) obstacleRotation = targetRotation;
        if (obstacleObject) obstacleObject->transform().localEulerAngles = Vector3{kept.x, kept.y, obstacleRotation};
        // Waiting before the exit test lets the final angle stand for one frame before the finish
        // hides or replaces the part.
        co_await NextFrame{};
        if (!running) break;
    }

    isFinished = true;
    // Runs after the last angle is written, because a replacement object copies the part's pose.
    ObstacleEffects::ApplyFinish(obstacleObject ? obstacleObject->gameObject() : nullptr, finishType,
                                 finishOtherObject.get());
    isRotating = false;
}
