#include "platform/physics/detail/World.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "platform/core/Engine.hpp"
#include "platform/core/Guard.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/EdgeCollider2D.hpp"
#include "platform/physics/PolygonCollider2D.hpp"

namespace physics_detail {

namespace {
// Shapes thinner than this are refused: Box2D welds closer points and fails on the rest.
constexpr float kMinSize = b2_linearSlop;
constexpr float kMinArea = 1e-5f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
Vector2 V(b2Vec2 v) { return {v.x, v.y}; }

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f + 1e-6f * std::max(std::fabs(a), std::fabs(b)); }

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Drops points too close to their neighbour, so Box2D never welds a shape away.
std::vector<b2Vec2> Weld(const std::vector<b2Vec2>& in, bool closed) {
    std::vector<b2Vec2> out;
    for (const b2Vec2& p : in)
        if (out.empty() || b2Distance(out.back(), p) >= kMinSize) out.push_back(p);
    while (closed && out.size() > 1 && b2Distance(out.front(), out.back()) < kMinSize) out.pop_back();
    return out;
}

bool IsConvex(const std::vector<b2Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
    return true;
}

bool TriangleOk(b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, c) * 0.5f > kMinArea && b2Distance(a, b) >= kMinSize && b2Distance(b, c) >= kMinSize &&
           b2Distance(c, a) >= kMinSize;
}

// Convex pieces of a counter-clockwise outline: itself when Box2D takes it whole, else ear-clipped triangles.
std::vector<std::vector<b2Vec2>> ConvexPieces(std::vector<b2Vec2> p) {
    std::vector<std::vector<b2Vec2>> out;
    if (p.size() >= 3 && p.size() <= b2_maxPolygonVertices && IsConvex(p) && SignedArea(p) > kMinArea) {
        bool spaced = true;
        for (size_t i = 0; i < p.size() && spaced; ++i)
            for (size_t j = i + 1; j < p.size(); ++j)
                if (b2Distance(p[i], p[j]) < kMinSize) spaced = false;
        if (spaced) {
            out.push_back(p);
            return out;
        }
    }
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    while (idx.size() > 3) {
        bool clipped = false;
        for (size_t k = 0; k < idx.size(); ++k) {
            size_t ip = idx[(k + idx.size() - 1) % idx.size()], ic = idx[k], in = idx[(k + 1) % idx.size()];
            float cr = Cross(p[ip], p[ic], p[in]);
            if (cr < 0) continue;  // reflex
            bool inside = false;
            if (cr > 0)
                for (size_t m : idx) {
                    if (m == ip || m == ic || m == in) continue;
                    if (Cross(p[ip], p[ic], p[m]) >= 0 && Cross(p[ic], p[in], p[m]) >= 0 &&
                        Cross(p[in], p[ip], p[m]) >= 0) {
                        inside = true;
                        break;
                    }
                }
            if (inside) continue;
            if (TriangleOk(p[ip], p[ic], p[in])) out.push_back({p[ip], p[ic], p[in]});
            idx.erase(idx.begin() + static_cast<long>(k));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-crossing outline: keep what was found
    }
    if (idx.size() == 3 && TriangleOk(p[idx[0]], p[idx[1]], p[idx[2]])) out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

template <class F>
void Guarded(Component* c, const char* what, F&& f) {
    GuardedCall(c, what, std::forward<F>(f));
}

struct QueryAll : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// Exact distance between two core shapes, their true radii added by the caller.
float CoreDistance(const b2Shape* sa, const b2Transform& xa, const b2Shape* sb, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(sa, 0);
    in.proxyB.Set(sb, 0);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance;
}

bool Overlaps(const b2Shape* sa, const b2Transform& xa, float ra, const b2Shape* sb, const b2Transform& xb, float rb) {
    return CoreDistance(sa, xa, sb, xb) < ra + rb + 10.f * b2_epsilon;
}

}  // namespace

namespace {
// The authored shape fields, flat, so a run-time edit shows without any matrix maths.
template <class F>
void VisitShapeFields(const Collider2D& c, ShapeKind kind, F&& f) {
    f(c.offset.x);
    f(c.offset.y);
    switch (kind) {
        case ShapeKind::Box: {
            auto& box = static_cast<const BoxCollider2D&>(c);
            f(box.size.x);
            f(box.size.y);
            f(box.edgeRadius);
            break;
        }
        case ShapeKind::Circle: f(static_cast<const CircleCollider2D&>(c).radius); break;
        case ShapeKind::Polygon:
        case ShapeKind::Edge: {
            const std::vector<Vector2>& pts = kind == ShapeKind::Polygon
                                                  ? static_cast<const PolygonCollider2D&>(c).points
                                                  : static_cast<const EdgeCollider2D&>(c).points;
            f(static_cast<float>(pts.size()));
            for (Vector2 p : pts) {
                f(p.x);
                f(p.y);
            }
            break;
        }
        case ShapeKind::Unknown: break;
    }
}

ShapeKind KindOf(const Collider2D* c) {
    if (dynamic_cast<const BoxCollider2D*>(c)) return ShapeKind::Box;
    if (dynamic_cast<const CircleCollider2D*>(c)) return ShapeKind::Circle;
    if (dynamic_cast<const PolygonCollider2D*>(c)) return ShapeKind::Polygon;
    if (dynamic_cast<const EdgeCollider2D*>(c)) return ShapeKind::Edge;
    return ShapeKind::Unknown;
}

void CaptureShapeFields(const Collider2D& c, ShapeKind kind, std::vector<float>& out) {
    out.clear();
    VisitShapeFields(c, kind, [&](float v) { out.push_back(v); });
}

bool SameShapeFields(const Collider2D& c, ShapeKind kind, const std::vector<float>& kept) {
    size_t i = 0;
    bool same = true;
    VisitShapeFields(c, kind, [&](float v) {
        // Bitwise, so that a NaN edit is noticed once and not every step.
        same = same && i < kept.size() && std::memcmp(&kept[i], &v, sizeof v) == 0;
        ++i;
    });
    return same && i == kept.size();
}
}  // namespace

// ---- Stamp -------------------------------------------------------------------------------

bool Stamp::Matches(const Transform* from, const Transform* stop) const {
    if (!valid) return false;
    size_t i = 0;
    for (const Transform* t = from; t && t != stop; t = t->parent(), ++i) {
        if (i >= chain.size()) return false;
        const Entry& e = chain[i];
        // Bitwise, so that a NaN field reads as unchanged and is refused once.
        if (e.t != t || std::memcmp(&e.position, &t->localPosition, sizeof(Vector3)) != 0 ||
            std::memcmp(&e.euler, &t->localEulerAngles, sizeof(Vector3)) != 0 ||
            std::memcmp(&e.scale, &t->localScale, sizeof(Vector3)) != 0)
            return false;
    }
    return i == chain.size();
}

void Stamp::Capture(const Transform* from, const Transform* stop) {
    chain.clear();
    for (const Transform* t = from; t && t != stop; t = t->parent())
        chain.push_back({t, t->localPosition, t->localEulerAngles, t->localScale});
    valid = true;
}

bool Geometry::SameAs(const Geometry& o) const {
    if (kind != o.kind || points.size() != o.points.size() || !Near(radius, o.radius)) return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (!Near(points[i].x, o.points[i].x) || !Near(points[i].y, o.points[i].y)) return false;
    return true;
}

GameObject* BodyState::object() const { return rb ? rb->gameObject() : owner ? owner->gameObject() : nullptr; }

const Transform* BodyState::frame() const {
    GameObject* go = object();
    return go ? &go->transform() : nullptr;
}

// ---- World -------------------------------------------------------------------------------

World& World::Get() {
    // Never freed: colliders may still be destroyed while the process exits.
    static World* w = new World();
    return *w;
}

World::World() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
    world_->SetContactFilter(this);
    world_->SetContactListener(this);
    world_->SetAutoClearForces(true);
    // Static colliders share one body until they move: Box2D's step walks every body.
    ground_ = new BodyState();
    b2BodyDef def;
    ground_->body = world_->CreateBody(&def);
    ground_->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(ground_);
    ground_->posed = true;
    bodies_.push_back(ground_);
}

