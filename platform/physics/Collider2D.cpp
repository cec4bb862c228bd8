/*
 * Connects a collider component to the physics world and holds the range checks that shape classes
 * run on values they read. Enabling adds the collider and disabling removes it; geometry and
 * touching questions go to World, with state_ marking whether the collider is in it.
 */
#include "platform/physics/Collider2D.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/physics/detail/World.hpp"

using physics_detail::World;

void Collider2D::CheckExtent(Archive& a, const char* field, std::initializer_list<Vector2> values) {
    // The bound is tested as "not within", so NaN, which fails every comparison, is reported too.
    // Exactly 100000 passes.
    for (const Vector2& v : values)
        if (!(std::fabs(v.x) <= kMaxExtent && std::fabs(v.y) <= kMaxExtent)) {
            a.Fail(std::string("field '") + field + "' must stay within " + std::to_string(static_cast<int>(kMaxExtent)) +
                   " units");
            return;
        }
}

void Collider2D::CheckExtent(Archive& a, const char* field, const std::vector<Vector2>& values) {
    // The braces pick the initializer_list overload, which tests the bad value again and writes
    // the message.
    for (const Vector2& v : values)
        if (!(std::fabs(v.x) <= kMaxExtent && std::fabs(v.y) <= kMaxExtent)) return CheckExtent(a, field, {v});
}

void Collider2D::CheckSize(Archive& a, const char* field, Vector2 value) {
    if (value.x < 0 || value.y < 0) a.Fail(std::string("field '") + field + "' expects 0 or more");
}

Collider2D::~Collider2D() {
    if (state_) World::Get().RemoveCollider(this, false);
}

void Collider2D::OnEnable() { World::Get().AddCollider(this); }
void Collider2D::OnDisable() { World::Get().RemoveCollider(this, true); }

void Collider2D::SyncTransform() { World::Get().SyncNow(*this); }

Bounds Collider2D::bounds() const { return World::Get().BoundsOf(*this); }

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!state_ || !World::Finite(point)) return false;
    return World::Get().ContainsPoint(*state_, {point.x, point.y});
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // In the world, the body it was attached to decides, even if its rb is null.
    if (state_ && state_->body) return state_->body->rb;
    // Not in the world: the nearest one up the tree.
    for (const GameObject* g = gameObject(); g;) {
        // The walk starts at the collider's own object, so a body there wins over a parent's.
        if (auto* rb = g->GetComponent<Rigidbody2D>()) return rb;
        const Transform* p = g->transform().parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

bool Collider2D::IsTouching(Collider2D* other) const {
    return other && World::Get().Touching(*this, other, ~0);
}

bool Collider2D::IsTouchingLayers(int layerMask) const { return World::Get().Touching(*this, nullptr, layerMask); }
