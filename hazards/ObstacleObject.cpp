/*
 * Turns a character's contact with the trigger into an effect on the obstacle and an
 * "ObjectTouched" message. Both trigger callbacks end in Touch, which ignores colliders whose
 * object has no VovivCharacter.
 */
#include "hazards/ObstacleObject.hpp"

#include "gameplay/VovivCharacter.hpp"
#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"
#include "state/GameConfig.hpp"

REGISTER_COMPONENT(ObstacleObject);

void ObstacleObject::Awake() { bloodSplat = GetComponent<ObstacleBloodSplatBehaviour>(); }

void ObstacleObject::OnTriggerEnter2D(Collider2D* other) { Touch(other); }

void ObstacleObject::OnTriggerStay2D(Collider2D* other) {
    if (isContinuousChecking) Touch(other);
}

void ObstacleObject::Touch(Collider2D* other) {
    if (!other) return;
    VovivCharacter* character = other->gameObject()->GetComponent<VovivCharacter>();
    if (!character) return;
    if (bloodSplat) {
        const Vector3 at = character->transform().position();
        // Invincible mode changes only the effect shown here. The message below goes out either
        // way, and also when there is no blood component.
        if (GameConfig::Instance()->invincibleMode())
            bloodSplat->SplatInvincible(at);
        else
            bloodSplat->SplatBlood(at);
    }
    SendMessageUpwards("ObjectTouched", static_cast<Object*>(character), true);
}

void ObstacleObject::Reset() {
    if (bloodSplat) bloodSplat->Reset();
}
