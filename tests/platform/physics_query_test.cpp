/*
 * Casts rays and boxes and tests overlaps against a floor, a wall and a trigger at known places,
 * so that hits and distances can be worked out by hand. Layer masks, skip functions and the global
 * query switches decide which colliders count. Several tests compare two queries that must agree,
 * such as a ray with a skip function and the first hit kept from RaycastAll. Moved transforms
 * reach the queries through SyncTransforms or a step.
 */
#include <algorithm>

#include "platform/physics/EdgeCollider2D.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "tests/platform/physics_support.hpp"

namespace {

class PhysicsQueries : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // A floor on Platforms, a wall on Obstacles beyond it, a trigger in front of both.
        floor = Box("Floor", {0, -0.5f}, {20, 1}, false, 8)->GetComponent<Collider2D>();
        wall = Box("Wall", {5, 1}, {1, 2}, false, 12)->GetComponent<Collider2D>();
        zone = Box("Zone", {2, 1}, {1, 2}, true, 0)->GetComponent<Collider2D>();
    }
    Collider2D* floor = nullptr;
    Collider2D* wall = nullptr;
    Collider2D* zone = nullptr;
};

TEST_F(PhysicsQueries, RaycastByMask) {
    const int platforms = 1 << 8, obstacles = 1 << 12;
    struct Row {
        const char* what;
        Vector2 origin, dir;
        float distance;
        int mask;
        const char* hit;  // nullptr: none
        float at;
    };
    // A ray from x = 0 meets the trigger after 1.5 and the wall after 4.5; from x = -100 the wall
    // is 104.5 away. The direction (0, -7) still gives 2, so distances are in world units and not
    // in multiples of the direction.
    std::vector<Row> rows = {
        {"down onto the floor", {0, 2}, {0, -1}, 5, ~0, "Floor", 2},
        {"too short", {0, 2}, {0, -1}, 1.5f, ~0, nullptr, 0},
        {"floor masked out", {0, 2}, {0, -1}, 5, obstacles, nullptr, 0},
        {"right: the trigger first", {0, 1}, {1, 0}, 10, ~0, "Zone", 1.5f},
        {"right, obstacles only", {0, 1}, {1, 0}, 10, obstacles, "Wall", 4.5f},
        {"right, platforms only", {0, 1}, {1, 0}, 10, platforms, nullptr, 0},
        {"unbounded distance", {-100, 1}, {1, 0}, Mathf::Infinity, obstacles, "Wall", 104.5f},
        {"direction not normalised", {0, 2}, {0, -7}, 5, ~0, "Floor", 2},
        {"zero direction", {0, 2}, {0, 0}, 5, ~0, nullptr, 0},
        {"NaN origin", {NAN, 2}, {0, -1}, 5, ~0, nullptr, 0},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        RaycastHit2D h = Physics2D::Raycast(r.origin, r.dir, r.distance, r.mask);
        if (!r.hit) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h);
        EXPECT_EQ(h.collider->name(), r.hit);
        EXPECT_NEAR(h.distance, r.at, 1e-4f);
        EXPECT_EQ(h.transform(), &h.collider->transform());
    }
    RaycastHit2D down = Physics2D::Raycast({0, 2}, {0, -1}, 5);
    EXPECT_NEAR(down.point.y, 0, 1e-5f);
    EXPECT_NEAR(down.normal.y, 1, 1e-5f);
    // The fraction is the part of the ray used before the hit: 2 of 5 is 0.4.
    EXPECT_NEAR(down.fraction, 0.4f, 1e-5f);
}

TEST_F(PhysicsQueries, RaycastAllIsNearestFirstAndHonoursTriggerSwitch) {
    auto names = [](const std::vector<RaycastHit2D>& hits) {
        std::string s;
        for (auto& h : hits) s += h.collider->name() + " ";
        return s;
    };
    // The ray runs leftwards from x = 10, so the wall comes first at 4.5 and the trigger second at
    // 7.5. Nearest means nearest to the ray's start.
    EXPECT_EQ(names(Physics2D::RaycastAll({10, 1}, {-1, 0}, 20)), "Wall Zone ");
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(names(Physics2D::RaycastAll({10, 1}, {-1, 0}, 20)), "Wall ");
    EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), nullptr);
}

