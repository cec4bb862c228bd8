/*
 * Moves a child part up and down every frame, and switches to a one-way plunge when the sensor
 * fires with the player on the chosen side. The isAttacking flag links the methods:
 * SensorTriggered sets it, Update picks the motion by it and Reset clears it. The part's start
 * position has to be recorded before it first moves, since Reset puts it back there.
 */
#include "hazards/TypeXObstacle.hpp"

#include <cmath>

#include "gameplay/QAVLevelManager.hpp"
#include "hazards/ObstacleEffects.hpp"
#include "hazards/ObstacleObject.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(TypeXObstacle);

void TypeXObstacle::Awake() { TakeStartPose(); }

void TypeXObstacle::Start() {
    TakeStartPose();
    Reset();
}

// Records the pose a single time, so a later call cannot store a position the part has moved to.
// With no part found the flag stays false and the next call tries again.
void TypeXObstacle::TakeStartPose() {
    if (poseTaken_) return;
    if (!obstacleObject) obstacleObject = GetComponentInChildren<ObstacleObject>();
    if (!obstacleObject) return;  // children not active yet: the first start takes it
    poseTaken_ = true;
    initialLocalPosition_ = obstacleObject->transform().localPosition;
}

void TypeXObstacle::Reset() {
    GameObject* go = gameObject();
    if (!go || go->isDestroyPending()) return;
    // Remembered before the flag is cleared below, so that only a reset after a plunge is traced.
    const bool moved = isAttacking;
    Obstacle::Reset();
    if (moved) ObstacleEffects::TraceReset(*this);
    isAttacking = false;
    // The sign of speed holds the bobbing direction, positive being down; each reset starts
    // downwards.
    speed = std::fabs(speed);
    // Back where it was authored, not wherever the plunge left it.
    if (obstacleObject) obstacleObject->transform().localPosition = initialLocalPosition_;
}

void TypeXObstacle::Update() {
    if (!obstacleObject) return;
    Transform& part = obstacleObject->transform();
    const float dt = Time::deltaTime();
    float y = part.localPosition.y;
    if (isAttacking) {
        // No bound applies here: the part keeps going until isAttacking is cleared.
        y -= attackSpeed * dt;
    } else {
        y -= speed * dt;
        if (y > 0) {
            y = 0;
            speed = -speed;
        }
        // Clamping before the flip keeps the part from turning twice: at bound 3.5, a step to -3.7
        // is set to -3.5 and the next one leads upwards.
        if (y < -bound) {
            y = -bound;
            speed = -speed;
        }
    }
    part.localPosition = Vector3{part.localPosition.x, y, 0};
}

void TypeXObstacle::SensorTriggered() {
    if (isAttacking || !obstacleObject) return;
    // A trigger the base would refuse starts no plunge either.
    if (Globals::isNarrativeModeRun() && isNotTriggeredInNarrativeMode) return;
    Transform* player = nullptr;
    if (QAVLevelManager* manager = QAVLevelManager::InstanceQAV())
        if (manager->player) player = &manager->player->transform();
    if (!player)
        if (GameObject* tagged = GameObject::FindWithTag("Player")) player = &tagged->transform();
    if (!player) return;
    // Brings the player into the obstacle's space, where the part's local position is also
    // measured. With isPositiveDirection, a part at -1 attacks a player at -4 but not one at 0.
    const Vector3 p = transform().InverseTransformPoint(player->position());
    const float q = obstacleObject->transform().localPosition.y;
    if (!(isPositiveDirection ? q > p.y : q < p.y)) return;
    ObstacleEffects::PlaySound(SFXAttackClip, SFXAttack);
    isAttacking = true;
    ObstacleEffects::TraceTriggered(*this);
    Obstacle::SensorTriggered();
}