void World::Install() {
    Engine::Get().AddHook(EnginePhase::PhysicsStep, [] { World::Get().Step(Time::fixedDeltaTime()); });
    Engine::Get().AddSceneSwitchHook([](const std::string& scene) {
        if (scene.empty())
            World::Get().ResetSettings();
        else
            World::Get().BeforeSceneSwitch();
    });
}

namespace {
[[maybe_unused]] const bool installed = (World::Install(), true);
}

void World::ResetSettings() {
    for (auto& m : ignore) m = 0;
    gravity = {0, -9.81f};
    world_->SetGravity({gravity.x, gravity.y});
    Physics2D::queriesHitTriggers = true;
    Physics2D::queriesStartInColliders = true;
    pairs_.clear();
    pending_.clear();
}

void World::BeforeSceneSwitch() { switching_ = true; }

int World::LayerOf(const Collider2D* c) {
    int l = c->gameObject() ? c->gameObject()->layer : 0;
    return (l >= 0 && l < 32) ? l : 0;
}

void World::Refuse(const std::string& what) { Debug::LogWarning(what); }

// ---- Bodies and colliders ------------------------------------------------------------------

BodyState* World::NewStaticBody(Collider2D* owner) {
    auto* b = new BodyState();
    b->owner = owner;
    b2BodyDef def;
    def.type = b2_staticBody;
    b->body = world_->CreateBody(&def);
    b->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(b);
    bodies_.push_back(b);
    return b;
}

void World::DestroyBody(BodyState* b) {
    for (ColliderState* s : std::vector<ColliderState*>(b->colliders)) Detach(*s);
    world_->DestroyBody(b->body);
    std::erase(bodies_, b);
    delete b;
}

void World::AddBody(Rigidbody2D* rb) {
    if (rb->state_) return;
    auto* b = new BodyState();
    b->rb = rb;
    b2BodyDef def;
    def.type = b2_staticBody;
    b->body = world_->CreateBody(&def);
    b->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(b);
    bodies_.push_back(b);
    rb->state_ = b;
    ApplyBodyFields(*b);
    b->body->SetLinearVelocity(B(rb->velocity_));
    b->body->SetAngularVelocity(rb->angularVelocity_ * Mathf::Deg2Rad);
    SyncBody(*b, 0);
    // Colliders below that rode on another body (or their own) move onto this one.
    for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>(false)) {
        ColliderState* s = c->state_;
        if (s && s->body != b && ResolveBody(c) == b) {
            Detach(*s);
            Attach(*s);
        }
    }
    Flush();
}

void World::RemoveBody(Rigidbody2D* rb, bool notify) {
    BodyState* b = rb->state_;
    if (!b) return;
    rb->velocity_ = V(b->body->GetLinearVelocity());
    rb->angularVelocity_ = b->body->GetAngularVelocity() * Mathf::Rad2Deg;
    std::vector<ColliderState*> riders = b->colliders;
    rb->state_ = nullptr;
    DestroyBody(b);
    if (!notify) return;  // the object is being freed
    // Riders whose objects stay active fall back to another body now; the rest attach at the next step.
    for (ColliderState* s : riders)
        if (s->collider->isActiveAndEnabled()) Attach(*s);
    Flush();
}

