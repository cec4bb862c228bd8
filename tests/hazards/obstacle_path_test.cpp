// Obstacle paths: sampling by a ratio of the length, arc flattening with its per-point effect
// lists, and the degenerate paths that must never give a NaN.
#include <cmath>

#include "hazards/ArcObstaclePath.hpp"
#include "hazards/ArcObstaclePathNode.hpp"
#include "hazards/ObstaclePath.hpp"
#include "hazards/PointObstaclePath.hpp"
#include "tests/hazards/obstacle_kinds_fixture.hpp"

namespace {

using Paths = ObstacleKinds;

void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST_F(Paths, SamplesByRatioOfTheLengthWithTheIndexOfTheSegmentStart) {
    // Segments of length 3 and 1.
    ObstaclePath* path = MakePath({{0, 0}, {3, 0}, {3, 1}});
    GameObject* go = GameObject::Create("Points");
    go->SetActive(false);
    auto* points = go->AddComponent<PointObstaclePath>();
    points->nodes = {{0, 0}, {3, 0}, {3, 1}};
    go->SetActive(true);
    EXPECT_FLOAT_EQ(path->distance, 4);
    EXPECT_FLOAT_EQ(points->distance, 4);
    EXPECT_TRUE(Logged("4.0", LogLevel::Info));  // the point path logs its length

    struct Case {
        float ratio;
        Vector2 at;
        int index;
    };
    const Case cases[] = {
        {0, {0, 0}, 0}, {0.5f, {2, 0}, 0}, {0.8f, {3, 0.2f}, 1}, {1, {3, 1}, 1}, {1.3f, {3, 1}, 2}, {-1, {0, 0}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ratio);
        int a = -7, b = -7;
        ExpectNear(path->GetPosition(k.ratio, a), k.at);
        ExpectNear(points->GetPosition(k.ratio, b), k.at);
        EXPECT_EQ(a, k.index);
        EXPECT_EQ(b, k.index);
        ExpectNear(path->GetPosition(k.ratio), k.at);
    }
    EXPECT_EQ(path->initialPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(points->initialPosition(), (Vector3{0, 0, 0}));

    // Nodes are read live; the length stays as measured.
    path->nodes[2]->SetPosition({3, 5});
    ExpectNear(path->GetPosition(1), {3, 1.f / 5 * 5});
    EXPECT_FLOAT_EQ(path->distance, 4);
}

TEST_F(Paths, AnArcIsFlattenedWithItsEffectsOnItsFirstPointOnly) {
    // Node 0 bends through (1, 2) to node 1 in 10 steps; node 1 goes straight to node 2.
    auto* path = MakePath<ArcObstaclePath>({{0, 0}, {2, 0}, {2, 1}}, [this](ArcObstaclePath& p) {
        GameObject* control = Child(p.gameObject(), "Control");
        control->transform().SetPosition({1, 2});
        p.nodes[0]->gameObject()->AddComponent<ArcObstaclePathNode>()->controlPoint = &control->transform();
        p.SFXs = {"sfx_a", "", "sfx_c"};
        p.CallbackFunctions = {"NodeA", "NodeB"};
    });
    ASSERT_EQ(path->points.size(), 13u);  // 11 on the arc, then nodes 1 and 2
    ExpectNear(path->points[5], {1, 1});
    EXPECT_EQ(path->points[10], path->points[11]);  // the arc's end and node 1: a zero-length segment
    const std::vector<std::string> sfx{"sfx_a", "", "", "", "", "", "", "", "", "", "", "", "sfx_c"};
    const std::vector<std::string> calls{"NodeA", "", "", "", "", "", "", "", "", "", "", "NodeB", ""};
    EXPECT_EQ(path->pointSFXs, sfx);
    EXPECT_EQ(path->pointCallbackFunctions, calls);
    EXPECT_TRUE(path->pointSFXClips.empty());  // no authored clips, no per-point clips

    // The length is the flattened one; ratio 1 is node 2.
    float length = 0;
    for (size_t i = 1; i < path->points.size(); ++i) length += Vector2::Distance(path->points[i - 1], path->points[i]);
    EXPECT_FLOAT_EQ(path->distance, length);
    int index = -1;
    ExpectNear(path->GetPosition(1, index), {2, 1});
    EXPECT_EQ(index, 11);  // past the duplicate point
    ExpectNear(path->GetPosition(0, index), {0, 0});
    EXPECT_EQ(index, 0);

    // Rebuilding without moving anything changes nothing.
    const auto before = path->points;
    path->UpdatePath();
    EXPECT_EQ(path->points, before);
    EXPECT_EQ(path->pointSFXs, sfx);
    EXPECT_EQ(path->pointCallbackFunctions, calls);
    EXPECT_FLOAT_EQ(ArcObstaclePath::GetBezierPoints({0, 0}, {1, 2}, {2, 0}, 0.5f).y, 1);
}

TEST_F(Paths, DegeneratePathsGiveTheirPointsAndNeverANaN) {
    auto finite = [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    int index = -1;

    ObstaclePath* one = MakePath({{2, 3}});
    EXPECT_FLOAT_EQ(one->distance, 0);
    for (float r : {0.f, 0.5f, 1.f}) {
        ExpectNear(one->GetPosition(r, index), {2, 3});
        EXPECT_EQ(index, 0);
    }
    // Duplicate points, as arc flattening makes: stepped over, at ratio 0 too.
    ObstaclePath* same = MakePath({{1, 1}, {1, 1}, {1, 1}});
    EXPECT_TRUE(finite(same->GetPosition(0, index)));
    ExpectNear(same->GetPosition(0.5f), {1, 1});
    ObstaclePath* lead = MakePath({{1, 1}, {1, 1}, {3, 1}});
    ExpectNear(lead->GetPosition(0, index), {1, 1});
    ExpectNear(lead->GetPosition(0.5f, index), {2, 1});

    ObstaclePath* none = MakePath({});
    EXPECT_FALSE(none->HasPoints());
    EXPECT_TRUE(finite(none->GetPosition(0.5f, index)));
    EXPECT_EQ(none->initialPosition(), (Vector3{}));
}

}  // namespace