// A ray told to pass over some colliders answers as the first of RaycastAll's hits it keeps.
TEST_F(PhysicsQueries, ARayPassesOverTheCollidersItSkipsAndMeetsTheNextOne) {
    // Stands at x 7.5 to 8.5, hidden behind the wall, so a ray from the left reaches it only by
    // passing over the wall.
    Collider2D* far = Box("Far", {8, 1}, {1, 2}, false, 12)->GetComponent<Collider2D>();
    struct Row {
        const char* what;
        Vector2 origin;
        std::vector<const Collider2D*> skipped;
        const Collider2D* hit;
    };
    // In the last row the ray starts inside the wall. Because the wall is skipped, it must not be
    // reported as a hit at distance zero.
    const Row rows[] = {
        {"nothing skipped", {0, 1}, {}, zone},
        {"past the trigger", {0, 1}, {zone}, wall},
        {"past trigger and wall", {0, 1}, {zone, wall}, far},
        {"everything skipped", {0, 1}, {zone, wall, far}, nullptr},
        {"starting in the skipped wall", {5, 1}, {wall}, far},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Physics2D::Skip skip = [&](const Collider2D* c) {
            return std::find(r.skipped.begin(), r.skipped.end(), c) != r.skipped.end();
        };
        RaycastHit2D h = Physics2D::Raycast(r.origin, {1, 0}, 10, ~0, skip);
        EXPECT_EQ(h.collider, r.hit);
        // Stays empty when each hit is skipped, which then has to match the empty result of the
        // ray.
        RaycastHit2D kept;
        for (const RaycastHit2D& a : Physics2D::RaycastAll(r.origin, {1, 0}, 10))
            if (!skip(a.collider)) {
                kept = a;
                break;
            }
        EXPECT_EQ(h.collider, kept.collider);
        // The values are compared exactly, as both ways must arrive at the same hit and not merely
        // a similar one.
        EXPECT_EQ(h.distance, kept.distance);
        EXPECT_EQ(h.fraction, kept.fraction);
        EXPECT_EQ(h.point.x, kept.point.x);
        EXPECT_EQ(h.normal.x, kept.normal.x);
    }
}

// On a collider alone a ray answers as Raycast does with nothing else in its way, to the bit.
TEST_F(PhysicsQueries, ARayOnOneColliderAloneAnswersAsTheWorldsRay) {
    GameObject* l = GameObject::Create("L");  // concave: several shapes
    l->AddComponent<PolygonCollider2D>()->points = {{10, 0}, {12, 0}, {12, 1}, {11, 1}, {11, 2}, {10, 2}};
    Physics2D::SyncTransforms();
    // RaycastOnly declines to answer while rays may start inside colliders, as the last check
    // shows, so the switch has to be off first.
    Physics2D::queriesStartInColliders = false;
    struct Row {
        const char* what;
        Vector2 origin, dir;
        float distance;
        int mask;
    };
    // The rays at x = 3 pass between the trigger and the wall, so nothing else is in their way.
    // The slanting one reaches y = 0 at x = -1.5 after about 3.35, within its distance of 5.
    const Row rows[] = {
        {"down onto it", {3, 2}, {0, -1}, 5, ~0},       {"short of it", {3, 2}, {0, -1}, 1.5f, ~0},
        {"ending on its top", {3, 2}, {0, -1}, 2, ~0},  {"masked out", {3, 2}, {0, -1}, 5, 1 << 12},
        {"away from it", {3, 2}, {0, 1}, 5, ~0},        {"into its side", {-20, -0.5f}, {1, 0}, 50, ~0},
        {"slanting onto it", {-3, 3}, {1, -2}, 5, ~0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RaycastHit2D alone, world = Physics2D::Raycast(r.origin, r.dir, r.distance, r.mask);
        // The returned value says whether this query could answer at all; whether the ray hit is
        // told by the result it fills in. A clean miss therefore returns true with an empty hit.
        ASSERT_TRUE(Physics2D::RaycastOnly(*floor, r.origin, r.dir, r.distance, r.mask, alone));
        EXPECT_EQ(alone.collider, world.collider == floor ? floor : nullptr);
        // On a miss there are no hit values to compare.
        if (world.collider != floor) continue;
        EXPECT_EQ(alone.distance, world.distance);
        EXPECT_EQ(alone.fraction, world.fraction);
        EXPECT_EQ(alone.point.x, world.point.x);
        EXPECT_EQ(alone.point.y, world.point.y);
        EXPECT_EQ(alone.normal.x, world.normal.x);
        EXPECT_EQ(alone.normal.y, world.normal.y);
    }
    RaycastHit2D h;
    EXPECT_FALSE(Physics2D::RaycastOnly(*l->GetComponent<Collider2D>(), {11.5f, 5}, {0, -1}, 10, ~0, h))
        << "several shapes";
    EXPECT_TRUE(Physics2D::RaycastOnly(*zone, {2, 5}, {0, -1}, 10, ~0, h));
    EXPECT_TRUE(h) << "a trigger, triggers on";
    Physics2D::queriesHitTriggers = false;
    // The same result object held a hit just before, so this also shows that a miss clears it.
    EXPECT_TRUE(Physics2D::RaycastOnly(*zone, {2, 5}, {0, -1}, 10, ~0, h));
    EXPECT_FALSE(h) << "a trigger, triggers off";
    Physics2D::queriesStartInColliders = true;
    EXPECT_FALSE(Physics2D::RaycastOnly(*floor, {3, 2}, {0, -1}, 5, ~0, h)) << "may start in colliders";
}

// AnyNear may say yes near a shape; it must say no wherever no query could meet one.
TEST_F(PhysicsQueries, AnyNearSaysNoOnlyWhereNoQueryCanMeetAShape) {
    const int obstacles = 1 << 12;
    auto around = [](Vector2 c) { return Bounds::FromCenterExtents(c, {0.2f, 0.2f}); };
    Physics2D::Skip none = [](const Collider2D*) { return false; };
    Physics2D::Skip wallSkipped = [&](const Collider2D* c) { return c == wall; };
    EXPECT_FALSE(Physics2D::AnyNear(around({0, 10}), ~0, none)) << "open air";
    EXPECT_TRUE(Physics2D::AnyNear(around({5, 1}), ~0, none)) << "in the wall";
    // The box reaches from x 5.4 to 5.8 and the wall ends at 5.5, so they overlap although the
    // centre is outside.
    EXPECT_TRUE(Physics2D::AnyNear(around({5.6f, 1}), obstacles, none)) << "over its side";
    EXPECT_FALSE(Physics2D::AnyNear(around({5, 1}), 1 << 8, none)) << "the wall masked out";
    EXPECT_FALSE(Physics2D::AnyNear(around({5, 1.5f}), obstacles, wallSkipped)) << "the wall skipped";
    EXPECT_TRUE(Physics2D::AnyNear(around({2, 1.5f}), ~0, none)) << "the trigger";
    Physics2D::queriesHitTriggers = false;
    EXPECT_FALSE(Physics2D::AnyNear(around({2, 1.5f}), ~0, none)) << "the trigger, triggers off";
    EXPECT_TRUE(Physics2D::AnyNear(Bounds::FromCenterExtents({NAN, 0}, {1, 1}), ~0, none)) << "NaN: may be";
}

TEST_F(PhysicsQueries, StartInsideAColliderHitsItAtDistanceZeroUnlessSwitchedOff) {
    RaycastHit2D h = Physics2D::Raycast({5, 1}, {1, 0}, 3);
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider, wall);
    EXPECT_EQ(h.distance, 0);
    // With the switch off, a ray from inside the wall does not report the wall itself, and nothing
    // else lies within 3 to its right.
    Physics2D::queriesStartInColliders = false;
    EXPECT_FALSE(Physics2D::Raycast({5, 1}, {1, 0}, 3));
    // Leaving the floor from inside, heading down, finds nothing below it.
    EXPECT_FALSE(Physics2D::Raycast({0, -0.5f}, {0, -1}, 3));
}

