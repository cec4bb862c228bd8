/*
 * Runs ObstaclePath's measuring and sampling over plain points instead of transforms. GetPosition
 * relies on the stored `distance`, so code that changes `nodes` must call UpdatePath before the
 * next query.
 */
#include "hazards/PointObstaclePath.hpp"

#include "hazards/ObstaclePath.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(PointObstaclePath);

namespace {
struct PointAt {
    const std::vector<Vector2>& points;
    // Plain points cannot be missing, so no index is skipped; `i` must lie within the list, which
    // passing nodes.size() as the count ensures.
    bool operator()(int i, Vector2& p) const {
        p = points[i];
        return true;
    }
};
}  // namespace

Vector3 PointObstaclePath::initialPosition() const {
    if (nodes.empty()) return {};
    return Vector3{nodes[0].x, nodes[0].y, 0};
}

Vector2 PointObstaclePath::GetPosition(float ratio, int& nodeIndex) const {
    return ObstaclePath::Sample(static_cast<int>(nodes.size()), distance, ratio, PointAt{nodes}, nodeIndex);
}

Vector2 PointObstaclePath::GetPosition(float ratio) const {
    int index = 0;
    return GetPosition(ratio, index);
}

void PointObstaclePath::UpdatePath() {
    distance = ObstaclePath::Measure(static_cast<int>(nodes.size()), PointAt{nodes});
    Debug::Log(std::to_string(distance));
}
