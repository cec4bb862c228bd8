// Shapes: outlines, convex pieces, stamps, and the fixtures built from a collider.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/EdgeCollider2D.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "platform/physics/detail/Shapes.hpp"
#include "platform/physics/detail/World.hpp"

namespace physics_detail {

namespace {
// Shapes thinner than this are refused: Box2D welds closer points and fails on the rest.
constexpr float kMinSize = b2_linearSlop;
constexpr float kMinArea = 1e-5f;

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero for points in
// line. (0,0), (1,0), (0,1) gives 1.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square gives 1, walked backwards -1, and an empty list 0.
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
    // Each point is measured from the last one kept, not from the last one read, so a slow creep
    // is thinned and not lost: with a limit of 0.005, points at 0, 0.003 and 0.006 leave 0 and
    // 0.006.
    std::vector<b2Vec2> out;
    for (const b2Vec2& p : in)
        if (out.empty() || b2Distance(out.back(), p) >= kMinSize) out.push_back(p);
    while (closed && out.size() > 1 && b2Distance(out.front(), out.back()) < kMinSize) out.pop_back();
    return out;
}

// Wants a strict left turn at each corner, so a clockwise outline fails, and so does a square with
// an extra point in the middle of a side. The latter then goes to ear clipping.
bool IsConvex(const std::vector<b2Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
    return true;
}

// Area and side lengths are both needed: a sliver 0.5 long and 0.00003 high has well-spaced
// corners, but its area of 7.5e-6 is below the limit.
bool TriangleOk(b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, c) * 0.5f > kMinArea && b2Distance(a, b) >= kMinSize && b2Distance(b, c) >= kMinSize &&
           b2Distance(c, a) >= kMinSize;
}

