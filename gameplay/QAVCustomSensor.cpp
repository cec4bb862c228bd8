#include "gameplay/QAVCustomSensor.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/GameManagerBase.hpp"
#include "platform/physics/Collider2D.hpp"

REGISTER_COMPONENT(QAVCustomSensor);

void QAVCustomSensor::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !customTrigger || other->gameObject() != customTrigger.get()) return;
    if (isOnlyOnce && isTriggered) return;
    CharacterBehaviour* player = GameManagerBase::Instance()->Player.get();
    if (player && player->IsDead) return;
    Fire();
}

void QAVCustomSensor::OnTriggerStay2D(Collider2D* other) {
    if (!isContinueChecking) return;
    OnTriggerEnter2D(other);
}