void World::ApplyBodyFields(BodyState& b) {
    Rigidbody2D* rb = b.rb;
    if (!rb) return;
    b2Body* body = b.body;
    if (b.type != rb->bodyType || !b.posed) {
        b.type = rb->bodyType;
        body->SetType(b.type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                      : b.type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                             : b2_staticBody);
        b.massDirty = true;
    }
    if (b.gravityScale != rb->gravityScale && std::isfinite(rb->gravityScale)) {
        b.gravityScale = rb->gravityScale;
        body->SetGravityScale(b.gravityScale);
    }
    if (b.linearDrag != rb->linearDrag && std::isfinite(rb->linearDrag)) {
        b.linearDrag = rb->linearDrag;
        body->SetLinearDamping(std::max(0.f, b.linearDrag));
    }
    if (b.angularDrag != rb->angularDrag && std::isfinite(rb->angularDrag)) {
        b.angularDrag = rb->angularDrag;
        body->SetAngularDamping(std::max(0.f, b.angularDrag));
    }
    if (b.freezeRotation != rb->freezeRotation) {
        b.freezeRotation = rb->freezeRotation;
        body->SetFixedRotation(b.freezeRotation);
        b.massDirty = true;
    }
    if (b.mass != rb->mass) {
        b.mass = rb->mass;
        b.massDirty = true;
    }
    if (b.simulated != rb->simulated) {
        b.simulated = rb->simulated;
        body->SetEnabled(b.simulated);
    }
    // A fresh body starts from the rigidbody's own defaults.
    if (!b.posed) {
        body->SetGravityScale(rb->gravityScale);
        body->SetLinearDamping(std::max(0.f, rb->linearDrag));
        body->SetAngularDamping(std::max(0.f, rb->angularDrag));
        body->SetFixedRotation(rb->freezeRotation);
        body->SetEnabled(rb->simulated);
        b.gravityScale = rb->gravityScale;
        b.linearDrag = rb->linearDrag;
        b.angularDrag = rb->angularDrag;
        b.freezeRotation = rb->freezeRotation;
        b.simulated = rb->simulated;
        b.mass = rb->mass;
    }
}

void World::ApplyMass(BodyState& b) {
    b.massDirty = false;
    if (b.body->GetType() != b2_dynamicBody) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float mass = (b.mass > 0 && std::isfinite(b.mass)) ? b.mass : 1.f;
    if (b.colliders.empty() || md.mass <= 0) {
        md.center = {0, 0};
        md.I = 0;
    } else {
        md.I *= mass / md.mass;
    }
    md.mass = mass;
    b.body->SetMassData(&md);
}

