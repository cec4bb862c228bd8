/*
 * Flattens the path's nodes into one list of points, a single point for a plain node and a run of
 * Bezier points for an arc, and measures the result. The effect lists are rebuilt in the same
 * pass, so their indexes match the points. GetPosition works on the stored points and distance, so
 * moved nodes count only after another UpdatePath.
 */
#include "hazards/ArcObstaclePath.hpp"

#include "hazards/ArcObstaclePathNode.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(ArcObstaclePath);

namespace {
struct PointAt {
    const std::vector<Vector2>& points;
    bool operator()(int i, Vector2& p) const {
        p = points[i];
        return true;
    }
};

// An empty authored list stays empty. Otherwise an index outside it, such as -1, adds a default
// value, so the list grows in step with the points.
template <class T>
void AddEntry(std::vector<T>& to, const std::vector<T>& authored, int i) {
    if (authored.empty()) return;
    to.push_back(i >= 0 && i < static_cast<int>(authored.size()) ? authored[i] : T{});
}
}  // namespace

Vector2 ArcObstaclePath::GetBezierPoints(Vector2 P0, Vector2 P1, Vector2 P2, float t) {
    // The weights add up to 1: t = 0 gives P0, t = 1 gives P2, and t = 0.5 mixes them as 0.25, 0.5
    // and 0.25.
    const float u = 1 - t;
    return P0 * (u * u) + P1 * (2 * u * t) + P2 * (t * t);
}

void ArcObstaclePath::AddEffects(int nodeIndex) {
    AddEntry(pointSFXs, SFXs, nodeIndex);
    AddEntry(pointSFXClips, SFXClips, nodeIndex);
    AddEntry(pointCallbackFunctions, CallbackFunctions, nodeIndex);
}

void ArcObstaclePath::UpdatePath() {
    points.clear();
    pointSFXs.clear();
    pointSFXClips.clear();
    pointCallbackFunctions.clear();
    const int n = static_cast<int>(nodes.size());
    for (int i = 0; i < n; ++i) {
        Transform* node = nodes[i].get();
        // Skipped nodes still use up their index, so later nodes keep their own effects.
        if (!node) continue;
        const ArcObstaclePathNode* arc = node->gameObject()->GetComponent<ArcObstaclePathNode>();
        Transform* next = i + 1 < n ? nodes[i + 1].get() : nullptr;
        Transform* control = arc ? arc->controlPoint.get() : nullptr;
        // The last node has no next one and so adds a single point, even with an arc on it.
        if (!arc || !control || arc->numStep <= 0 || !next) {
            points.push_back(node->position());
            AddEffects(i);
            continue;
        }
        const Vector2 P0 = node->position(), P1 = control->position(), P2 = next->position();
        // Both ends are included: 10 steps give 11 points, the last of them at the next node's
        // position.
        for (int k = 0; k <= arc->numStep; ++k) {
            points.push_back(GetBezierPoints(P0, P1, P2, static_cast<float>(k) / static_cast<float>(arc->numStep)));
            AddEffects(k == 0 ? i : -1);
        }
    }
    distance = Measure(PointCount(), PointAt{points});
}

Vector2 ArcObstaclePath::GetPosition(float ratio, int& nodeIndex) const {
    return Sample(PointCount(), distance, ratio, PointAt{points}, nodeIndex);
}

Vector2 ArcObstaclePath::GetPosition(float ratio) const {
    int index = 0;
    return GetPosition(ratio, index);
}
