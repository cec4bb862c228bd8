/*
 * Each physics step turns the player's horizontal distance from the lift into mirrored door
 * offsets and flips the zombie toward him. OpenRatio and FacingScale hold no state; FixedUpdate
 * applies their results. Open and Close tween the same door positions, so isAutomatic must be
 * false for them to last, or FixedUpdate overwrites the slide.
 */
#include "stages/stage1-3/LiftZombie.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(LiftZombie);

void LiftZombie::Fields(Archive& a) {
    a("leftDoor", leftDoor)("rightDoor", rightDoor)("zombie", zombie)("player", player)("isAutomatic", isAutomatic)(
        "door_maxDistance", door_maxDistance)("maxDistance", maxDistance)("minDistance", minDistance);
}

// Replaces any player loaded through Fields. If none is found, FixedUpdate leaves both doors and
// zombie alone.
void LiftZombie::Start() { player = FindObjectOfType<VovivCharacter>(); }

float LiftZombie::OpenRatio(float d, float minDistance, float maxDistance) {
    if (maxDistance <= minDistance) return d <= minDistance ? 1.f : 0.f;
    // With limits 4 and 10, a distance of 7 gives 1 - 3 / 6 = 0.5, which puts the doors at -0.8
    // and 0.8. The clamp keeps the result between 0 and 1.
    d = std::max(std::min(d, maxDistance), minDistance);
    return 1 - (d - minDistance) / (maxDistance - minDistance);
}

// A negative scale faces right. An equal x counts as left, and a scale that already has the right
// sign keeps its size.
float LiftZombie::FacingScale(float playerX, float zombieX, float scaleX) {
    if (playerX > zombieX && scaleX > 0) return -1;
    if (playerX <= zombieX && scaleX < 0) return 1;
    return scaleX;
}

void LiftZombie::FixedUpdate() {
    if (!player) return;
    const float playerX = player->transform().position().x;
    if (isAutomatic && leftDoor && rightDoor) {
        const float t = OpenRatio(std::fabs(playerX - transform().position().x), minDistance, maxDistance);
        for (auto [door, x] : {std::pair{leftDoor.get(), -t * door_maxDistance}, std::pair{rightDoor.get(), t * door_maxDistance}}) {
            Vector3 p = door->transform().localPosition;
            p.x = x;
            door->transform().localPosition = p;
        }
    }
    if (zombie) {
        const Vector3 scale = zombie->transform().localScale;
        const float facing = FacingScale(playerX, zombie->transform().position().x, scale.x);
        // Written only on a flip, which also sets the y scale to 1.
        if (facing != scale.x) zombie->transform().localScale = Vector3{facing, 1, scale.z};
    }
}

void LiftZombie::MoveDoors(float leftX, float rightX) {
    auto slide = [](GameObject* door, float x) {
        if (!door) return;
        const Vector3 p = door->transform().localPosition;
        NamedTween::MoveTo(door, {{"position", Vector3{x, p.y, p.z}}, {"time", 0.5f}, {"islocal", true}});
    };
    slide(leftDoor.get(), leftX);
    slide(rightDoor.get(), rightX);
}

void LiftZombie::Open() { MoveDoors(-door_maxDistance, door_maxDistance); }

void LiftZombie::Close() { MoveDoors(0, 0); }