BodyState* World::ResolveBody(Collider2D* c) {
    for (GameObject* g = c->gameObject(); g;) {
        for (Rigidbody2D* rb : g->GetComponents<Rigidbody2D>())
            if (rb->state_) return rb->state_;
        Transform* p = g->transform().parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

void World::AddCollider(Collider2D* c) {
    if (c->state_) return;
    auto* s = new ColliderState();
    s->collider = c;
    s->kind = KindOf(c);
    s->id = ++nextId_;
    switching_ = false;  // the next scene is coming in
    c->state_ = s;
    colliders_.push_back(s);
    fresh_.push_back(s);
    Attach(*s);
}

void World::SyncFresh() {
    if (fresh_.empty()) return;
    std::vector<ColliderState*> fresh;
    fresh.swap(fresh_);
    for (ColliderState* s : fresh)
        if (s->body) SyncCollider(*s, false);
    Flush();
}

void World::Attach(ColliderState& s) {
    if (s.body) return;
    BodyState* b = ResolveBody(s.collider);
    if (!b && !s.movable) b = ground_;
    if (!b) {
        b = NewStaticBody(s.collider);
        SyncBody(*b, 0);
    }
    s.body = b;
    b->colliders.push_back(&s);
    s.stamp.valid = false;
    BuildFixtures(s);
}

void World::Detach(ColliderState& s) {
    BodyState* b = s.body;
    if (!b) return;
    DestroyFixtures(s);
    std::erase(b->colliders, &s);
    b->massDirty = true;
    s.body = nullptr;
    s.built = {};
    if (!b->rb && b->owner == s.collider) {
        world_->DestroyBody(b->body);
        std::erase(bodies_, b);
        delete b;
    }
}

void World::RemoveCollider(Collider2D* c, bool notify) {
    ColliderState* s = c->state_;
    if (!s) return;
    DropPairsOf(c, notify);
    Detach(*s);
    c->state_ = nullptr;
    std::erase(colliders_, s);
    std::erase(fresh_, s);
    delete s;
    if (notify) Flush();  // otherwise the events hold empty handles and are dropped
}

void World::DestroyFixtures(ColliderState& s) {
    for (FixtureRec& f : s.fixtures) s.body->body->DestroyFixture(f.fixture);  // ends touching contacts
    s.fixtures.clear();
}

Geometry World::ComputeGeometry(const ColliderState& s, std::string& refusal) const {
    Geometry g;
    const Collider2D& c = *s.collider;
    const Transform& t = c.gameObject()->transform();
    const Transform* bt = s.body->frame();
    Transform::Matrix m = t.LocalToWorld();
    Vector3 bp = bt ? bt->position() : Vector3{};
    float ba = bt ? bt->eulerAngles().z * Mathf::Deg2Rad : 0.f;
    float cs = std::cos(ba), sn = std::sin(ba);
    auto toBody = [&](Vector2 local) {
        Vector3 w = m.Apply({local.x, local.y, 0});
        float dx = w.x - bp.x, dy = w.y - bp.y;
        return b2Vec2(cs * dx + sn * dy, -sn * dx + cs * dy);
    };
    Vector3 ls = t.lossyScale();
    auto finite = [](const std::vector<b2Vec2>& pts) {
        for (auto& p : pts)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        return true;
    };
    const std::string who = c.Describe();

    if (s.kind == ShapeKind::Box) {
        auto* box = static_cast<const BoxCollider2D*>(&c);
        Vector2 h = box->size * 0.5f, o = c.offset;
        g.kind = Geometry::Polygon;
        g.points = {toBody(o + Vector2{-h.x, -h.y}), toBody(o + Vector2{h.x, -h.y}), toBody(o + Vector2{h.x, h.y}),
                    toBody(o + Vector2{-h.x, h.y})};
        g.radius = std::max(0.f, box->edgeRadius);
        if (!finite(g.points) || !std::isfinite(g.radius)) {
            refusal = who + ": NaN position refused";
            return {};
        }
        if (SignedArea(g.points) < 0) std::reverse(g.points.begin(), g.points.end());
        if (b2Distance(g.points[0], g.points[1]) < kMinSize || b2Distance(g.points[1], g.points[2]) < kMinSize) {
            refusal = who + ": zero-size shape refused (size " + std::to_string(box->size.x * ls.x) + " x " +
                      std::to_string(box->size.y * ls.y) + ")";
            return {};
        }
        return g;
    }
    if (s.kind == ShapeKind::Circle) {
        auto* circle = static_cast<const CircleCollider2D*>(&c);
        g.kind = Geometry::Circle;
        g.points = {toBody(c.offset)};
        g.radius = circle->radius * std::max(std::fabs(ls.x), std::fabs(ls.y));
        if (!finite(g.points) || !std::isfinite(g.radius)) {
            refusal = who + ": NaN position refused";
            return {};
        }
        if (g.radius * 2.f < kMinSize) {
            refusal = who + ": zero-size shape refused (radius " + std::to_string(g.radius) + ")";
            return {};
        }
        return g;
    }
    const auto* poly = s.kind == ShapeKind::Polygon ? static_cast<const PolygonCollider2D*>(&c) : nullptr;
    const auto* edge = s.kind == ShapeKind::Edge ? static_cast<const EdgeCollider2D*>(&c) : nullptr;
    if (poly || edge) {
        const std::vector<Vector2>& src = poly ? poly->points : edge->points;
        std::vector<b2Vec2> pts;
        for (Vector2 p : src) pts.push_back(toBody(p + c.offset));
        if (!finite(pts)) {
            refusal = who + ": NaN position refused";
            return {};
        }
        pts = Weld(pts, poly != nullptr);
        if (poly) {
            if (pts.size() >= 3 && SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
            if (pts.size() < 3 || std::fabs(SignedArea(pts)) < kMinArea || ConvexPieces(pts).empty()) {
                refusal = who + ": zero-size shape refused (" + std::to_string(src.size()) + " points)";
                return {};
            }
            g.kind = Geometry::Polygon;
        } else {
            if (pts.size() < 2) {
                refusal = who + ": zero-size shape refused (" + std::to_string(src.size()) + " points)";
                return {};
            }
            g.kind = Geometry::Edges;
        }
        g.points = std::move(pts);
        return g;
    }
    refusal = who + ": not a known collider shape";
    return {};
}

void World::BuildFixtures(ColliderState& s) {
    Collider2D& c = *s.collider;
    BodyState& b = *s.body;
    s.isTrigger = c.isTrigger;
    s.friction = c.friction;
    s.bounciness = c.bounciness;
    s.layer = LayerOf(&c);
    CaptureShapeFields(c, s.kind, s.shapeFields);
    s.stamp.Capture(&c.gameObject()->transform(), b.frame());
    if (!b.posed) {
        // The body has no valid pose yet (NaN from the start): nothing goes in until it has.
        s.built = {};
        return;
    }
    std::string refusal;
    Geometry g = ComputeGeometry(s, refusal);
    if (!refusal.empty()) {
        if (refusal != s.refusal) Refuse(refusal);
        s.refusal = refusal;
        s.built = {};
        return;
    }
    s.refusal.clear();
    s.built = g;

    b2FixtureDef def;
    def.friction = std::max(0.f, c.friction);
    def.restitution = std::max(0.f, c.bounciness);
    def.isSensor = c.isTrigger;
    def.density = c.isTrigger ? 0.f : 1.f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& shape, float trueRadius) {
        def.shape = &shape;
        s.fixtures.push_back({b.body->CreateFixture(&def), trueRadius});
    };
    if (g.kind == Geometry::Circle) {
        b2CircleShape shape;
        shape.m_p = g.points[0];
        shape.m_radius = g.radius;
        add(shape, g.radius);
    } else if (g.kind == Geometry::Polygon) {
        for (auto& piece : ConvexPieces(g.points)) {
            b2PolygonShape shape;
            shape.Set(piece.data(), static_cast<int32>(piece.size()));
            // Triggers need no contact skin: their overlaps are tested exactly.
            shape.m_radius = c.isTrigger ? g.radius : b2_polygonRadius + g.radius;
            add(shape, g.radius);
        }
    } else if (g.kind == Geometry::Edges) {
        for (size_t i = 0; i + 1 < g.points.size(); ++i) {
            b2EdgeShape shape;
            shape.SetTwoSided(g.points[i], g.points[i + 1]);
            if (c.isTrigger) shape.m_radius = 0;
            add(shape, 0);
        }
    }
    b.massDirty = true;
}

bool World::SyncBody(BodyState& b, float dt) {
    if (b.rb) ApplyBodyFields(b);
    bool moved = false;
    if (&b == ground_) {
        for (size_t i = 0; i < b.colliders.size();) {
            ColliderState* s = b.colliders[i];
            SyncCollider(*s, false);
            if (i < b.colliders.size() && b.colliders[i] == s) ++i;
        }
        return false;
    }
    const Transform& t = *b.frame();
    if (!b.stamp.Matches(&t, nullptr)) {
        Vector3 p = t.position();
        float angle = t.eulerAngles().z * Mathf::Deg2Rad;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
            if (!b.nanLogged)
                Refuse((b.rb ? b.rb->Describe() : b.owner->Describe()) + ": NaN position refused");
            b.nanLogged = true;
        } else {
            b.nanLogged = false;
            b2Vec2 pos(p.x, p.y);
            const b2Transform& xf = b.body->GetTransform();
            if (!b.posed || pos.x != xf.p.x || pos.y != xf.p.y || angle != b.body->GetAngle()) {
                b.body->SetTransform(pos, angle);
                if (b.type != RigidbodyType2D::Static) b.body->SetAwake(true);
            }
            bool first = !b.posed;
            b.posed = true;
            b.stamp.Capture(&t, nullptr);
            moved = true;
            if (first)
                for (ColliderState* s : b.colliders) s->stamp.valid = false;
        }
    }
    if (dt > 0 && b.rb) {
        if (b.hasMove) {
            b.keptVelocity = b.body->GetLinearVelocity();
            b.body->SetLinearVelocity((1.f / dt) * (b.moveTarget - b.body->GetPosition()));
            b.body->SetAwake(true);
        }
        if (b.hasRotate) {
            b.keptAngular = b.body->GetAngularVelocity();
            b.body->SetAngularVelocity((b.rotateTarget - b.body->GetAngle()) / dt);
            b.body->SetAwake(true);
        }
    }
    for (size_t i = 0; i < b.colliders.size();) {
        ColliderState* s = b.colliders[i];
        bool ownBody = !b.rb && b.owner == s->collider;
        SyncCollider(*s, moved);
        if (ownBody && s->body != &b) return true;  // moved onto a rigidbody; its own body is gone
        if (i < b.colliders.size() && b.colliders[i] == s) ++i;
    }
    if (b.massDirty) ApplyMass(b);
    return moved;
}

void World::SyncCollider(ColliderState& s, bool bodyMoved) {
    Collider2D& c = *s.collider;
    const Transform& t = c.gameObject()->transform();
    const Transform* bt = s.body->frame();
    bool chainSame = s.stamp.Matches(&t, bt);
    bool settled = s.settled;
    s.settled = true;
    if (!chainSame || bodyMoved) {
        // Maybe reparented: it may ride on another body now.
        BodyState* want = ResolveBody(&c);
        bool onGround = s.body == ground_;
        // A collider on the ground that moves gets a body of its own, so a tween moves it cheaply.
        bool promote = onGround && !chainSame && settled && !want;
        if (promote) s.movable = true;
        if ((want != s.body && !(want == nullptr && !s.body->rb)) || promote) {
            Detach(s);
            Attach(s);
            return;
        }
    }
    bool shapeSame = s.isTrigger == c.isTrigger && SameShapeFields(c, s.kind, s.shapeFields);
    int layer = LayerOf(&c);
    if (shapeSame && (s.friction != c.friction || s.bounciness != c.bounciness)) {
        s.friction = c.friction;
        s.bounciness = c.bounciness;
        for (FixtureRec& f : s.fixtures) {
            f.fixture->SetFriction(std::max(0.f, c.friction));
            f.fixture->SetRestitution(std::max(0.f, c.bounciness));
        }
    }
    if (layer != s.layer) {
        s.layer = layer;
        for (FixtureRec& f : s.fixtures) f.fixture->Refilter();
    }
    if (shapeSame && chainSame && !bodyMoved) return;
    if (shapeSame && s.body->posed && !s.fixtures.empty()) {
        // Moved: the shape in the body's frame usually stays, only the body's pose changed.
        std::string refusal;
        Geometry g = ComputeGeometry(s, refusal);
        if (refusal.empty() && g.SameAs(s.built)) {
            s.stamp.Capture(&t, bt);
            return;
        }
    }
    DestroyFixtures(s);
    BuildFixtures(s);
}

void World::Sync(float dt) {
    fresh_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (!colliders_[i]->body && colliders_[i]->collider->isActiveAndEnabled()) Attach(*colliders_[i]);
    // By index: a collider moving off the ground appends its own body, synced on creation.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyState* b = bodies_[i];
        bool gone = SyncBody(*b, dt) && (i >= bodies_.size() || bodies_[i] != b);
        if (gone) --i;
    }
    Flush();
}