// Convex pieces of a counter-clockwise outline: itself when Box2D takes it whole, else ear-clipped triangles.
std::vector<std::vector<b2Vec2>> ConvexPieces(std::vector<b2Vec2> p) {
    std::vector<std::vector<b2Vec2>> out;
    if (p.size() >= 3 && p.size() <= b2_maxPolygonVertices && IsConvex(p) && SignedArea(p) > kMinArea) {
        // All pairs are measured, not just neighbours as in Weld, because Box2D welds close points
        // wherever they stand in the list.
        bool spaced = true;
        for (size_t i = 0; i < p.size() && spaced; ++i)
            for (size_t j = i + 1; j < p.size(); ++j)
                if (b2Distance(p[i], p[j]) < kMinSize) spaced = false;
        if (spaced) {
            out.push_back(p);
            return out;
        }
    }
    // The corners still to be clipped, as indices into p. Each clip takes one out, so the loop
    // ends, and n corners give at most n - 2 triangles: six give four.
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    while (idx.size() > 3) {
        bool clipped = false;
        for (size_t k = 0; k < idx.size(); ++k) {
            // The size is added before 1 is taken off, so the unsigned index does not wrap at k =
            // 0: with five corners left, the previous one is slot 4.
            size_t ip = idx[(k + idx.size() - 1) % idx.size()], ic = idx[k], in = idx[(k + 1) % idx.size()];
            float cr = Cross(p[ip], p[ic], p[in]);
            if (cr < 0) continue;  // reflex
            bool inside = false;
            // A flat corner (cr == 0) skips this test and is clipped straight away; TriangleOk
            // then refuses its empty triangle, so it leaves no piece.
            if (cr > 0)
                for (size_t m : idx) {
                    if (m == ip || m == ic || m == in) continue;
                    // Zero counts as inside: a corner lying on the ear's border blocks it as well.
                    if (Cross(p[ip], p[ic], p[m]) >= 0 && Cross(p[ic], p[in], p[m]) >= 0 &&
                        Cross(p[in], p[ip], p[m]) >= 0) {
                        inside = true;
                        break;
                    }
                }
            if (inside) continue;
            // An ear too small for Box2D is left out, but its corner still goes below, or the loop
            // would find the same ear again.
            if (TriangleOk(p[ip], p[ic], p[in])) out.push_back({p[ip], p[ic], p[in]});
            idx.erase(idx.begin() + static_cast<long>(k));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-crossing outline: keep what was found
    }
    // After an early break more than three corners are left and nothing is added here.
    if (idx.size() == 3 && TriangleOk(p[idx[0]], p[idx[1]], p[idx[2]])) out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

// Exact distance between two core shapes, their true radii added by the caller.
float CoreDistance(const b2Shape* sa, const b2Transform& xa, const b2Shape* sb, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(sa, 0);
    in.proxyB.Set(sb, 0);
    in.transformA = xa;
    in.transformB = xb;
    // The shapes' own radii may include Box2D's contact skin, so they are kept out of the
    // distance.
    in.useRadii = false;
    b2SimplexCache cache;
    // Box2D reads the cache before it fills it; a count of zero makes it start from scratch.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance;
}
}  // namespace

namespace {
// A polygon's bounds in world space, and whether it is exactly its bounds (an upright box).
struct WorldBounds {
    // The corners alone, without any radius: ByBounds allows for radii through its reach.
    b2Vec2 lo, hi;
    bool upright = true;
};

WorldBounds BoundsOf(const b2PolygonShape& p, const b2Transform& xf) {
    b2Vec2 v[b2_maxPolygonVertices];
    WorldBounds b;
    // Unturned, a point only shifts: the same values as the full product (up to the sign of a
    // zero, which no comparison below tells apart).
    const bool shift = xf.q.s == 0 && xf.q.c == 1;
    auto place = [&](const b2Vec2& local) { return shift ? local + xf.p : b2Mul(xf, local); };
    b.lo = b.hi = v[0] = place(p.m_vertices[0]);
    for (int i = 1; i < p.m_count; ++i) {
        v[i] = place(p.m_vertices[i]);
        b.lo = b2Min(b.lo, v[i]);
        b.hi = b2Max(b.hi, v[i]);
    }
    // Four distinct corners of the bounds (a polygon's points are welded apart).
    b.upright = p.m_count == 4;
    // Compared exactly, so a box turned by a hair is not upright and goes to the exact test. A
    // diamond with corners at (1, 0) and (0, 1) fails too, as 0 is neither bound.
    for (int i = 0; i < p.m_count && b.upright; ++i)
        b.upright = (v[i].x == b.lo.x || v[i].x == b.hi.x) && (v[i].y == b.lo.y || v[i].y == b.hi.y);
    return b;
}
}  // namespace

namespace {
// Most pairs are plainly apart, or upright boxes plainly inside each other: their bounds answer
// at once (1 overlapping, -1 apart, 0 not plainly either). The margin is far above the exact
// test's rounding, so that both answers agree wherever this one is given.
int ByBounds(const WorldBounds& a, const WorldBounds& b, float reach) {
    float size = std::max({std::fabs(a.lo.x), std::fabs(a.lo.y), std::fabs(a.hi.x), std::fabs(a.hi.y),
                           std::fabs(b.lo.x), std::fabs(b.lo.y), std::fabs(b.hi.x), std::fabs(b.hi.y)});
    // Grows with the coordinates, as float rounding does: about 0.001 near the origin, 0.011 at
    // 1000.
    float margin = 1e-3f + 1e-5f * size;
    // The widest separation along either axis, negative when the bounds overlap on both. Unit
    // boxes at x = 0 and x = 3 give 2, at x = 0 and x = 0.5 they give -0.5.
    float gap = std::max({b.lo.x - a.hi.x, a.lo.x - b.hi.x, b.lo.y - a.hi.y, a.lo.y - b.hi.y});
    if (gap > reach + margin) return -1;
    // Bounds that are apart prove any two polygons apart, but overlapping bounds prove an overlap
    // only when both shapes fill theirs. A gap between the two limits is left to the exact test.
    if (a.upright && b.upright && gap < -margin) return 1;
    return 0;
}

// Remembers a fixture's bounds for as long as its body's transform stays the same, bit for bit.
// The fixture must hold a polygon, and the key covers the pose only: a new shape needs a new
// record, as BuildShape makes.
WorldBounds KeptBounds(FixtureRec& r, const b2Transform& xf) {
    if (std::memcmp(&xf, &r.boundsAt, sizeof xf) != 0) {
        WorldBounds b = BoundsOf(*static_cast<const b2PolygonShape*>(r.fixture->GetShape()), xf);
        r.boundsAt = xf;
        r.lo = b.lo;
        r.hi = b.hi;
        r.upright = b.upright;
    }
    WorldBounds b;
    b.lo = r.lo;
    b.hi = r.hi;
    b.upright = r.upright;
    return b;
}
}  // namespace

// The radii are the true ones, without contact skin, which is why they are passed in and not read
// from the shapes. Circles of radius 1 and 2 with centres 2.9 apart overlap, since 2.9 is below
// the reach of 3; the epsilon lets exact touching count.
bool Overlaps(const b2Shape* sa, const b2Transform& xa, float ra, const b2Shape* sb, const b2Transform& xb, float rb) {
    const float reach = ra + rb + 10.f * b2_epsilon;
    if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_polygon) {
        int plain = ByBounds(BoundsOf(*static_cast<const b2PolygonShape*>(sa), xa),
                             BoundsOf(*static_cast<const b2PolygonShape*>(sb), xb), reach);
        if (plain != 0) return plain > 0;
    }
    return CoreDistance(sa, xa, sb, xb) < reach;
}

