/*
 * Each update measures the horizontal and vertical gaps to the player separately and deactivates
 * the object when either reaches its limit plus the margin: 13.6 across or 9.4 vertically with the
 * default values.
 */
#include "hazards/HideOnFarFromPlayerBehaviour.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/GameManagerBase.hpp"

REGISTER_COMPONENT(HideOnFarFromPlayerBehaviour);

void HideOnFarFromPlayerBehaviour::Update() {
    CharacterBehaviour* player = GameManagerBase::Instance()->Player.get();
    if (!player) return;
    const Vector3 p = player->transform().position(), own = transform().position();
    const float dx = std::fabs(p.x - own.x), dy = std::fabs(p.y - own.y);
    if (dx >= distanceX + margin || dy >= distanceY + margin) gameObject()->SetActive(false);
}
