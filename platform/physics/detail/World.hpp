#pragma once
// Private to platform/physics: the Box2D world behind the components.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

class Transform;

namespace physics_detail {

// The local fields of a transform and its ancestors, to notice a move without matrix maths.
struct Stamp {
    struct Entry {
        const Transform* t;
        Vector3 position, euler, scale;
    };
    std::vector<Entry> chain;
    bool valid = false;
    // The chain from `from` up to, but not including, `stop` (nullptr: to the root).
    bool Matches(const Transform* from, const Transform* stop) const;
    void Capture(const Transform* from, const Transform* stop);
    // How the chain from `from` to the root changed, in one walk: not at all; only so that
    // every shape keeps its place in the frame of `from` (positions anywhere, turns about z
    // where the chain is upright and its ancestors evenly scaled); or otherwise.
    enum class Change { None, Rigid, Other };
    Change Compare(const Transform* from) const;
};

// A shape in its body's frame, as last built.
struct Geometry {
    enum Kind { None, Polygon, Circle, Edges } kind = None;
    std::vector<b2Vec2> points;  // polygon outline, circle centre, or edge line
    float radius = 0;            // circle radius, or the rounding of a box
    bool SameAs(const Geometry& o) const;
};

struct FixtureRec {
    b2Fixture* fixture;
    float radius;  // true radius for exact overlap tests (the skin is left out)
    // A polygon's world bounds as last worked out, at its body's pose then.
    b2Transform boundsAt{b2Vec2(NAN, NAN), b2Rot(0)};
    b2Vec2 lo{0, 0}, hi{0, 0};
    bool upright = false;
};

struct BodyState;

enum class ShapeKind { Box, Circle, Polygon, Edge, Unknown };

struct ColliderState {
    Collider2D* collider = nullptr;
    ShapeKind kind = ShapeKind::Unknown;
    uint64_t id = 0;
    BodyState* body = nullptr;  // null until attached
    std::vector<FixtureRec> fixtures;
    Stamp stamp;  // from the collider's object up to the body's object
    Geometry built;
    // Fields the fixtures were built with.
    bool isTrigger = false;
    float friction = 0, bounciness = 0;
    int layer = 0;
    std::vector<float> shapeFields;  // offset and shape fields as built
    std::string refusal;  // why the shape is not in the world, as logged
    bool settled = false;   // has been through a sync
    bool movable = false;   // moved after it settled: has a static body of its own
    bool changed = false;   // in World::changed_: its trigger overlaps are looked at again
    bool queued = false;    // in this step's list of ground colliders to sync
    bool unattachedListed = false;  // in World::unattached_
    bool triggerListed = false;     // in World::triggers_
    size_t index = 0;       // in World::colliders_
};

struct BodyState {
    b2Body* body = nullptr;
    Rigidbody2D* rb = nullptr;       // null: a static body of moved colliders, or the ground
    Collider2D* owner = nullptr;     // null with rb: the ground, shared by colliders that never moved
    // A static body's frame: the object of its colliders, or the nearest object above them
    // that they sit on exactly (no offset, turn or scale on the way), which they then share.
    GameObject* anchor = nullptr;
    Ref<GameObject> anchorLife;      // empty once the anchor is freed (a collider may outlive it)
    bool AnchorGone() const { return anchor && !anchorLife.get(); }
    std::vector<ColliderState*> colliders;
    Stamp stamp;                     // from the body's object to the root
    bool posed = false;              // has had a valid pose
    bool nanLogged = false;
    bool massDirty = true;
    // Rigidbody fields as applied.
    RigidbodyType2D type = RigidbodyType2D::Static;
    float gravityScale = 1, linearDrag = 0, angularDrag = 0, mass = 1;
    bool freezeRotation = false, simulated = true;
    // Pending MovePosition / MoveRotation.
    bool hasMove = false, hasRotate = false;
    b2Vec2 moveTarget{0, 0};
    float rotateTarget = 0;
    b2Vec2 keptVelocity{0, 0};
    float keptAngular = 0;
    // Pose and switch at the last trigger pass, to tell which bodies moved since.
    b2Transform passPose{b2Vec2(NAN, NAN), b2Rot(0)};
    bool passEnabled = true;
    // The ground's fixtures spread over several static bodies: Box2D unlinks a fixture by
    // walking its body's list, which made a level's teardown quadratic on one body.
    std::vector<b2Body*> chunks;
    std::vector<int> chunkFixtures;
    b2Body* BodyForNewFixture(b2World& world);
    void FixtureGone(b2World& world, b2Body* from);  // after the fixture is destroyed
    GameObject* object() const;
    const Transform* frame() const;  // null for the ground (the world frame)
};

// Every fixture whose box a query's box touches.
struct QueryAll : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

struct Event {
    enum Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
    Kind kind;
    Ref<Collider2D> a, b;
    int pointCount = 0;
    b2Vec2 points[b2_maxManifoldPoints];
    b2Vec2 normal{0, 0};  // from a towards b
    b2Vec2 va{0, 0}, vb{0, 0};
};

class World : public b2ContactFilter, public b2ContactListener {
public:
    static World& Get();
    static void Install();  // engine hooks

