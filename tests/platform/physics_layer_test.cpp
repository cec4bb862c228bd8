/*
 * Checks the layer names and the matrix that says which pairs of layers ignore each other. Boxes
 * are placed on chosen layers, pairs are switched before or during contact, and the events logged
 * after the next steps show the effect. The matrix is global, so the last test confirms that each
 * test starts with no pair ignored.
 */
#include "platform/core/Layers.hpp"
#include "tests/platform/physics_support.hpp"

namespace {

TEST_F(PhysicsTest, PhysicsLayersAreNamedInContent) {
    struct Row {
        const char* name;
        int layer;
    };
    for (Row r : {Row{"Platforms", 8}, Row{"Player", 9}, Row{"OneWayPlatforms", 10}, Row{"MovingPlatforms", 11},
                  Row{"Obstacles", 12}, Row{"ObstaclesNoBlood", 13}, Row{"MovingOneWayPlatforms", 14}})
        EXPECT_EQ(LayerMask::NameToLayer(r.name), r.layer) << r.name;
}

TEST_F(PhysicsTest, PhysicsLayerMatrixStopsContactsAndTriggers) {
    const int player = 9, obstacles = 12, noBlood = 13, platforms = 8;
    GameObject* ground = Box("Ground", {0, -0.5f}, {10, 1}, false, platforms);
    GameObject* hero = Box("Hero", {0, 1}, {0.5f, 0.5f}, false, player);
    Body(hero, RigidbodyType2D::Dynamic);
    // Both triggers span y -0.5 to 2.5, so the hero is inside them from the start and still inside
    // after landing with its centre near 0.25.
    GameObject* spike = Box("Spike", {0, 1}, {1, 3}, true, obstacles);
    GameObject* saw = Box("Saw", {0, 1}, {1, 3}, true, noBlood);
    Log(hero);
    (void)ground;
    (void)spike;
    (void)saw;

    // The hit grace: the player passes through both obstacle layers.
    Physics2D::IgnoreLayerCollision(player, obstacles, true);
    Physics2D::IgnoreLayerCollision(player, noBlood, true);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(obstacles, player)) << "the matrix is symmetric";
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(player, platforms));
    // Forty steps are enough to fall 0.75 and land, which shows that the ground still collides
    // while the triggers stay silent.
    Steps(40);
    EXPECT_EQ(Count("Hero.TriggerEnter:Spike"), 0);
    EXPECT_EQ(Count("Hero.TriggerEnter:Saw"), 0);
    EXPECT_EQ(Count("Hero.CollisionEnter:Ground"), 1) << "other layers still collide";

    // Back on: the triggers it is already inside report an enter.
    Physics2D::IgnoreLayerCollision(player, obstacles, false);
    Physics2D::IgnoreLayerCollision(player, noBlood, false);
    Steps(1);
    EXPECT_EQ(Count("Hero.TriggerEnter:Spike"), 1);
    EXPECT_EQ(Count("Hero.TriggerEnter:Saw"), 1);

    // Off again while inside: an exit, then silence.
    Physics2D::IgnoreLayerCollision(player, obstacles, true);
    // Only the spike's pair is switched off, so the saw serves as the comparison: it reports a
    // stay on each of the three steps.
    Steps(3);
    EXPECT_EQ(Count("Hero.TriggerExit:Spike"), 1);
    EXPECT_EQ(Count("Hero.TriggerStay:Saw"), 3);
    EXPECT_EQ(Count("Hero.TriggerStay:Spike"), 0);
}

TEST_F(PhysicsTest, PhysicsIgnoredPairFallsThroughAndTouchingPairExits) {
    GameObject* ground = Box("Ground", {0, -0.5f}, {10, 1}, false, 8);
    GameObject* crate = Box("Crate", {0, 0.3f}, {0.5f, 0.5f}, false, 0);
    Body(crate, RigidbodyType2D::Dynamic);
    Log(crate);
    Steps(30);
    ASSERT_EQ(Count("Crate.CollisionEnter:Ground"), 1);
    float rest = crate->transform().position().y;
    // The ground's top is at 0 and the crate is 0.5 high, so its centre rests at 0.25.
    EXPECT_NEAR(rest, 0.25f, 0.03f);

    // Without a third argument the call ignores the pair. The crate is already resting on the
    // ground, so the contact has to end, not merely fail to begin.
    Physics2D::IgnoreLayerCollision(0, 8);
    Steps(1);
    EXPECT_EQ(Count("Crate.CollisionExit:Ground"), 1);
    Steps(20);
    EXPECT_LT(crate->transform().position().y, rest - 0.5f) << "falls through";
    (void)ground;
}

TEST_F(PhysicsTest, PhysicsLayerChangedAtRunTimeIsHonoured) {
    Physics2D::IgnoreLayerCollision(9, 12);
    GameObject* spike = Box("Spike", {0, 0}, {1, 1}, true, 12);
    GameObject* hero = Box("Hero", {0, 0}, {0.5f, 0.5f}, false, 0);
    Body(hero, RigidbodyType2D::Kinematic);
    Log(hero);
    Steps(1);
    EXPECT_EQ(Count("Hero.TriggerEnter:Spike"), 1);
    // Assigning the layer is all that happens here; the next step must notice it and end the
    // overlap.
    hero->layer = 9;
    Steps(1);
    EXPECT_EQ(Count("Hero.TriggerExit:Spike"), 1);
    (void)spike;
}

TEST_F(PhysicsTest, PhysicsBadLayerNumbersAreRefused) {
    // 32 is the first number past the valid range.
    Physics2D::IgnoreLayerCollision(32, 1);
    EXPECT_TRUE(Logged("layer numbers must be in the range 0 to 31"));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(32, 1));
}

// Tests above finish with pairs such as 0 and 8 or 9 and 12 still ignored, which would make later
// scenes fall through each other.
TEST_F(PhysicsTest, PhysicsMatrixIsClearedBetweenTests) {
    // Set by the tests above; the reset of the engine restores every pair.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ASSERT_FALSE(Physics2D::GetIgnoreLayerCollision(a, b));
}

}  // namespace