void World::WriteBack() {
    for (BodyState* b : bodies_) {
        if (!b->rb) continue;
        b2Body* body = b->body;
        if (b->hasMove) {
            body->SetTransform(b->moveTarget, body->GetAngle());
            body->SetLinearVelocity(b->keptVelocity);
            b->hasMove = false;
        }
        if (b->hasRotate) {
            body->SetTransform(body->GetPosition(), b->rotateTarget);
            body->SetAngularVelocity(b->keptAngular);
            b->hasRotate = false;
        }
        if (body->GetType() == b2_staticBody || !b->posed) continue;
        Transform& t = b->rb->transform();
        Vector3 p = t.position();
        b2Vec2 bp = body->GetPosition();
        if (bp.x != p.x || bp.y != p.y) t.SetPosition({bp.x, bp.y, p.z});
        float deg = body->GetAngle() * Mathf::Rad2Deg;
        Vector3 e = t.eulerAngles();
        if (!Near(Mathf::Repeat(deg, 360.f), e.z)) t.SetEulerAngles({e.x, e.y, deg});
        b->stamp.Capture(&t, nullptr);
    }
}

// ---- Stepping and events ---------------------------------------------------------------------

void World::Step(float dt) {
    switching_ = false;
    if (!(dt > 0)) return;
    Sync(dt);
    begunThisStep_.clear();
    stepping_ = true;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    stepping_ = false;
    WriteBack();
    TriggerPass();
    CollisionStays();
    Flush();
}