// The same test for fixtures in the world, with poses from their bodies and polygon bounds from
// the records. Its limits must stay equal to those of the overload above, or the two would answer
// differently for one pair.
bool Overlaps(FixtureRec& fa, FixtureRec& fb) {
    const b2Shape* sa = fa.fixture->GetShape();
    const b2Shape* sb = fb.fixture->GetShape();
    const b2Transform& xa = fa.fixture->GetBody()->GetTransform();
    const b2Transform& xb = fb.fixture->GetBody()->GetTransform();
    const float reach = fa.radius + fb.radius + 10.f * b2_epsilon;
    if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_polygon) {
        int plain = ByBounds(KeptBounds(fa, xa), KeptBounds(fb, xb), reach);
        if (plain != 0) return plain > 0;
    }
    return CoreDistance(sa, xa, sb, xb) < reach;
}

namespace {
// The authored shape fields, flat, so a run-time edit shows without any matrix maths.
template <class F>
void VisitShapeFields(const Collider2D& c, ShapeKind kind, F&& f) {
    // The order of these calls is the layout of the kept values, and SameShapeFields writes the
    // box's five out by hand in the same order: change both together.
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
            // The point count goes ahead of the points, so an outline of two points is kept as 2 +
            // 1 + 4 = 7 values.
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
}  // namespace

// The static casts elsewhere rely on this answer, so a kind must stay with the collider it was
// found for. Null gives Unknown.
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
    if (kind == ShapeKind::Box) {  // the common case, in one comparison
        auto& box = static_cast<const BoxCollider2D&>(c);
        const float now[] = {c.offset.x, c.offset.y, box.size.x, box.size.y, box.edgeRadius};
        return kept.size() == std::size(now) && std::memcmp(kept.data(), now, sizeof now) == 0;
    }
    // The visitor cannot stop early, so a difference sticks in `same`. The index is checked before
    // each read, and the final count catches a kept list that is longer than the current fields.
    size_t i = 0;
    bool same = true;
    VisitShapeFields(c, kind, [&](float v) {
        // Bitwise, so that a NaN edit is noticed once and not every step.
        same = same && i < kept.size() && std::memcmp(&kept[i], &v, sizeof v) == 0;
        ++i;
    });
    return same && i == kept.size();
}