TEST_F(PhysicsQueries, OverlapsByMask) {
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1}), wall);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1}, 1 << 8), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 1}), nullptr) << "between zone and wall";
    // The wall's side is 0.5 from the centre, so a radius of 0.6 reaches it and 0.4 does not.
    EXPECT_EQ(Physics2D::OverlapCircle({4, 1}, 0.6f, 1 << 12), wall);
    EXPECT_EQ(Physics2D::OverlapCircle({4, 1}, 0.4f, 1 << 12), nullptr);
    // The trigger ends at 2.5 and the wall begins at 4.5, each 1 from the centre. The floor is 1.5
    // below, beyond the radius of 1.2.
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.5f, 1.5f}, 1.2f).size(), 2u);  // zone and wall
    // The box spans x -0.5 to 5.5 and y -0.5 to 1.5, which takes in the floor, the wall and the
    // trigger.
    EXPECT_EQ(Physics2D::OverlapBoxAll({2.5f, 0.5f}, {6, 2}, 0).size(), 3u);
    EXPECT_EQ(Physics2D::OverlapBox({2.5f, 0.5f}, {6, 2}, 0, (1 << 8) | (1 << 12)), floor);
    // A box turned 45 degrees reaches a corner an upright one misses.
    EXPECT_EQ(Physics2D::OverlapBox({3.95f, 1.9f}, {1, 1}, 0, 1 << 12), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({3.95f, 1.9f}, {1, 1}, 45, 1 << 12), wall);
    EXPECT_TRUE(wall->OverlapPoint({5.4f, 1.9f}));
    EXPECT_FALSE(wall->OverlapPoint({5.6f, 1.9f}));
    Bounds b = wall->bounds();
    EXPECT_NEAR(b.min().x, 4.5f, 1e-5f);
    EXPECT_NEAR(b.max().y, 2.f, 1e-5f);
}

