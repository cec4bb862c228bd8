#pragma once
#include <vector>

#include "platform/physics/Collider2D.hpp"

// An open line of segments through `points`, solid from both sides.
class EdgeCollider2D : public Collider2D {
    VOVIV_COMPONENT(EdgeCollider2D, Collider2D)
public:
    std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};

    void Fields(Archive& a) override {
        Collider2D::Fields(a);
        a("points", points);
        if (a.reading()) CheckExtent(a, "points", points);
    }
};
