/*
 * Shifts the character back by as much as its box sticks out of the level box. Start looks up both
 * colliders and the player, and Update then clamps each frame while the character lives. The
 * corrections of all sides are summed and applied as one move, and KillPlayer is asked at most
 * once, after that move.
 */
#include "platform/kit/PlayerBoundsClamp.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"

REGISTER_COMPONENT(PlayerBoundsClamp);

void PlayerBoundsClamp::Start() {
    _player = GetComponent<CharacterBehaviour>();
    _playerCollider = GetComponent<BoxCollider2D>();
    if (GameObject* bounds = GameObject::FindWithTag("LevelBounds")) _bounds = bounds->GetComponent<BoxCollider2D>();
}

void PlayerBoundsClamp::Update() {
    if (_player && _player->IsDead) return;
    Clamp();
}

void PlayerBoundsClamp::Clamp() {
    Bounds limits, box;
    // Missing bounds, or bounds turned off the quarter angles, leave the character unclamped.
    if (!RaycastController::BoxOf(_bounds.get(), limits) || !_playerCollider) return;
    // The character's own collider may be off (dead): measure its box from the fields.
    const Transform& t = _playerCollider->transform();
    Vector3 s = t.lossyScale();
    Vector3 c = t.TransformPoint(Vector3(_playerCollider->offset.x, _playerCollider->offset.y, 0));
    box = Bounds::FromCenterExtents(
        {c.x, c.y}, {std::abs(_playerCollider->size.x * s.x) * 0.5f, std::abs(_playerCollider->size.y * s.y) * 0.5f});

    Vector2 move;
    bool kill = false;
    // The correction is signed: a right edge at 10.5 against a limit of 10 adds -0.5. A Kill side
    // corrects the position too, then raises the flag.
    auto side = [&](BoundsBehavior b, bool crossed, float& axis, float by) {
        if (b == BoundsBehavior::Nothing || !crossed) return;
        axis += by;
        if (b == BoundsBehavior::Kill) kill = true;
    };
    side(Above, box.max().y > limits.max().y, move.y, limits.max().y - box.max().y);
    side(Below, box.min().y < limits.min().y, move.y, limits.min().y - box.min().y);
    side(Right, box.max().x > limits.max().x, move.x, limits.max().x - box.max().x);
    side(Left, box.min().x < limits.min().x, move.x, limits.min().x - box.min().x);
    if (move.x != 0 || move.y != 0) transform().Translate(Vector3(move.x, move.y, 0));
    if (kill) KillPlayer();
}
