/*
 * Stands the player at a checkpoint and announces his touch through PlayerHit. A touch changes
 * nothing in the checkpoint itself: the subscriber decides, and a later restart comes back through
 * SpawnPlayer.
 */
#include "gameplay/QAVCheckPoint.hpp"

#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider2D.hpp"

REGISTER_COMPONENT(QAVCheckPoint);

void QAVCheckPoint::SpawnPlayer(CharacterBehaviour* player) {
    auto* character = dynamic_cast<VovivCharacter*>(player);
    if (!character) {
        Debug::LogError("QAVCheckPoint " + gameObject()->name + ": the player is not a VovivCharacter");
        return;
    }
    character->RespawnAt(&transform(), isFacingRightOnSpawn);
    // The count is taken once, so a listener registered during a callback waits for the next
    // respawn; the second test keeps the index valid if the list shrinks.
    const size_t n = _listeners.size();
    for (size_t i = 0; i < n && i < _listeners.size(); ++i)
        if (IRespawnListener* l = _listeners[i].get()) l->onPlayerRespawnInThisCheckpoint(this, player);
}

Routine QAVCheckPoint::PlayerHitCheckPointCo(int) { co_return; }

void QAVCheckPoint::OnTriggerEnter2D(Collider2D* collision) {
    if (hasPlayerBeenHere || !collision) return;
    GameObject* other = collision->gameObject();
    if (!other->GetComponent<CharacterBehaviour>() || other->tag != "Player") return;
    PlayerHit.Invoke(this);
}
