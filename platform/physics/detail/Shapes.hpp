#pragma once
// Private to platform/physics: small helpers the world's parts share.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/physics/detail/World.hpp"

namespace physics_detail {

inline b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V(b2Vec2 v) { return {v.x, v.y}; }

inline bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f + 1e-6f * std::max(std::fabs(a), std::fabs(b));
}

// Whether two shapes overlap, given their true radii.
bool Overlaps(const b2Shape* sa, const b2Transform& xa, float ra, const b2Shape* sb, const b2Transform& xb, float rb);
// The same for two fixtures in the world, keeping each polygon's world bounds while its body stays.
bool Overlaps(FixtureRec& a, FixtureRec& b);

ShapeKind KindOf(const Collider2D* c);
void CaptureShapeFields(const Collider2D& c, ShapeKind kind, std::vector<float>& out);
bool SameShapeFields(const Collider2D& c, ShapeKind kind, const std::vector<float>& kept);

}  // namespace physics_detail
