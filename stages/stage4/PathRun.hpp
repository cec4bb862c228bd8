#pragma once
// Small helpers of the death circle's run along the beat path, shared by the song levels.
#include <cmath>
#include <vector>

#include "platform/core/Math.hpp"

namespace path_run {

// Beats of the path steps before node `index` (each step's whole beats).
inline int BeatsBefore(const std::vector<Vector2>& pathNodes, int index) {
    int beats = 0;
    for (int k = 0; k < index && k < static_cast<int>(pathNodes.size()); ++k)
        beats += static_cast<int>(std::floor(pathNodes[size_t(k)].y));
    return beats;
}

// Length of the path from its first node to node `index`.
inline float LengthTo(const std::vector<Vector2>& nodes, int index) {
    float length = 0;
    for (int k = 1; k <= index && k < static_cast<int>(nodes.size()); ++k)
        length += (nodes[size_t(k)] - nodes[size_t(k - 1)]).magnitude();
    return length;
}

// `from` moved toward `to` by at most `maxDelta`.
inline Vector2 MoveTowards(Vector2 from, Vector2 to, float maxDelta) {
    const Vector2 d = to - from;
    const float length = d.magnitude();
    if (length <= maxDelta || length == 0) return to;
    return from + d * (maxDelta / length);
}

}  // namespace path_run
