/*
 * Moves the animator to state 1, with a sound, when a collider tagged as the player enters, and to
 * state 2 when it leaves.
 */
#include "hazards/GoodMemoryObject.hpp"

#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(GoodMemoryObject);

void GoodMemoryObject::Start() { animator = GetComponent<Animator>(); }

void GoodMemoryObject::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(TAG_PLAYER)) return;
    if (sfxHit) SoundManager::Instance()->Play(sfxHit);
    if (animator) animator->SetInteger("state", 1);
}

void GoodMemoryObject::OnTriggerExit2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(TAG_PLAYER)) return;
    // Entering again sets 1 once more and repeats the sound.
    if (animator) animator->SetInteger("state", 2);
}
