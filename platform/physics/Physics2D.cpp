/*
 * Checks and converts the arguments of physics queries and settings, then passes them to the
 * single World. The one-result and All forms of a query share a path: an `all` flag tells World
 * which is wanted, and First cuts the returned list down to one entry or an empty result. Layer
 * settings live in World::ignore, one row of 32 bits per layer, which is kept symmetric so that
 * either row of a pair gives the same answer.
 */
#include "platform/physics/Physics2D.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/detail/World.hpp"

using physics_detail::World;

bool Physics2D::queriesHitTriggers = true;
bool Physics2D::queriesStartInColliders = true;

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {
b2Vec2 B(Vector2 v) { return {v.x, v.y}; }

// Keeps both the row index and the shift of a 32-bit mask in range.
bool ValidLayer(int l) { return l >= 0 && l < 32; }

// A box as a Box2D shape, or false when it is not one.
bool MakeBox(Vector2 center, Vector2 size, float angle, b2PolygonShape& out) {
    if (!World::Finite(center) || !World::Finite(size) || !std::isfinite(angle)) return false;
    // A mirrored size is accepted by its absolute value: (-2, 1) gives half extents 1 and 0.5. A
    // side thinner than Box2D's slop is turned down, as it makes no usable polygon.
    if (std::fabs(size.x) < b2_linearSlop || std::fabs(size.y) < b2_linearSlop) return false;
    // Center and angle are baked into the vertices, so the box is already in world coordinates.
    out.SetAsBox(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, B(center), angle * Mathf::Deg2Rad);
    // Box2D gives polygons a small skin radius by default; zero makes the query use the exact box.
    out.m_radius = 0;
    return true;
}

// An empty list becomes a hit without a collider, which tests false.
RaycastHit2D First(const std::vector<RaycastHit2D>& hits) { return hits.empty() ? RaycastHit2D{} : hits[0]; }
Collider2D* First(const std::vector<Collider2D*>& found) { return found.empty() ? nullptr : found[0]; }

// A point is queried as a circle of radius 0, placed by the transform rather than by the shape's
// own center.
std::vector<Collider2D*> PointQuery(Vector2 p, int mask, bool all) {
    if (!World::Finite(p)) return {};
    b2CircleShape point;
    point.m_radius = 0;
    b2Transform xf(B(p), b2Rot(0));
    return World::Get().Overlap(point, xf, 0, mask, all);
}

std::vector<Collider2D*> CircleQuery(Vector2 c, float r, int mask, bool all) {
    // Radius 0 is allowed and acts as a point; a negative or non-finite one finds nothing.
    if (!World::Finite(c) || !std::isfinite(r) || r < 0) return {};
    b2CircleShape circle;
    circle.m_radius = r;
    b2Transform xf(B(c), b2Rot(0));
    return World::Get().Overlap(circle, xf, r, mask, all);
}

std::vector<Collider2D*> BoxQuery(Vector2 c, Vector2 size, float angle, int mask, bool all) {
    b2PolygonShape box;
    // A box that is too thin finds nothing; it does not turn into a line query.
    if (!MakeBox(c, size, angle, box)) return {};
    b2Transform id;
    // The vertices already hold the placement, so any other transform would move the box twice.
    id.SetIdentity();
    return World::Get().Overlap(box, id, 0, mask, all);
}

std::vector<RaycastHit2D> BoxCastQuery(Vector2 origin, Vector2 size, float angle, Vector2 dir, float distance,
                                       int mask, bool all) {
    b2PolygonShape box;
    if (!MakeBox(origin, size, angle, box)) return {};
    return World::Get().ShapeCast(box, dir, distance, mask, all);
}
}  // namespace

Vector2 Physics2D::gravity() { return World::Get().gravity; }

void Physics2D::SetGravity(Vector2 g) {
    // One bad component refuses the whole vector, and the previous gravity stays in force.
    if (!World::Finite(g)) {
        World::Refuse("Physics2D: NaN gravity refused");
        return;
    }
    World& w = World::Get();
    // The value is kept twice: gravity() reads this copy, while Box2D steps with its own.
    w.gravity = g;
    w.world().SetGravity(B(g));
    // Box2D does not integrate sleeping bodies, so a resting one would ignore the new gravity
    // until something woke it.
    for (b2Body* b = w.world().GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return First(World::Get().Raycast(origin, direction, distance, layerMask, false));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, const Skip& skip) {
    return First(World::Get().Raycast(origin, direction, distance, layerMask, false, &skip));
}

bool Physics2D::AnyNear(const Bounds& area, int layerMask, const Skip& skip) {
    return World::Get().AnyNear(area, layerMask, &skip);
}

bool Physics2D::RaycastOnly(const Collider2D& collider, Vector2 origin, Vector2 direction, float distance,
                            int layerMask, RaycastHit2D& hit) {
    return World::Get().RaycastOnly(collider, origin, direction, distance, layerMask, hit);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return World::Get().Raycast(origin, direction, distance, layerMask, true);
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                int layerMask) {
    return First(BoxCastQuery(origin, size, angle, direction, distance, layerMask, false));
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance, int layerMask) {
    return BoxCastQuery(origin, size, angle, direction, distance, layerMask, true);
}

Collider2D* Physics2D::OverlapPoint(Vector2 p, int mask) { return First(PointQuery(p, mask, false)); }
Collider2D* Physics2D::OverlapCircle(Vector2 c, float r, int mask) { return First(CircleQuery(c, r, mask, false)); }
Collider2D* Physics2D::OverlapBox(Vector2 c, Vector2 size, float angle, int mask) {
    return First(BoxQuery(c, size, angle, mask, false));
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p, int mask) { return PointQuery(p, mask, true); }
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 c, float r, int mask) {
    return CircleQuery(c, r, mask, true);
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 c, Vector2 size, float angle, int mask) {
    return BoxQuery(c, size, angle, mask, true);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Debug::LogError("IgnoreLayerCollision: layer numbers must be in the range 0 to 31 (" + std::to_string(a) +
                        ", " + std::to_string(b) + ")");
        return;
    }
    World& w = World::Get();
    // The rows mirror each other, so one bit answers for both. Leaving here when nothing changes
    // spares the refiltering, which marks all colliders for the next trigger pass.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        // Both rows must change, since the contact filter looks up only one of them. For layers 3
        // and 5, row 3 gains bit 5 (value 32) and row 5 gains bit 3 (value 8).
        w.ignore[a] |= 1u << b;
        w.ignore[b] |= 1u << a;
    } else {
        w.ignore[a] &= ~(1u << b);
        w.ignore[b] &= ~(1u << a);
    }
    // Existing contacts and trigger pairs were judged by the old matrix, so they have to be looked
    // at again.
    w.RefilterLayers(a, b);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    // A layer out of range reads as not ignored, without a log entry.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (World::Get().ignore[a] >> b) & 1u;
}

int Physics2D::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    // The rows store what is ignored, so the mask is the complement: with only layer 5 ignored,
    // ~32 gives -33, every bit but the fifth.
    return static_cast<int>(~World::Get().ignore[layer]);
}

void Physics2D::SyncTransforms() { World::Get().Sync(0); }

void Physics2D::Simulate(float dt) { World::Get().Step(dt); }
