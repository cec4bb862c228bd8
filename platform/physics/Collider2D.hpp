#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/Bounds.hpp"
#include "platform/physics/Collision2D.hpp"

class Rigidbody2D;

namespace physics_detail {
struct ColliderState;
class World;
}  // namespace physics_detail

// The shape of an object for collisions, triggers and queries. A collider rides on the
// Rigidbody2D of its object or nearest parent, or is static without one. It follows its
// object's transform (position, rotation z, lossy scale) at every physics step and at
// Physics2D::SyncTransforms. Shape fields may be changed at run time.
class Collider2D : public Component {
    VOVIV_COMPONENT(Collider2D, Component)
public:
    ~Collider2D() override;

    bool isTrigger = false;
    Vector2 offset;
    float friction = 0.4f;
    float bounciness = 0.f;

    void Fields(Archive& a) override {
        a("isTrigger", isTrigger)("offset", offset)("friction", friction)("bounciness", bounciness);
        if (a.reading()) CheckExtent(a, "offset", {offset});
    }

    // Authored shapes stay within the world: the physics library asserts on shapes whose
    // extents overflow, so a read value past this is a content error.
    static constexpr float kMaxExtent = 100000.f;
    static void CheckExtent(Archive& a, const char* field, std::initializer_list<Vector2> values);
    static void CheckExtent(Archive& a, const char* field, const std::vector<Vector2>& values);
    // A size or radius read: negative is a content error (a mirrored shape comes from its
    // object's scale, not from its size).
    static void CheckSize(Archive& a, const char* field, Vector2 value);

    // World box of the shape; empty (zero size at the object) while not in the world.
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;
    Rigidbody2D* attachedRigidbody() const;
    bool IsTouching(Collider2D* other) const;
    bool IsTouchingLayers(int layerMask = ~0) const;
    // Brings this shape (and its body) to where its transform is now, ahead of the next step.
    void SyncTransform();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::World;
    physics_detail::ColliderState* state_ = nullptr;
};
