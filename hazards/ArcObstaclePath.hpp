#pragma once
#include <string>
#include <vector>

#include "hazards/ObstaclePath.hpp"

// An obstacle path whose nodes may bend into quadratic Bezier arcs. The arcs are flattened into
// `points` on creation and by UpdatePath; every query walks those points, and the effect lists
// are re-indexed per point (a node's entry on its first point only).
class ArcObstaclePath : public ObstaclePath {
    VOVIV_COMPONENT(ArcObstaclePath, ObstaclePath)
public:
    std::vector<Vector2> points;
    std::vector<std::string> pointSFXs;
    std::vector<AudioClip> pointSFXClips;
    std::vector<std::string> pointCallbackFunctions;

    void Awake() override { UpdatePath(); }
    // Rebuilds the points and their effect lists from the nodes as they stand, and re-measures.
    void UpdatePath();
    static Vector2 GetBezierPoints(Vector2 P0, Vector2 P1, Vector2 P2, float t);

    Vector2 GetPosition(float ratio, int& nodeIndex) const override;
    Vector2 GetPosition(float ratio) const override;
    int PointCount() const override { return static_cast<int>(points.size()); }
    bool HasPoints() const override { return !points.empty(); }
    const std::vector<std::string>& PointSFXs() const override { return pointSFXs; }
    const std::vector<AudioClip>& PointSFXClips() const override { return pointSFXClips; }
    const std::vector<std::string>& PointCallbackFunctions() const override { return pointCallbackFunctions; }

private:
    // The effect entries of point `points.size() - 1`: node i's own, or nothing-valued ones.
    void AddEffects(int nodeIndex);
};