bool World::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    if (fa->IsSensor() || fb->IsSensor()) return false;  // triggers are found by TriggerPass
    int la = LayerOf(ColliderOf(fa)), lb = LayerOf(ColliderOf(fb));
    return !(ignore[la] & (1u << lb));
}

Event World::ContactEvent(Event::Kind kind, b2Contact* contact) const {
    Event e;
    e.kind = kind;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    e.a = ColliderOf(fa);
    e.b = ColliderOf(fb);
    if (kind != Event::CollisionExit) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = wm.points[i];
        e.normal = wm.normal;
    }
    e.va = fa->GetBody()->GetLinearVelocity();
    e.vb = fb->GetBody()->GetLinearVelocity();
    return e;
}

void World::BeginContact(b2Contact* contact) {
    begunThisStep_.insert(contact);
    pending_.push_back(ContactEvent(Event::CollisionEnter, contact));
}

void World::EndContact(b2Contact* contact) { pending_.push_back(ContactEvent(Event::CollisionExit, contact)); }

void World::CollisionStays() {
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext())
        if (c->IsTouching() && c->IsEnabled() && !begunThisStep_.count(c))
            pending_.push_back(ContactEvent(Event::CollisionStay, c));
    begunThisStep_.clear();
}

void World::TriggerPass() {
    for (auto& [key, p] : pairs_) p.seen = false;
    std::vector<std::pair<uint64_t, uint64_t>> entered;
    QueryAll q;
    for (ColliderState* s : colliders_) {
        if (!s->isTrigger || s->fixtures.empty() || !s->body->body->IsEnabled()) continue;
        for (FixtureRec& tf : s->fixtures) {
            q.found.clear();
            world_->QueryAABB(&q, tf.fixture->GetAABB(0));
            for (b2Fixture* of : q.found) {
                if (of == tf.fixture || of->GetBody() == tf.fixture->GetBody()) continue;
                Collider2D* other = ColliderOf(of);
                ColliderState* os = other->state_;
                if (!os || os == s) continue;
                if (tf.fixture->GetBody()->GetType() == b2_staticBody && of->GetBody()->GetType() == b2_staticBody)
                    continue;
                if (ignore[s->layer] & (1u << LayerOf(other))) continue;
                auto key = std::minmax(s->id, os->id);
                auto it = pairs_.find(key);
                if (it != pairs_.end() && it->second.seen) continue;
                float orad = 0;
                for (FixtureRec& r : os->fixtures)
                    if (r.fixture == of) orad = r.radius;
                if (!Overlaps(tf.fixture->GetShape(), tf.fixture->GetBody()->GetTransform(), tf.radius, of->GetShape(),
                              of->GetBody()->GetTransform(), orad))
                    continue;
                if (it == pairs_.end()) {
                    Collider2D* lo = s->id < os->id ? s->collider : other;
                    Collider2D* hi = s->id < os->id ? other : s->collider;
                    pairs_.emplace(key, Pair{lo, hi, true});
                    entered.push_back(key);
                } else {
                    it->second.seen = true;
                }
            }
        }
    }
    std::sort(entered.begin(), entered.end());
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        Event e;
        e.a = p.a;
        e.b = p.b;
        if (!p.seen) {
            e.kind = Event::TriggerExit;
            pending_.push_back(e);
            it = pairs_.erase(it);
            continue;
        }
        e.kind = std::binary_search(entered.begin(), entered.end(), it->first) ? Event::TriggerEnter
                                                                                  : Event::TriggerStay;
        pending_.push_back(e);
        ++it;
    }
}