// ---- Stamp -------------------------------------------------------------------------------

bool Stamp::Matches(const Transform* from, const Transform* stop) const {
    if (!valid) return false;
    size_t i = 0;
    const Transform* t = from;
    // `stop` itself is not compared: moving the body's own object leaves a collider's place within
    // the body unchanged. With a null `stop` the walk goes up to the root.
    for (; t && t != stop; t = t->parent(), ++i) {
        if (i >= chain.size()) return false;
        const Entry& e = chain[i];
        // Bitwise, so that a NaN field reads as unchanged and is refused once.
        if (e.t != t || std::memcmp(&e.position, &t->localPosition.value(), sizeof(Vector3)) != 0 ||
            std::memcmp(&e.euler, &t->localEulerAngles.value(), sizeof(Vector3)) != 0 ||
            std::memcmp(&e.scale, &t->localScale.value(), sizeof(Vector3)) != 0)
            return false;
    }
    if (t != stop) return false;  // no longer below it
    // A shorter walk than the captured one means that a parent was taken out in between.
    return i == chain.size();
}

void Stamp::Capture(const Transform* from, const Transform* stop) {
    // In place: the chain is usually the one captured last.
    size_t i = 0;
    for (const Transform* t = from; t && t != stop; t = t->parent(), ++i) {
        if (i == chain.size()) chain.emplace_back();
        Entry& e = chain[i];
        e.t = t;
        e.position = t->localPosition.value();
        e.euler = t->localEulerAngles.value();
        e.scale = t->localScale.value();
    }
    // Cuts off what a longer earlier chain left behind; Matches and Compare both read the length
    // as part of the stamp.
    chain.resize(i);
    valid = true;
}

// Sorts a change anywhere up to the root. Rigid means that the shape kept its form and only its
// place or its turn about z differs; a new parent, scale or tilt is Other. Meant for a stamp
// captured with a null `stop`, since the walk here has none.
Stamp::Change Stamp::Compare(const Transform* from) const {
    if (!valid) return Change::Other;
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    bool moved = false, turned = false;
    size_t i = 0;
    for (const Transform* t = from; t; t = t->parent(), ++i) {
        if (i >= chain.size() || chain[i].t != t) return Change::Other;
        const Entry& e = chain[i];
        const Vector3& euler = t->localEulerAngles.value();
        // Bitwise, so that a NaN field reads as unchanged and is refused once.
        if (std::memcmp(&e.scale, &t->localScale.value(), sizeof(Vector3)) != 0 || !same(e.euler.x, euler.x) ||
            !same(e.euler.y, euler.y))
            return Change::Other;
        moved = moved || std::memcmp(&e.position, &t->localPosition.value(), sizeof(Vector3)) != 0;
        turned = turned || !same(e.euler.z, euler.z);
    }
    if (i != chain.size()) return Change::Other;
    if (!moved && !turned) return Change::None;
    // A plain move is rigid under any parents: scales and angles are unchanged, so the points all
    // shift alike.
    if (!turned) return Change::Rigid;
    i = 0;
    for (const Transform* t = from; t; t = t->parent(), ++i) {
        const Vector3& euler = t->localEulerAngles.value();
        const Vector3& scale = t->localScale.value();
        // A turn below an unevenly scaled parent changes the form: under scale (2, 1), a unit side
        // along x is 2 long, and 1 after a quarter turn. The object's own scale (i == 0) is
        // applied before its turn and may be uneven.
        if (euler.x != 0 || euler.y != 0 || (i > 0 && !(scale.x == scale.y && scale.x > 0))) return Change::Other;
    }
    return Change::Rigid;
}

