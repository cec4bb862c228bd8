// Queries: bounds, points, touching, raycasts, shape casts and overlaps.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/physics/detail/Shapes.hpp"
#include "platform/physics/detail/World.hpp"

namespace physics_detail {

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

// The hit of one leg of a ray, `from` to `to` of its `length`, on one shape; false if it misses.
bool LegHit(b2Fixture* f, int child, const b2RayCastInput& input, float from, float to, float length,
            RaycastHit2D& h) {
    b2RayCastOutput hit;
    if (!f->RayCast(&hit, input, child)) return false;
    float fraction = hit.fraction;
    b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
    h.collider = World::ColliderOf(f);
    h.point = {point.x, point.y};
    h.normal = {hit.normal.x, hit.normal.y};
    h.distance = from + fraction * (to - from);
    h.fraction = length > 0 ? h.distance / length : 0;
    return true;
}

// One leg of a ray; each collider's first hit goes into `hits`.
struct RayAll {
    int mask;
    float from, to, length;
    std::vector<RaycastHit2D>* hits;
    int reported = 0;
    void Report(const RaycastHit2D& h) {
        ++reported;
        if (std::none_of(hits->begin(), hits->end(), [&](auto& o) { return o.collider == h.collider; }))
            hits->push_back(h);
    }
};

// The broad phase's walk along a ray, as the world's own ray cast makes it, but with the layer
// and trigger test ahead of the shape test: a short ray passes near many shapes it may not hit
// (large triggers, other layers), and those are no longer tested against it.
struct RayWalk {
    const b2BroadPhase* broadPhase;
    RayAll* out;
    const Physics2D::Skip* skip;
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (!Accept(f, out->mask)) return -1;  // passed over, the ray kept whole
        if (skip && (*skip)(World::ColliderOf(f))) return -1;
        RaycastHit2D h;
        if (!LegHit(f, proxy->childIndex, input, out->from, out->to, out->length, h)) return input.maxFraction;
        out->Report(h);
        return 1;  // every hit is wanted: the ray is never shortened
    }
};

// Keeps the nearest hit of each collider, nearest first (equal distances in the order found).
void SortHits(std::vector<RaycastHit2D>& hits) {
    if (hits.size() > 16) {
        std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    } else {
        for (size_t i = 1; i < hits.size(); ++i) {
            RaycastHit2D h = hits[i];
            size_t j = i;
            for (; j > 0 && h.distance < hits[j - 1].distance; --j) hits[j] = hits[j - 1];
            hits[j] = h;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < hits.size(); ++i)
        if (std::none_of(hits.begin(), hits.begin() + static_cast<long>(kept),
                         [&](auto& o) { return o.collider == hits[i].collider; }))
            hits[kept++] = hits[i];
    hits.resize(kept);
}

// Each proxy of an accepted fixture that `skip` keeps and whose own bounds (not the broad
// phase's fattened ones) touch the area, until one is found.
struct AnyWalk {
    const b2BroadPhase* broadPhase;
    b2AABB area;
    int mask;
    const Physics2D::Skip* skip;
    bool found = false;
    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        if (!b2TestOverlap(proxy->aabb, area)) return true;
        b2Fixture* f = proxy->fixture;
        if (!Accept(f, mask) || (skip && (*skip)(World::ColliderOf(f)))) return true;
        found = true;
        return false;
    }
};
}  // namespace

bool World::AnyNear(const Bounds& area, int mask, const Physics2D::Skip* skip) {
    SyncFresh();
    Vector3 lo = area.min(), hi = area.max();
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) return true;
    // Far above the rounding of the exact tests, so that no shape they would meet is left out.
    float size = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)});
    float margin = 1e-3f + 1e-5f * size;
    b2AABB box;
    box.lowerBound = {lo.x - margin, lo.y - margin};
    box.upperBound = {hi.x + margin, hi.y + margin};
    const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
    AnyWalk walk{&broadPhase, box, mask, skip};
    broadPhase.Query(&walk, box);
    return walk.found;
}

std::vector<RaycastHit2D> World::Raycast(Vector2 origin, Vector2 dir, float distance, int mask, bool all,
                                         const Physics2D::Skip* skip) {
    SyncFresh();
    std::vector<RaycastHit2D> hits;
    if (!Finite(origin) || !Finite(dir) || std::isnan(distance) || dir.sqrMagnitude() <= 0) return hits;
    dir = dir.normalized();
    if (dir.sqrMagnitude() <= 0) return hits;
    float length = std::min(std::max(distance, 0.f), 1e6f);
    if (Physics2D::queriesStartInColliders) {
        for (Collider2D* c : Overlap(b2CircleShape(), b2Transform(B(origin), b2Rot(0)), 0, mask, true)) {
            if (skip && (*skip)(c)) continue;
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
        RayAll cb{mask, from, to, length, &hits};
        b2RayCastInput input;
        input.p1 = B(origin + dir * from);
        input.p2 = B(origin + dir * to);
        input.maxFraction = 1.0f;
        const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
        RayWalk walk{&broadPhase, &cb, skip};
        broadPhase.RayCast(&walk, input);
        if (!all && cb.reported > 0) break;
    }
    SortHits(hits);
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

bool World::RaycastOnly(const Collider2D& c, Vector2 origin, Vector2 dir, float distance, int mask,
                        RaycastHit2D& hit) {
    SyncFresh();
    hit = {};
    const ColliderState* s = c.state_;
    if (!s || !s->body || s->fixtures.empty()) return true;
    b2Fixture* f = s->fixtures[0].fixture;
    if (s->fixtures.size() != 1 || f->GetShape()->GetChildCount() != 1) return false;
    if (Physics2D::queriesStartInColliders) return false;
    // The same ray as Raycast's, in one leg.
    if (!Finite(origin) || !Finite(dir) || std::isnan(distance) || dir.sqrMagnitude() <= 0) return true;
    dir = dir.normalized();
    if (dir.sqrMagnitude() <= 0) return true;
    float length = std::min(std::max(distance, 0.f), 1e6f);
    if (length > 1000.f) return false;
    if (length <= 0 || !Accept(f, mask)) return true;
    const float from = 0;
    b2RayCastInput input;
    input.p1 = B(origin + dir * from);
    input.p2 = B(origin + dir * length);
    input.maxFraction = 1.0f;
    // The broad phase's bounds tests before the shape's are left out: a shape is well inside its
    // fattened bounds, so a ray that meets it passes them.
    if (!LegHit(f, 0, input, from, length, length, hit)) hit = {};
    return true;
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
