/*
 * Adds a box's size and corner radius to the shared collider fields and vets them when they are
 * read.
 */
#pragma once
#include "platform/physics/Collider2D.hpp"

class BoxCollider2D : public Collider2D {
    VOVIV_COMPONENT(BoxCollider2D, Collider2D)
public:
    Vector2 size{1, 1};
    float edgeRadius = 0.f;  // rounds the corners, growing the box outward

    void Fields(Archive& a) override {
        Collider2D::Fields(a);
        a("size", size)("edgeRadius", edgeRadius);
        if (a.reading()) {
            // A lone float travels as x with y 0, so the Vector2 checks serve it too.
            CheckExtent(a, "size", {size}), CheckExtent(a, "edgeRadius", {{edgeRadius, 0}});
            CheckSize(a, "size", size), CheckSize(a, "edgeRadius", {edgeRadius, 0});
        }
    }
};