void World::DropPairsOf(const Collider2D* c, bool notify) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a == c || it->second.b == c) {
            if (notify) {
                Event e;
                e.kind = Event::TriggerExit;
                e.a = it->second.a;
                e.b = it->second.b;
                pending_.push_back(e);
            }
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

void World::Flush() {
    if (flushing_ || stepping_) return;
    flushing_ = true;
    for (size_t i = 0; i < pending_.size(); ++i) {
        Event e = pending_[i];
        Deliver(e);
    }
    pending_.clear();
    flushing_ = false;
}

namespace {
// The objects that hear about a collider's contacts: its own, and its rigidbody's when that sits higher up.
std::vector<GameObject*> Receivers(Collider2D* c) {
    std::vector<GameObject*> out{c->gameObject()};
    if (Rigidbody2D* rb = c->attachedRigidbody())
        if (rb->gameObject() != c->gameObject()) out.push_back(rb->gameObject());
    return out;
}

template <class F>
void ForEachReceiver(Collider2D* c, bool keptOnly, const char* what, F&& call) {
    for (GameObject* go : Receivers(c)) {
        if (!go || go->isDestroyPending() || !go->activeInHierarchy()) continue;
        if (keptOnly && !go->keptAcrossLoads()) continue;
        std::vector<Ref<Component>> comps;
        for (auto& comp : go->components()) comps.emplace_back(comp.get());
        for (auto& r : comps) {
            Component* comp = r.get();
            if (!comp || !comp->isActiveAndEnabled() || comp->isDestroyPending()) continue;
            Guarded(comp, what, [&] { call(comp); });
        }
    }
}

Collision2D MakeCollision(const Event& e, bool forA) {
    Collider2D* ours = forA ? e.a.get() : e.b.get();
    Collider2D* other = forA ? e.b.get() : e.a.get();
    Collision2D col;
    col.collider = other;
    col.otherCollider = ours;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = other->gameObject();
    b2Vec2 rel = forA ? e.vb - e.va : e.va - e.vb;
    col.relativeVelocity = {rel.x, rel.y};
    Vector2 n = forA ? Vector2{-e.normal.x, -e.normal.y} : Vector2{e.normal.x, e.normal.y};
    for (int i = 0; i < e.pointCount; ++i) col.contacts.push_back({{e.points[i].x, e.points[i].y}, n, other, ours});
    return col;
}
}  // namespace

void World::Deliver(const Event& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) return;
    bool exit = e.kind == Event::TriggerExit || e.kind == Event::CollisionExit;
    if (!exit && (!World::InWorld(a) || !World::InWorld(b))) return;
    switch (e.kind) {
        case Event::TriggerEnter:
            ForEachReceiver(a, switching_, "OnTriggerEnter2D", [&](Component* c) { c->OnTriggerEnter2D(b); });
            if (e.b) ForEachReceiver(b, switching_, "OnTriggerEnter2D", [&](Component* c) { c->OnTriggerEnter2D(a); });
            break;
        case Event::TriggerStay:
            ForEachReceiver(a, switching_, "OnTriggerStay2D", [&](Component* c) { c->OnTriggerStay2D(b); });
            if (e.b) ForEachReceiver(b, switching_, "OnTriggerStay2D", [&](Component* c) { c->OnTriggerStay2D(a); });
            break;
        case Event::TriggerExit:
            ForEachReceiver(a, switching_, "OnTriggerExit2D", [&](Component* c) { c->OnTriggerExit2D(b); });
            if (e.b) ForEachReceiver(b, switching_, "OnTriggerExit2D", [&](Component* c) { c->OnTriggerExit2D(a); });
            break;
        case Event::CollisionEnter:
        case Event::CollisionStay:
        case Event::CollisionExit: {
            const char* what = e.kind == Event::CollisionEnter  ? "OnCollisionEnter2D"
                               : e.kind == Event::CollisionStay ? "OnCollisionStay2D"
                                                                : "OnCollisionExit2D";
            auto call = [&](Component* c, const Collision2D& col) {
                if (e.kind == Event::CollisionEnter)
                    c->OnCollisionEnter2D(col);
                else if (e.kind == Event::CollisionStay)
                    c->OnCollisionStay2D(col);
                else
                    c->OnCollisionExit2D(col);
            };
            Collision2D ca = MakeCollision(e, true);
            ForEachReceiver(a, switching_, what, [&](Component* c) { call(c, ca); });
            if (!e.a || !e.b) break;
            Collision2D cb = MakeCollision(e, false);
            ForEachReceiver(b, switching_, what, [&](Component* c) { call(c, cb); });
            break;
        }
    }
}

void World::RefilterLayers(int la, int lb) {
    for (ColliderState* s : colliders_)
        if (s->layer == la || s->layer == lb)
            for (FixtureRec& f : s->fixtures) f.fixture->Refilter();
}

// ---- Queries -------------------------------------------------------------------------------

Bounds World::BoundsOf(const Collider2D& c) {
    SyncFresh();
    const ColliderState* s = c.state_;
    Vector3 at = c.gameObject()->transform().position();
    if (!s || !s->body || s->fixtures.empty()) return {{at.x, at.y}, {0, 0}};
    b2AABB box;
    bool first = true;
    const b2Transform& xf = s->body->body->GetTransform();
    for (const FixtureRec& f : s->fixtures) {
        b2AABB fb;
        const b2Shape* shape = f.fixture->GetShape();
        // Without the contact skin: the shape as authored.
        if (shape->GetType() == b2Shape::e_polygon) {
            b2PolygonShape p = *static_cast<const b2PolygonShape*>(shape);
            p.m_radius = f.radius;
            p.ComputeAABB(&fb, xf, 0);
        } else if (shape->GetType() == b2Shape::e_edge) {
            b2EdgeShape ed = *static_cast<const b2EdgeShape*>(shape);
            ed.m_radius = 0;
            ed.ComputeAABB(&fb, xf, 0);
        } else {
            shape->ComputeAABB(&fb, xf, 0);
        }
        if (first)
            box = fb;
        else
            box.Combine(fb);
        first = false;
    }
    return Bounds::FromMinMax(V(box.lowerBound), V(box.upperBound));
}

bool World::ContainsPoint(const ColliderState& s, b2Vec2 p) {
    SyncFresh();
    b2CircleShape point;
    point.m_radius = 0;
    point.m_p = p;
    b2Transform id;
    id.SetIdentity();
    for (const FixtureRec& f : s.fixtures) {
        const b2Shape* shape = f.fixture->GetShape();
        if (shape->GetType() == b2Shape::e_edge) continue;
        if (Overlaps(shape, f.fixture->GetBody()->GetTransform(), f.radius, &point, id, 0)) return true;
    }
    return false;
}

bool World::Touching(const Collider2D& a, const Collider2D* b, int mask) {
    const ColliderState* s = a.state_;
    if (!s || s->fixtures.empty()) return false;
    auto accept = [&](const Collider2D* o) {
        return o && (b ? o == b : ((mask >> LayerOf(o)) & 1) != 0);
    };
    for (auto& [key, p] : pairs_) {
        if (p.a == &a && accept(p.b.get())) return true;
        if (p.b == &a && accept(p.a.get())) return true;
    }
    for (const FixtureRec& f : s->fixtures)
        for (b2ContactEdge* ce = f.fixture->GetBody()->GetContactList(); ce; ce = ce->next) {
            b2Contact* c = ce->contact;
            if (!c->IsTouching()) continue;
            b2Fixture* other = nullptr;
            if (c->GetFixtureA() == f.fixture) other = c->GetFixtureB();
            if (c->GetFixtureB() == f.fixture) other = c->GetFixtureA();
            if (other && accept(ColliderOf(other))) return true;
        }
    return false;
}

