/*
 * Respawns a player at this object and notifies its listeners, skipping those whose object has
 * died since it registered.
 */
#include "platform/kit/CheckPointBase.hpp"

#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"

REGISTER_COMPONENT(CheckPointBase);

Routine CheckPointBase::PlayerHitCheckPointCo(int) { co_return; }

void CheckPointBase::SpawnPlayer(CharacterBehaviour* player) {
    if (player) player->RespawnAt(&transform());
    // A listener may register others while being reset: walk by index over what is there now.
    const size_t n = _listeners.size();
    for (size_t i = 0; i < n && i < _listeners.size(); ++i)
        if (IRespawnListener* l = _listeners[i].get()) l->onPlayerRespawnInThisCheckpoint(this, player);
}

void CheckPointBase::AssignObjectToCheckPoint(IRespawnListener* listener) {
    if (!listener) return;
    Listener entry{listener, {}, false};
    // An Object lends its life token, so its entry reads as null after its death. Any other
    // listener cannot be tracked and must outlive this checkpoint's use of it.
    if (auto* object = dynamic_cast<Object*>(listener)) {
        entry.life = object->LifeToken();
        entry.tracked = true;
    }
    _listeners.push_back(entry);
}
