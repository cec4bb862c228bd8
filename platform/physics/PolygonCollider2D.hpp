#pragma once
#include <vector>

#include "platform/physics/Collider2D.hpp"

// A closed outline in local coordinates, convex or not (split into triangles when needed).
class PolygonCollider2D : public Collider2D {
    VOVIV_COMPONENT(PolygonCollider2D, Collider2D)
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    void Fields(Archive& a) override {
        Collider2D::Fields(a);
        a("points", points);
        if (a.reading()) CheckExtent(a, "points", points);
    }
};