namespace {
bool Accept(const b2Fixture* f, int mask) {
    if (!f->GetBody()->IsEnabled()) return false;
    if (f->IsSensor() && !Physics2D::queriesHitTriggers) return false;
    return ((mask >> World::LayerOf(World::ColliderOf(f))) & 1) != 0;
}

struct RayAll : b2RayCastCallback {
    int mask;
    std::vector<RaycastHit2D> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!Accept(f, mask)) return -1;
        RaycastHit2D h;
        h.collider = World::ColliderOf(f);
        h.point = {point.x, point.y};
        h.normal = {normal.x, normal.y};
        h.fraction = fraction;
        hits.push_back(h);
        return 1;
    }
};

// Keeps the nearest hit of each collider, nearest first.
void SortHits(std::vector<RaycastHit2D>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    std::vector<RaycastHit2D> out;
    for (auto& h : hits)
        if (std::none_of(out.begin(), out.end(), [&](auto& o) { return o.collider == h.collider; })) out.push_back(h);
    hits = std::move(out);
}
}  // namespace

std::vector<RaycastHit2D> World::Raycast(Vector2 origin, Vector2 dir, float distance, int mask, bool all) {
    SyncFresh();
    std::vector<RaycastHit2D> hits;
    if (!Finite(origin) || !Finite(dir) || std::isnan(distance) || dir.sqrMagnitude() <= 0) return hits;
    dir = dir.normalized();
    if (dir.sqrMagnitude() <= 0) return hits;
    float length = std::min(std::max(distance, 0.f), 1e6f);
    if (Physics2D::queriesStartInColliders) {
        for (Collider2D* c : Overlap(b2CircleShape(), b2Transform(B(origin), b2Rot(0)), 0, mask, true)) {
            RaycastHit2D h;
            h.collider = c;
            h.point = origin;
            h.normal = -dir;
            hits.push_back(h);
            if (!all) return hits;
        }
    }
    // Long rays go in two legs, so near hits keep their precision.
    const float legs[3] = {0, std::min(length, 1000.f), length};
    for (int leg = 0; leg < 2; ++leg) {
        float from = legs[leg], to = legs[leg + 1];
        if (to <= from) continue;
        RayAll cb;
        cb.mask = mask;
        world_->RayCast(&cb, B(origin + dir * from), B(origin + dir * to));
        for (auto& h : cb.hits) {
            h.distance = from + h.fraction * (to - from);
            h.fraction = length > 0 ? h.distance / length : 0;
            if (std::none_of(hits.begin(), hits.end(), [&](auto& o) { return o.collider == h.collider; }))
                hits.push_back(h);
        }
        if (!all && !cb.hits.empty()) break;
    }
    SortHits(hits);
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

std::vector<RaycastHit2D> World::ShapeCast(const b2Shape& shape, Vector2 dir, float distance, int mask, bool all) {
    SyncFresh();
    std::vector<RaycastHit2D> hits;
    if (!Finite(dir) || std::isnan(distance) || dir.sqrMagnitude() <= 0) return hits;
    dir = dir.normalized();
    float length = std::min(std::max(distance, 0.f), 1e4f);
    b2Transform id;
    id.SetIdentity();
    b2Vec2 move = length * B(dir);
    b2AABB start, end;
    shape.ComputeAABB(&start, id, 0);
    end.lowerBound = start.lowerBound + move;
    end.upperBound = start.upperBound + move;
    start.Combine(end);
    QueryAll q;
    world_->QueryAABB(&q, start);
    b2Vec2 c0 = start.GetCenter();
    for (b2Fixture* f : q.found) {
        if (!Accept(f, mask)) continue;
        Collider2D* col = ColliderOf(f);
        float rad = 0;
        for (FixtureRec& r : col->state_->fixtures)
            if (r.fixture == f) rad = r.radius;
        const b2Transform& fx = f->GetBody()->GetTransform();
        RaycastHit2D h;
        h.collider = col;
        if (Overlaps(f->GetShape(), fx, rad, &shape, id, 0)) {
            if (!Physics2D::queriesStartInColliders) continue;
            h.point = V(c0);
            h.normal = -dir;
        } else {
            b2ShapeCastInput in;
            in.proxyA.Set(f->GetShape(), 0);
            in.proxyA.m_radius = rad;
            in.proxyB.Set(&shape, 0);
            in.proxyB.m_radius = 0;
            in.transformA = fx;
            in.transformB = id;
            in.translationB = move;
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in) || out.lambda > 1) continue;
            Vector2 n = V(out.normal);
            if (Vector2::Dot(n, dir) > 0) n = -n;
            h.point = V(out.point);
            h.normal = n;
            h.fraction = out.lambda;
            h.distance = out.lambda * length;
        }
        hits.push_back(h);
    }
    SortHits(hits);
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

std::vector<Collider2D*> World::Overlap(const b2Shape& shape, const b2Transform& xf, float radius, int mask, bool all) {
    SyncFresh();
    std::vector<Collider2D*> out;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    QueryAll q;
    world_->QueryAABB(&q, box);
    // Scene order of colliders, not tree order, so "the first" is stable.
    std::vector<std::pair<uint64_t, Collider2D*>> found;
    for (b2Fixture* f : q.found) {
        if (!Accept(f, mask)) continue;
        Collider2D* c = ColliderOf(f);
        if (!c->state_) continue;
        if (std::any_of(found.begin(), found.end(), [&](auto& p) { return p.second == c; })) continue;
        float rad = 0;
        for (FixtureRec& r : c->state_->fixtures)
            if (r.fixture == f) rad = r.radius;
        if (shape.m_radius == 0 && shape.GetType() == b2Shape::e_circle && f->GetShape()->GetType() == b2Shape::e_edge)
            continue;  // a point is never inside a line
        if (Overlaps(f->GetShape(), f->GetBody()->GetTransform(), rad, &shape, xf, radius))
            found.push_back({c->state_->id, c});
    }
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& p : found) {
        out.push_back(p.second);
        if (!all) break;
    }
    return out;
}

}  // namespace physics_detail