// Points are compared in order, so the same outline begun at another corner counts as different.
bool Geometry::SameAs(const Geometry& o) const {
    if (kind != o.kind || points.size() != o.points.size() || !Near(radius, o.radius)) return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (!Near(points[i].x, o.points[i].x) || !Near(points[i].y, o.points[i].y)) return false;
    return true;
}

GameObject* BodyState::object() const { return rb ? rb->gameObject() : anchor; }

// Null when the body has no object; stamps then run to the root and ComputeGeometry works from the
// world's origin.
const Transform* BodyState::frame() const {
    GameObject* go = object();
    return go ? &go->transform() : nullptr;
}

void World::DestroyFixtures(ColliderState& s) {
    // Has to come before the fixtures are cleared, because their number is taken off the total
    // that BuildShape added it to.
    if (s.triggerListed) {
        s.triggerListed = false;
        std::erase(triggers_, &s);
        triggerFixtures_ -= s.fixtures.size();
    }
    for (FixtureRec& f : s.fixtures) {
        // Read before the fixture is destroyed, as its pointer is dead afterwards. Each fixture is
        // asked for its own body, not assumed to sit on one they share.
        b2Body* on = f.fixture->GetBody();
        on->DestroyFixture(f.fixture);  // ends touching contacts
        s.body->FixtureGone(*world_, on);
    }
    s.fixtures.clear();
    MarkChanged(s);
}

