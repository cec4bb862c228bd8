/*
 * Computes angles, polar points and convex hulls in the plane, converting degrees to radians
 * around the standard functions. The hull code uses Winding twice: to order the points around a
 * pivot, then to drop those that do not turn left.
 */
#include "state/MathUtil.hpp"

#include <algorithm>
#include <cmath>

float MathUtil::RotationTo(float x1, float y1, float x2, float y2) { return std::atan2(y2 - y1, x2 - x1) * kRad2Deg; }

float MathUtil::RotationToVector2(Vector2 a, Vector2 b) { return RotationTo(a.x, a.y, b.x, b.y); }

float MathUtil::GetShortestRotationAngle(float from, float to) {
    float f = from * kDeg2Rad, t = to * kDeg2Rad;
    // Takes the sine and cosine of the difference, so full turns drop out: from 350 to 10 gives
    // 20, not -340.
    return std::atan2(std::cos(f) * std::sin(t) - std::sin(f) * std::cos(t),
                      std::sin(f) * std::sin(t) + std::cos(f) * std::cos(t)) *
           kRad2Deg;
}

Vector2 MathUtil::Polar(float r, float angle) {
    float a = angle * kDeg2Rad;
    return {r * std::cos(a), r * std::sin(a)};
}

float MathUtil::Winding(Vector2 P0, Vector2 P1, Vector2 P2) {
    return (P1.x - P0.x) * (P2.y - P0.y) - (P1.y - P0.y) * (P2.x - P0.x);
}

namespace {
// The distance is squared, so points closer than about 0.00001 count as one.
bool Same(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
}  // namespace

std::vector<int> MathUtil::GrahamScan(const std::vector<Vector2>& initialVertices) {
    const auto& v = initialVertices;
    std::vector<int> result;
    if (v.size() < 2) {
        for (size_t i = 0; i < v.size(); ++i) result.push_back(static_cast<int>(i));
        return result;
    }
    Vector2 pivot = v[0];
    // The rightmost point, the lowest of several, is certain to lie on the hull.
    for (const Vector2& p : v)
        if (p.x > pivot.x || (p.x == pivot.x && p.y < pivot.y)) pivot = p;

    std::vector<Vector2> sorted{pivot};
    for (const Vector2& p : v) {
        if (Same(p, pivot)) continue;
        if (sorted.size() == 1) {
            sorted.push_back(p);
            continue;
        }
        size_t at = sorted.size();
        // Insertion sort, counter-clockwise around the pivot: p goes before the first entry it
        // lies clockwise of. Points in line with the pivot keep their input order.
        for (size_t i = 1; i < sorted.size(); ++i)
            if (Winding(pivot, sorted[i], p) < 0) {
                at = i;
                break;
            }
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), p);
    }

    std::vector<Vector2> hull(sorted.begin(), sorted.begin() + std::min<size_t>(2, sorted.size()));
    for (size_t i = 2; i < sorted.size(); ++i) {
        const Vector2& e = sorted[i];
        while (true) {
            const Vector2& top = hull.back();
            const Vector2& second = hull[hull.size() - 2];
            // The first test stops the popping at two entries, so `second` exists. The second
            // drops points in line: for (2,0), (2,2), (1,1), (0,0) the winding at (1,1) is 0, so
            // it is popped before (0,0) is added.
            if (Same(second, pivot) || Winding(second, top, e) > 0) {
                hull.push_back(e);
                break;
            }
            hull.pop_back();
        }
    }

    // Goes back from points to indices; of equal input vertices the first is given.
    for (const Vector2& h : hull)
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == h) {
                result.push_back(static_cast<int>(i));
                break;
            }
    return result;
}
