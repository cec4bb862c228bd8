#pragma once
#include <vector>

#include "platform/core/Math.hpp"

// Small geometry helpers; angles in degrees.
class MathUtil {
public:
    static constexpr float kRad2Deg = 57.29578f;
    static constexpr float kDeg2Rad = 0.017453292f;

    static float RotationTo(float x1, float y1, float x2, float y2);
    static float RotationToVector2(Vector2 a, Vector2 b);
    // The signed turn from one angle to another, between -180 and 180.
    static float GetShortestRotationAngle(float from, float to);
    static Vector2 Polar(float r, float angle);
    // Positive when the three points turn counter-clockwise, 0 when they are in line.
    static float Winding(Vector2 P0, Vector2 P1, Vector2 P2);
    // Indices of the input vertices on their convex hull.
    static std::vector<int> GrahamScan(const std::vector<Vector2>& initialVertices);

    // The smallest positive float ("float epsilon" of the game's comparisons), not FLT_EPSILON.
    static constexpr float kFloatEpsilon = Mathf::Epsilon;
    // `index` clamped to 0 .. count - 1; -1 for an empty range, which has no index.
    static int ClampIndex(int index, int count) {
        if (count <= 0) return -1;
        return index < 0 ? 0 : (index >= count ? count - 1 : index);
    }
    // a mod n in 0 .. n - 1 for negative a too; 0 when n is not positive.
    static int PositiveMod(int a, int n) {
        if (n <= 0) return 0;
        int m = a % n;
        return m < 0 ? m + n : m;
    }
};