    // Component side.
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c, bool notify);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb, bool notify);
    void ApplyBodyFields(BodyState& b);
    // The fields and a pending mass, before a force, an impulse or a velocity is read or given.
    void SettleBody(BodyState& b);
    // One collider's pose (with its body's) from its transform now, for a query that must see
    // where it is between steps.
    void SyncNow(Collider2D& c);

    // Frame side.
    void Step(float dt);
    void Sync(float dt);
    void ResetSettings();
    void BeforeSceneSwitch();

    // Queries.
    // Colliders added since the last sync take the fields set right after AddComponent.
    void SyncFresh();
    Bounds BoundsOf(const Collider2D& c);
    bool ContainsPoint(const ColliderState& s, b2Vec2 p);
    bool Touching(const Collider2D& a, const Collider2D* b, int mask);
    std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 dir, float distance, int mask, bool all,
                                      const Physics2D::Skip* skip = nullptr);
    bool AnyNear(const Bounds& area, int mask, const Physics2D::Skip* skip);
    bool RaycastOnly(const Collider2D& c, Vector2 origin, Vector2 dir, float distance, int mask, RaycastHit2D& hit);
    std::vector<RaycastHit2D> ShapeCast(const b2Shape& shape, Vector2 dir, float distance, int mask, bool all);
    std::vector<Collider2D*> Overlap(const b2Shape& shape, const b2Transform& xf, float radius, int mask, bool all);
    void RefilterLayers(int a, int b);

    b2World& world() { return *world_; }
    uint32_t ignore[32] = {};  // bit j of ignore[i]: layers i and j do not collide
    Vector2 gravity{0, -9.81f};

    static int LayerOf(const Collider2D* c);
    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    static bool InWorld(const Collider2D* c) { return c->state_ && c->state_->body && !c->state_->fixtures.empty(); }
    static bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
    static void Refuse(const std::string& what);

    // b2ContactFilter / b2ContactListener.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    World();
    BodyState* ResolveBody(Collider2D* c);
    // The first rigidbody of `g` in the world, or null; a look-up when it has none.
    BodyState* FirstBodyOn(const GameObject* g) const;
    void Attach(ColliderState& s);
    void Detach(ColliderState& s);
    void DestroyFixtures(ColliderState& s);
    void BuildFixtures(ColliderState& s);
    void BuildShape(ColliderState& s);
    Geometry ComputeGeometry(const ColliderState& s, std::string& refusal) const;
    bool SyncBody(BodyState& b, float dt);
    void Reanchor(BodyState& b);  // its anchor is gone: its colliders find bodies anew, and it goes
    void SyncCollider(ColliderState& s, bool bodyMoved);
    void ApplyMass(BodyState& b);
    void WriteBack();
    void TriggerPass();
    // Its trigger overlaps may have changed: it moved, was built anew or changed layer.
    void MarkChanged(ColliderState& s);
    void MarkBodyChanged(BodyState& b);
    void CollisionStays();
    void DropPairsOf(const Collider2D* c, bool notify);
    void Flush();
    void Deliver(const Event& e);
    Event ContactEvent(Event::Kind kind, b2Contact* contact) const;
    BodyState* NewStaticBody(Collider2D* owner, GameObject* anchor);
    static GameObject* AnchorOf(const Collider2D* c);
    std::unordered_map<const GameObject*, BodyState*> anchored_;  // static bodies by frame
    void DestroyBody(BodyState* b);

    std::unique_ptr<b2World> world_;
    BodyState* ground_ = nullptr;
    uint64_t nextId_ = 0;
    std::vector<ColliderState*> colliders_;  // by id; null where removed, until the next step
    size_t colliderHoles_ = 0;
    void CompactColliders();
    std::vector<BodyState*> bodies_;        // by creation
    std::unordered_map<const GameObject*, int> bodiesOn_;  // rigidbodies in the world, by object
    std::vector<ColliderState*> fresh_;     // added since the last sync (queries sync them)
    // Ground colliders are not looked at every step: only those added since the last step,
    // those under a transform that changed, and those whose shape is refused until it mends.
    std::vector<ColliderState*> stepFresh_;
    std::vector<ColliderState*> refused_;
    std::vector<ColliderState*> unattached_;  // lost their body; attach once active again
    void SyncGround();
    std::vector<Transform*> changedStack_;  // SyncGround's walk, kept for its room
    struct Pair {
        Ref<Collider2D> a, b;
        bool seen;
    };
    std::map<std::pair<uint64_t, uint64_t>, Pair> pairs_;  // trigger overlaps, by ids
    std::vector<ColliderState*> changed_;  // since the last trigger pass
    std::vector<ColliderState*> triggers_;  // the triggers with fixtures in the world
    size_t triggerFixtures_ = 0;            // their fixtures
    bool allChanged_ = false;              // the layer matrix changed: every pair is looked at again
    // TriggerPass's working lists, kept for their room.
    std::vector<ColliderState*> passChanged_;
    std::vector<std::pair<uint64_t, uint64_t>> passEntered_;
    std::vector<b2Fixture*> passMovers_;
    QueryAll passQuery_;
    std::vector<Event> pending_;
    std::unordered_set<const b2Contact*> begunThisStep_;
    bool flushing_ = false;
    bool switching_ = false;  // the old scene is being dropped: only kept objects hear of it
    bool stepping_ = false;
};

}  // namespace physics_detail