// Gives the collider's outline in its body's frame. On failure `refusal` is filled and the
// geometry is empty; the caller goes by the text, so it must be passed in empty.
Geometry World::ComputeGeometry(const ColliderState& s, std::string& refusal) const {
    Geometry g;
    const Collider2D& c = *s.collider;
    const Transform& t = c.gameObject()->transform();
    const Transform* bt = s.body->frame();
    Transform::Matrix m = t.LocalToWorld();
    Vector3 bp = bt ? bt->position() : Vector3{};
    float ba = bt ? bt->eulerAngles().z * Mathf::Deg2Rad : 0.f;
    float cs = std::cos(ba), sn = std::sin(ba);
    // Undoes the body's position and turn, but not its scale, which Box2D bodies lack and which so
    // ends up in the points. With the body at (2, 0) turned 90 degrees, world point (2, 1) becomes
    // (1, 0).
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
    // The collider's path is for a refusal only.
    auto who = [&c] { return c.Describe(); };

    if (s.kind == ShapeKind::Box) {
        auto* box = static_cast<const BoxCollider2D*>(&c);
        Vector2 h = box->size * 0.5f, o = c.offset;
        g.kind = Geometry::Polygon;
        g.points = {toBody(o + Vector2{-h.x, -h.y}), toBody(o + Vector2{h.x, -h.y}), toBody(o + Vector2{h.x, h.y}),
                    toBody(o + Vector2{-h.x, h.y})};
        g.radius = std::max(0.f, box->edgeRadius);
        if (!finite(g.points) || !std::isfinite(g.radius)) {
            refusal = who() + ": NaN position refused";
            return {};
        }
        // A mirroring scale such as (-1, 1) turns the corners clockwise, which ConvexPieces would
        // not accept.
        if (SignedArea(g.points) < 0) std::reverse(g.points.begin(), g.points.end());
        // Two neighbouring sides are enough: the opposite ones are as long, even when a parent's
        // scale skews the box.
        if (b2Distance(g.points[0], g.points[1]) < kMinSize || b2Distance(g.points[1], g.points[2]) < kMinSize) {
            refusal = who() + ": zero-size shape refused (size " + std::to_string(box->size.x * ls.x) + " x " +
                      std::to_string(box->size.y * ls.y) + ")";
            return {};
        }
        return g;
    }
    if (s.kind == ShapeKind::Circle) {
        auto* circle = static_cast<const CircleCollider2D*>(&c);
        g.kind = Geometry::Circle;
        g.points = {toBody(c.offset)};
        // A circle stays a circle under uneven scale and takes the larger one: radius 0.5 at scale
        // (2, -3) becomes 1.5.
        g.radius = circle->radius * std::max(std::fabs(ls.x), std::fabs(ls.y));
        if (!finite(g.points) || !std::isfinite(g.radius)) {
            refusal = who() + ": NaN position refused";
            return {};
        }
        if (g.radius * 2.f < kMinSize) {
            refusal = who() + ": zero-size shape refused (radius " + std::to_string(g.radius) + ")";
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
            refusal = who() + ": NaN position refused";
            return {};
        }
        // Done after the transform, so the distances are those Box2D will see. Only a polygon
        // closes, so only there is the last point measured against the first.
        pts = Weld(pts, poly != nullptr);
        if (poly) {
            if (pts.size() >= 3 && SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
            // The pieces are cut here just to learn whether there are any, and cut again in
            // BuildShape; the geometry keeps the whole outline so that SameAs can compare it.
            if (pts.size() < 3 || std::fabs(SignedArea(pts)) < kMinArea || ConvexPieces(pts).empty()) {
                refusal = who() + ": zero-size shape refused (" + std::to_string(src.size()) + " points)";
                return {};
            }
            g.kind = Geometry::Polygon;
        } else {
            if (pts.size() < 2) {
                refusal = who() + ": zero-size shape refused (" + std::to_string(src.size()) + " points)";
                return {};
            }
            g.kind = Geometry::Edges;
        }
        g.points = std::move(pts);
        return g;
    }
    refusal = who() + ": not a known collider shape";
    return {};
}

void World::BuildFixtures(ColliderState& s) {
    BuildShape(s);
    // Not in the world (refused, or no pose yet): looked at again every step until it is.
    if (s.fixtures.empty() && std::find(refused_.begin(), refused_.end(), &s) == refused_.end()) refused_.push_back(&s);
}

// Adds to s.fixtures without clearing it, so old fixtures must be gone first (see
// DestroyFixtures).
void World::BuildShape(ColliderState& s) {
    Collider2D& c = *s.collider;
    BodyState& b = *s.body;
    MarkChanged(s);
    s.isTrigger = c.isTrigger;
    s.friction = c.friction;
    s.bounciness = c.bounciness;
    s.layer = LayerOf(&c);
    // The fields and the stamp are recorded before the early returns, so a refused shape also has
    // something to be compared with.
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
        // The shape is tried again while it is refused, so the message goes out only when its text
        // changes. Success clears it, and a later refusal is reported anew.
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
    // Made without density, which Box2D would answer by summing the body's whole mass again;
    // the mass is worked out once, when the body next settles.
    def.density = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& shape, float trueRadius) {
        def.shape = &shape;
        b2Fixture* f = b.BodyForNewFixture(*world_)->CreateFixture(&def);
        // Box2D does not sum the mass on this call. Triggers get zero and so add no weight to the
        // body.
        f->SetDensity(c.isTrigger ? 0.f : 1.f);
        s.fixtures.push_back({f, trueRadius});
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
            // The record gets the radius without the skin, which is what Overlaps needs: an edge
            // radius of 0.1 is kept as 0.1 even where the solid shape carries more.
            add(shape, g.radius);
        }
    } else if (g.kind == Geometry::Edges) {
        // An open chain: four points make three segments, and the last is not joined to the first.
        for (size_t i = 0; i + 1 < g.points.size(); ++i) {
            b2EdgeShape shape;
            shape.SetTwoSided(g.points[i], g.points[i + 1]);
            if (c.isTrigger) shape.m_radius = 0;
            add(shape, 0);
        }
    }
    // Comes after the fixtures are made, since their number goes into the total. The flag keeps
    // the collider from being listed twice.
    if (s.isTrigger && !s.fixtures.empty() && !s.triggerListed) {
        s.triggerListed = true;
        triggers_.push_back(&s);
        triggerFixtures_ += s.fixtures.size();
    }
    b.massDirty = true;
}

}  // namespace physics_detail
