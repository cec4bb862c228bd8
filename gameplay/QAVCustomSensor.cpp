/*
 * Fires the sensor when its one chosen object touches it.
 */
#include "gameplay/QAVCustomSensor.hpp"

#include "gameplay/QAVGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/physics/Collider2D.hpp"

REGISTER_COMPONENT(QAVCustomSensor);

void QAVCustomSensor::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !customTrigger || other->gameObject() != customTrigger.get()) return;
    if (isOnlyOnce && isTriggered) return;
    QAVGameManager* gameManager = QAVGameManager::InstanceQAV();
    CharacterBehaviour* player = gameManager ? gameManager->Player.get() : nullptr;
    // Without a game manager or a player this test passes, so the sensor still works there.
    if (player && player->IsDead) return;
    Fire();
}

// Repeats the entry checks during contact, so a touch refused while the player was dead can still
// fire later.
void QAVCustomSensor::OnTriggerStay2D(Collider2D* other) {
    if (!isContinueChecking) return;
    OnTriggerEnter2D(other);
}