// Near the wall's left side (x 4.5) a box is found exactly while it reaches it, touching included.
TEST_F(PhysicsQueries, ABoxOverlapsTheWallExactlyUpToItsEdge) {
    struct Row {
        float reach;  // how far the box's right side goes past the wall's left side
        float angle;
        bool found;
    } rows[] = {
        {0.3f, 0, true},   {1e-4f, 0, true},  {0, 0, true},       {-1e-4f, 0, false},
        {-0.3f, 0, false}, {0.3f, 90, true},  {-1e-4f, 90, false}, {-0.3f, 180, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "reach " << r.reach << ", turned " << r.angle);
        // The box is 1 wide, so a centre at 4 + reach puts its right side at 4.5 + reach.
        Collider2D* hit = Physics2D::OverlapBox({4.f + r.reach, 1}, {1, 1}, r.angle, 1 << 12);
        EXPECT_EQ(hit, r.found ? wall : nullptr);
    }
}

TEST_F(PhysicsQueries, BoxCastStopsAtTheFirstSolid) {
    RaycastHit2D h = Physics2D::BoxCast({0, 1}, {0.5f, 0.5f}, 0, {1, 0}, 10, 1 << 12);
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider, wall);
    // The distance is how far the box's centre travels: the gap to the wall less half the box's
    // width, 4.25.
    EXPECT_NEAR(h.distance, 4.5f - 0.25f, 0.02f);
    EXPECT_NEAR(h.normal.x, -1, 1e-3f);
    EXPECT_FALSE(Physics2D::BoxCast({0, 1}, {0.5f, 0.5f}, 0, {-1, 0}, 10, 1 << 12));
    EXPECT_FALSE(Physics2D::BoxCast({0, 1}, {0, 0.5f}, 0, {1, 0}, 10)) << "zero-size box";
}

TEST_F(PhysicsQueries, ScriptedMovesReachQueriesAtSyncTransformsOrTheNextStep) {
    // The wall is stepped at its old place first, so the query before SyncTransforms shows that a
    // move alone is not enough.
    Steps(1);
    wall->transform().localPosition = {5, 10, 0};
    EXPECT_EQ(Physics2D::OverlapPoint({5, 10}), nullptr) << "not yet pushed";
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({5, 10}), wall);
    // A child moved through its parent, rotated and scaled.
    GameObject* arm = GameObject::Create("Arm");
    // Keeping the world place gives the zone the local position (2, 1), as the arm is still at the
    // origin. Doubled that is (4, 2), turned by 90 degrees (-2, 4), and raised by 20 it ends at
    // (-2, 24).
    zone->transform().SetParent(&arm->transform(), true);
    arm->transform().localPosition = {0, 20, 0};
    arm->transform().localEulerAngles = {0, 0, 90};
    arm->transform().localScale = {2, 2, 1};
    Steps(1);
    Vector3 at = zone->transform().position();
    EXPECT_EQ(Physics2D::OverlapPoint({at.x, at.y}), zone);
    Bounds b = zone->bounds();  // 1 x 2, turned and doubled: 4 wide, 2 high
    EXPECT_NEAR(b.size().x, 4, 1e-4f);
    EXPECT_NEAR(b.size().y, 2, 1e-4f);
}

TEST_F(PhysicsTest, PhysicsShapesPolygonEdgeAndCircle) {
    // An L-shaped (concave) polygon: the notch is empty.
    GameObject* l = GameObject::Create("L");
    // The three points tested below lie in the upright arm, in the foot and in the notch. An
    // outline filled out to its convex hull would wrongly contain (1.5, 1.5) on its edge.
    l->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    GameObject* line = GameObject::Create("Line");
    line->AddComponent<EdgeCollider2D>()->points = {{10, 0}, {12, 0}, {12, 2}};
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().localPosition = {20, 0, 0};
    ball->transform().localScale = {1, 3, 1};
    // The larger scale, 3, makes the radius 1.5. The ball's top is then at y = 1.5, which is 3.5
    // below the ray's start at 5.
    ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
    Physics2D::SyncTransforms();
    EXPECT_NE(Physics2D::OverlapPoint({0.5f, 1.5f}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({1.5f, 0.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({11, 0}), nullptr) << "a point is never inside an edge";
    // The ray starts above the flat part of the line and meets the upright part at x = 12, a
    // distance of 1.
    EXPECT_EQ(Physics2D::Raycast({11, 1}, {1, 0}, 5).collider, line->GetComponent<Collider2D>());
    EXPECT_NEAR(Physics2D::Raycast({11, 1}, {1, 0}, 5).distance, 1, 1e-4f);
    EXPECT_NEAR(Physics2D::Raycast({20, 5}, {0, -1}, 5).distance, 3.5f, 1e-4f) << "radius follows the larger scale";
}

}  // namespace
