#pragma once
#include "platform/physics/Collider2D.hpp"

// A circle; under a non-uniform scale its radius follows the larger axis.
class CircleCollider2D : public Collider2D {
    VOVIV_COMPONENT(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;

    void Fields(Archive& a) override {
        Collider2D::Fields(a);
        a("radius", radius);
        if (a.reading()) CheckExtent(a, "radius", {{radius, 0}}), CheckSize(a, "radius", {radius, 0});
    }
};
