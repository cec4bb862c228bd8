#pragma once
#include <functional>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/physics/Bounds.hpp"

class Collider2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // of the cast's length

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

// The physics world: gravity, queries by layer mask and the layer collision matrix. Queries
// see the colliders where the last step or SyncTransforms left them.
class Physics2D {
public:
    // Colliders a query passes over as if they were not there (a character's own shapes).
    using Skip = std::function<bool(const Collider2D*)>;

    static Vector2 gravity();
    static void SetGravity(Vector2 g);

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                int layerMask = ~0);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                                int layerMask = ~0);  // nearest first
    // The nearest hit of a collider `skip` keeps.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, const Skip& skip);
    // False when no query inside `area` can meet a collider of `layerMask` that `skip` keeps:
    // the broad phase holds none near it. True only says one may be there.
    static bool AnyNear(const Bounds& area, int layerMask, const Skip& skip);
    // The hit of a ray on `collider` alone, as Raycast finds it where nothing else is in the way.
    // False when that is not told from the collider alone (it has several shapes, the ray is very
    // long or may start in colliders): `hit` then says nothing.
    static bool RaycastOnly(const Collider2D& collider, Vector2 origin, Vector2 direction, float distance,
                            int layerMask, RaycastHit2D& hit);
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                float distance = Mathf::Infinity, int layerMask = ~0);
    static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance = Mathf::Infinity, int layerMask = ~0);

    static Collider2D* OverlapPoint(Vector2 point, int layerMask = ~0);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = ~0);
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = ~0);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = ~0);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = ~0);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask = ~0);

    // The 32x32 layer collision matrix, for contacts and triggers (queries use their mask).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static int GetLayerCollisionMask(int layer);

    static bool queriesHitTriggers;
    static bool queriesStartInColliders;

    // Pushes every collider's transform into the world now.
    static void SyncTransforms();
    // One physics step with its callbacks, outside the frame (tests).
    static void Simulate(float dt);
};
