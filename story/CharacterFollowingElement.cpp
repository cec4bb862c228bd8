/*
 * Moves its object along with the player by holding the offset that Reset measured; Start measures
 * it once, and Reset has to be called again after the object is moved by other means.
 */
#include "story/CharacterFollowingElement.hpp"

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(CharacterFollowingElement);

void CharacterFollowingElement::Reset() {
    deltaPosition = Vector2(0, 0);
    if (!player)
        if (QAVGameManager* gm = QAVGameManager::InstanceQAV()) player = gm->PlayerQAV();
    if (!player) return;
    Vector3 own = transform().position(), p = player->transform().position();
    deltaPosition = Vector2(own.x - p.x, own.y - p.y);
}

void CharacterFollowingElement::Start() { Reset(); }

// An axis switched off keeps the object's own coordinate, and z is never changed. With an offset
// of 2 on x, a player at 5 puts the object at 7.
void CharacterFollowingElement::FixedUpdate() {
    if (!player) return;
    Vector3 own = transform().position(), p = player->transform().position();
    transform().SetPosition(Vector3(x ? p.x + deltaPosition.x : own.x, y ? p.y + deltaPosition.y : own.y, own.z));
}

void CharacterFollowingElement::Fields(Archive& a) {
    a("player", player)("deltaPosition", deltaPosition)("x", x)("y", y);
}
