/*
 * Reports the player's contact with a trigger volume by sending named messages up the hierarchy.
 * Enter and stay share one path, where isTriggered blocks repeats if isOnlyOnce is set.
 */
#include "gameplay/QAVSensor.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"

REGISTER_COMPONENT(QAVSensor);

void QAVSensor::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) { isTriggered = false; }

void QAVSensor::Fire() {
    isTriggered = true;
    SendMessageUpwards(handlerFunctionName.empty() ? std::string("SensorTriggered") : handlerFunctionName);
}

void QAVSensor::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag(TAG_PLAYER) || (isOnlyOnce && isTriggered)) return;
    Fire();
}

void QAVSensor::OnTriggerStay2D(Collider2D* other) {
    // With isOnlyOnce also on, a player respawned inside the volume can fire it again without
    // re-entering.
    if (!isContinueChecking) return;
    OnTriggerEnter2D(other);
}

void QAVSensor::OnTriggerExit2D(Collider2D* other) {
    if (!other || !other->CompareTag(TAG_PLAYER) || handlerOutFunctionName.empty()) return;
    SendMessageUpwards(handlerOutFunctionName);
}
