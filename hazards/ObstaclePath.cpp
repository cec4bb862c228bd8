/*
 * Feeds the node transforms to the header's Measure and Sample templates through a small functor.
 * Awake stores the length that later queries divide by.
 */
#include "hazards/ObstaclePath.hpp"

#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(ObstaclePath);

namespace {
struct NodeAt {
    const std::vector<TransformRef>& nodes;
    bool operator()(int i, Vector2& p) const {
        Transform* t = nodes[i].get();
        // A missing node is left out and its neighbours are joined directly: A, null, C is one
        // segment from A to C, reported as index 0.
        if (!t) return false;
        p = t->position();
        return true;
    }
};
}  // namespace

void ObstaclePath::Awake() { distance = Measure(PointCount(), NodeAt{nodes}); }

Vector3 ObstaclePath::initialPosition() const {
    if (nodes.empty() || !nodes[0]) return {};
    return nodes[0]->position();
}

Vector2 ObstaclePath::GetPosition(float ratio, int& nodeIndex) const {
    return Sample(PointCount(), distance, ratio, NodeAt{nodes}, nodeIndex);
}

Vector2 ObstaclePath::GetPosition(float ratio) const {
    int index = 0;
    return GetPosition(ratio, index);
}

bool ObstaclePath::HasPoints() const {
    for (const TransformRef& n : nodes)
        if (n) return true;
    return false;
}
