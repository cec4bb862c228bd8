/*
 * Builds small scenes of boxes and bodies, advances them by fixed steps and compares positions,
 * velocities, query results and logged contact events with worked values. The scenes cover
 * contacts, forces, kinematic motion, refused shapes and colliders that follow a moving parent. A
 * change to a transform is followed by a step before its effect on physics is checked. Loops over
 * cases destroy their objects and step once more, so that one case cannot touch the next.
 */
#include <algorithm>
#include <functional>

#include "platform/physics/EdgeCollider2D.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "tests/platform/physics_support.hpp"

namespace {

TEST_F(PhysicsTest, PhysicsCollisionEnterStayExitSeenFromBothSides) {
    GameObject* ground = Box("Ground", {0, -0.5f}, {10, 1});
    GameObject* crate = Box("Crate", {0, 1}, {0.5f, 0.5f});
    Body(crate, RigidbodyType2D::Dynamic);
    Log(ground);
    ContactLog* crateLog = Log(crate);
    // The crate's underside starts 0.75 above the ground, so it lands after some steps. The loop
    // ends on the step that reports the enter, which leaves the contact fresh for the checks
    // below, and gives up after 60 steps.
    for (int i = 0; i < 60 && Count("Crate.CollisionEnter:Ground") == 0; ++i) Steps(1);
    ASSERT_EQ(Count("Crate.CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count("Ground.CollisionEnter:Crate"), 1);
    const Collision2D& c = crateLog->last;
    // In the crate's record, collider is the other side and otherCollider is its own. The
    // rigidbody is null because the ground was given no body.
    EXPECT_EQ(c.collider, ground->GetComponent<Collider2D>());
    EXPECT_EQ(c.otherCollider, crate->GetComponent<Collider2D>());
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-4f) << "from the ground towards the crate";
    EXPECT_GT(c.relativeVelocity.y, 1) << "the ground rises to meet the falling crate";

    // Clearing the log makes the next counts cover just the steps that follow: three steps must
    // give three stays on each side.
    events.clear();
    Steps(3);
    EXPECT_EQ(Count("Crate.CollisionStay:Ground"), 3);
    EXPECT_EQ(Count("Ground.CollisionStay:Crate"), 3);

    events.clear();
    crate->GetComponent<Rigidbody2D>()->AddForce({0, 20}, ForceMode2D::Impulse);  // jumps away
    Steps(5);
    EXPECT_EQ(Count("Crate.CollisionExit:Ground"), 1);
    EXPECT_EQ(Count("Ground.CollisionExit:Crate"), 1);
}

TEST_F(PhysicsTest, PhysicsCollisionExitWhenDestroyedWhileTouching) {
    GameObject* ground = Box("Ground", {0, -0.5f}, {10, 1});
    // The underside is at 0.26 - 0.25 = 0.01, just above the ground, so the crate touches it
    // within the five steps.
    GameObject* crate = Box("Crate", {0, 0.26f}, {0.5f, 0.5f});
    Body(crate, RigidbodyType2D::Dynamic);
    Log(ground);
    Steps(5);
    ASSERT_EQ(Count("Ground.CollisionEnter:Crate"), 1);
    Destroy(crate);
    // The exit is delivered by the step after the destruction. The two further steps show that it
    // is not sent again.
    Steps(1);
    EXPECT_EQ(Count("Ground.CollisionExit:Crate"), 1);
    Steps(2);
    EXPECT_EQ(Count("Ground.CollisionExit:Crate"), 1);
}

TEST_F(PhysicsTest, PhysicsGravityScaleAndVelocity) {
    struct Row {
        float scale;
        float fallAfterHalfSecond;
    };
    const float t = 0.5f, g = 9.81f;
    // The expected falls are 0, about 1.23 and about 2.45, since 25 steps make half a second.
    for (Row r : {Row{0, 0}, Row{1, 0.5f * g * t * t}, Row{2, g * t * t}}) {
        SCOPED_TRACE(r.scale);
        GameObject* piece = Box("Piece", {0, 0}, {0.2f, 0.2f});
        Rigidbody2D* rb = Body(piece, RigidbodyType2D::Dynamic);
        rb->gravityScale = r.scale;
        Steps(25);
        // Stepping only approximates the parabola, and the error grows with the fall, so the
        // tolerance does too: a fall of 1.23 allows about 0.075.
        EXPECT_NEAR(-piece->transform().position().y, r.fallAfterHalfSecond, 0.05f + 0.02f * r.fallAfterHalfSecond);
        EXPECT_NEAR(rb->velocity().y, -g * r.scale * t, 0.05f);
        Destroy(piece);
        // This step lets the destroyed piece leave the world before the next one starts at the
        // same place.
        Steps(1);
    }
    // A hidden piece: no gravity, no velocity, stays where it is put.
    GameObject* head = Box("Head", {3, 3}, {0.2f, 0.2f});
    Rigidbody2D* rb = Body(head, RigidbodyType2D::Dynamic);
    // The head falls for ten steps first, so there is a real speed for SetVelocity to remove. The
    // check at the end is exact: any leftover motion would fail it.
    Steps(10);
    rb->gravityScale = 0;
    rb->SetVelocity({0, 0});
    head->transform().localPosition = {7, 7, 0};
    Steps(10);
    EXPECT_EQ(head->transform().position(), Vector3(7, 7, 0));
}

TEST_F(PhysicsTest, PhysicsImpulseAtAPointPushesAndSpins) {
    Physics2D::SetGravity({0, 0});
    GameObject* body = Box("Body", {0, 0}, {1, 1});
    Rigidbody2D* rb = Body(body, RigidbodyType2D::Dynamic);
    rb->mass = 2;
    Steps(1);
    // The velocity change is (4, 10) / 2 = (2, 5). About the centre the turning effect is 0.5 * 10
    // - 0.5 * 4 = 3, which is positive and so anticlockwise.
    rb->AddForceAtPosition({4, 10}, {0.5f, 0.5f}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f) << "impulse / mass";
    EXPECT_NEAR(rb->velocity().y, 5, 1e-4f);
    EXPECT_GT(rb->angularVelocity(), 0) << "pushed up on its right side: turns anticlockwise";
    Steps(5);
    // The centre moves in a straight line while the box spins, so five steps at speed 2 decide x
    // alone.
    EXPECT_NEAR(body->transform().position().x, 2 * 5 * Time::fixedDeltaTime(), 1e-3f);
    EXPECT_GT(body->transform().eulerAngles().z, 1);
    // The same impulse at the centre does not spin.
    rb->SetAngularVelocity(0);
    rb->AddForceAtPosition({4, 0}, rb->position(), ForceMode2D::Impulse);
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-3f);
}

TEST_F(PhysicsTest, PhysicsAnImpulseInTheFrameABodyIsSwitchedOnUsesItsAuthoredMass) {
    Physics2D::SetGravity({0, 0});
    // Both orders of adding the components are combined with both ways of pushing, four runs in
    // all, because the mass must not depend on which component came first.
    for (bool bodyFirst : {true, false})
        for (bool atPoint : {false, true}) {
            SCOPED_TRACE(std::string(bodyFirst ? "body, then collider" : "collider, then body") +
                         (atPoint ? ", at a point" : ", at the centre"));
            GameObject* head = GameObject::Create("Head");
            // The object stays inactive while it is put together, so the body and collider are
            // switched on together by SetActive(true). The impulse then follows before any step
            // has run.
            head->SetActive(false);
            Rigidbody2D* rb = nullptr;
            if (bodyFirst) rb = head->AddComponent<Rigidbody2D>();
            head->AddComponent<CircleCollider2D>()->radius = 0.2f;  // far lighter by its area
            if (!bodyFirst) rb = head->AddComponent<Rigidbody2D>();
            // An impulse of 10 on mass 1 must give speed 10. The circle's area is about 0.126, so
            // a mass taken from the area at density 1 would give about 80 instead.
            rb->mass = 1;
            head->SetActive(true);
            if (atPoint)
                rb->AddForceAtPosition({0, 10}, rb->position(), ForceMode2D::Impulse);
            else
                rb->AddForce({0, 10}, ForceMode2D::Impulse);
            EXPECT_NEAR(rb->velocity().y, 10, 1e-3f);
            // A late mass update in the first step must not change the speed already given.
            Steps(1);
            EXPECT_NEAR(rb->velocity().y, 10, 1e-3f);
            Destroy(head);
            Steps(1);
        }
}

TEST_F(PhysicsTest, PhysicsKinematicBodiesMoveByVelocityAndMovePosition) {
    Physics2D::SetGravity({0, -10});
    GameObject* lift = Box("Lift", {0, 0}, {2, 0.2f});
    Rigidbody2D* rb = Body(lift, RigidbodyType2D::Kinematic);
    // Fifty steps make one second, so speed 1 lifts the body by 1. Gravity is set to -10 to show
    // that it has no part in this.
    rb->SetVelocity({0, 1});
    Steps(50);
    EXPECT_NEAR(lift->transform().position().y, 1, 1e-3f) << "no gravity on a kinematic body";
    rb->SetVelocity({0, 0});
    // The whole distance of 3 is covered in one step. The two steps after it check that the speed
    // needed for that jump does not carry the body on.
    rb->MovePosition({3, 1});
    Steps(1);
    EXPECT_NEAR(lift->transform().position().x, 3, 1e-4f);
    Steps(2);
    EXPECT_NEAR(lift->transform().position().x, 3, 1e-4f) << "stops there";
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
    rb->SetKinematic(false);
    // Ten steps are 0.2 seconds, a fall of about 0.2 from y = 1, which is enough to pass below
    // 0.9.
    Steps(10);
    EXPECT_LT(lift->transform().position().y, 0.9f) << "falls once dynamic";
}

TEST_F(PhysicsTest, PhysicsRefusesNaNAndZeroSizeShapes) {
    struct Row {
        const char* what;
        std::function<void(GameObject*)> make;
        // A part of the expected warning, also used to count how often it was logged.
        const char* log;
    };
    std::vector<Row> rows = {
        {"box of zero width", [](GameObject* g) { g->AddComponent<BoxCollider2D>()->size = {0, 1}; }, "zero-size"},
        {"box on a zero scale",
         [](GameObject* g) {
             g->transform().localScale = {1, 0, 1};
             g->AddComponent<BoxCollider2D>();
         },
         "zero-size"},
        {"circle of radius 0", [](GameObject* g) { g->AddComponent<CircleCollider2D>()->radius = 0; }, "zero-size"},
        {"polygon on a line",
         [](GameObject* g) { g->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {2, 0}}; }, "zero-size"},
        {"edge of one point", [](GameObject* g) { g->AddComponent<EdgeCollider2D>()->points = {{0, 0}}; },
         "zero-size"},
        {"NaN position",
         [](GameObject* g) {
             g->transform().localPosition = {NAN, 0, 0};
             g->AddComponent<BoxCollider2D>();
         },
         "NaN position refused"},
        {"NaN offset", [](GameObject* g) { g->AddComponent<BoxCollider2D>()->offset = {0, NAN}; },
         "NaN position refused"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        logs.clear();
        GameObject* g = GameObject::Create("Bad");
        r.make(g);
        // Three steps give a warning that is repeated on every step the chance to show up in the
        // count below.
        Steps(3);
        EXPECT_TRUE(Logged(r.log, LogLevel::Warning));
        int lines = 0;
        // Each comparison adds 1 or 0, so the sum is the number of lines holding the text.
        for (auto& l : logs) lines += l.line.find(r.log) != std::string::npos;
        EXPECT_EQ(lines, 1) << "logged once, not every step";
        // A refused shape must be absent from queries too. Both the circle and the ray cover the
        // origin, where the object was created.
        EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 3).empty());
        EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 10));
        Destroy(g);
        Steps(1);
    }
    // A refused shape comes in once it is mended.
    GameObject* g = GameObject::Create("Mended");
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = {0, 0};
    // The step takes in the zero size and refuses it. Setting a good size is then enough, with no
    // need to add or enable the collider again.
    Steps(1);
    box->size = {1, 1};
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    // A dynamic body given NaN keeps its last good pose.
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic);
    // A NaN velocity is refused in the call itself, so its warning is there before the next step.
    // The NaN position below is checked only after stepping.
    rb->SetVelocity({NAN, 0});
    EXPECT_TRUE(Logged("NaN velocity refused", LogLevel::Warning));
    g->transform().localPosition = {NAN, NAN, 0};
    Steps(2);
    EXPECT_TRUE(Logged("(Rigidbody2D): NaN position refused", LogLevel::Warning));
    EXPECT_TRUE(std::isfinite(rb->position().x));
}

TEST_F(PhysicsTest, PhysicsBodyDisabledLeavesItsCollidersStatic) {
    GameObject* crate = Box("Crate", {0, 5}, {0.5f, 0.5f});
    Rigidbody2D* rb = Body(crate, RigidbodyType2D::Dynamic);
    Steps(5);
    float y = crate->transform().position().y;
    EXPECT_LT(y, 5);
    // Switching the body off detaches the collider from it but does not remove the collider. The
    // crate then keeps exactly the same height, can still be found by a query, and falls again
    // once the body is back on.
    rb->SetEnabled(false);
    EXPECT_EQ(crate->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    Steps(5);
    EXPECT_EQ(crate->transform().position().y, y);
    EXPECT_EQ(Physics2D::OverlapPoint({0, y}), crate->GetComponent<Collider2D>());
    rb->SetEnabled(true);
    Steps(5);
    EXPECT_LT(crate->transform().position().y, y);
}

}  // namespace

TEST_F(PhysicsTest, PhysicsABodyMovedAsAWholeKeepsItsShapesAndAnyOtherMoveReshapesThem) {
    // A 2 x 1 box on a kinematic body below a holder; each case moves the chain after it was built.
    struct Case {
        const char* what;
        Vector3 holderScale, holderEuler;
        Vector3 moveHolder, turnHolder, turnBody;  // added after the first step
        Vector2 size;                              // of the bounds after the move
    };
    // The size follows from the order of scale and turn. An evenly doubled 2 x 1 box is 4 x 2 and,
    // turned with its holder, 2 x 4. Below a scale of (2, 1) a box turned by itself is first 1 x 2
    // and then 2 x 2, but if the holder turns, the box is first 4 x 1 and then 1 x 4.
    const Case cases[] = {
        {"moved", {1, 1, 1}, {}, {3, -2, 0}, {}, {}, {2, 1}},
        {"turned", {1, 1, 1}, {}, {}, {}, {0, 0, 90}, {1, 2}},
        {"holder turned, evenly scaled", {2, 2, 1}, {}, {1, 0, 0}, {0, 0, 90}, {}, {2, 4}},
        {"turned below an uneven scale", {2, 1, 1}, {}, {}, {}, {0, 0, 90}, {2, 2}},
        {"holder turned, unevenly scaled", {2, 1, 1}, {}, {}, {0, 0, 90}, {}, {1, 4}},
        {"turned below a flip", {1, 1, 1}, {0, 180, 0}, {}, {}, {0, 0, 90}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* holder = GameObject::Create("Holder");
        holder->transform().localScale = c.holderScale;
        holder->transform().localEulerAngles = c.holderEuler;
        GameObject* box = Box("Box", {1, 0}, {2, 1});
        // Passing false keeps the local position, so the box sits at (1, 0) in the holder's space
        // and takes on its scale and turn.
        box->transform().SetParent(&holder->transform(), false);
        Body(box, RigidbodyType2D::Kinematic);
        // This step builds the shapes in their first pose. The changes below therefore have to
        // update shapes that already exist.
        Steps(1);
        holder->transform().localPosition = holder->transform().localPosition.value() + c.moveHolder;
        holder->transform().localEulerAngles = holder->transform().localEulerAngles.value() + c.turnHolder;
        box->transform().localEulerAngles = box->transform().localEulerAngles.value() + c.turnBody;
        Steps(1);
        auto* collider = box->GetComponent<BoxCollider2D>();
        Bounds b = collider->bounds();
        EXPECT_NEAR(b.size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-4f);
        // The box has no offset, so its bounds must stay centred on its transform however the
        // chain was moved.
        Vector3 at = box->transform().position();
        EXPECT_NEAR(b.center.x, at.x, 1e-4f);
        EXPECT_NEAR(b.center.y, at.y, 1e-4f);
        Destroy(holder);
        Steps(1);
    }
}

TEST_F(PhysicsTest, PhysicsCollidersRightOnAMovingParentFollowItTogetherAndApart) {
    // An island with a ground and a trigger on it, both exactly at its place; a still boy stands
    // in the trigger. The island moves, then one case changes something, then it moves on.
    struct Case {
        const char* what;
        // Runs between two stretches of movement, when the colliders have already been following
        // the island.
        std::function<void(GameObject* ground, GameObject* sensor)> change;
        bool groundGone, boyInside;
    };
    // The sensor's box lies one unit above its own origin. Turning it by 180 degrees swings the
    // box below the island and off the boy, although its position stays the same.
    const Case cases[] = {
        {"moved together", [](GameObject*, GameObject*) {}, false, true},
        {"sensor given a place of its own", [](GameObject*, GameObject* sensor) { sensor->transform().localPosition = Vector3(5, 0, 0); }, false, false},
        {"sensor turned", [](GameObject*, GameObject* sensor) { sensor->transform().localEulerAngles = Vector3(0, 0, 180); }, false, false},
        {"ground destroyed", [](GameObject* ground, GameObject*) { Destroy(ground); }, true, true},
        {"ground taken off, where it is", [](GameObject* ground, GameObject*) { ground->transform().SetParent(nullptr, true); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        GameObject* island = GameObject::Create("Island");
        island->transform().localPosition = Vector3(2, 1, 0);
        GameObject* ground = Box("Ground", {0, 0}, {4, 0.5f});
        GameObject* sensor = Box("Sensor", {0, 0}, {4, 2}, true);
        // With the island at (2, 1) the trigger covers x 0 to 4 and y 1 to 3. The boy spans y 1.95
        // to 2.45, so he starts inside it.
        sensor->GetComponent<BoxCollider2D>()->offset = {0, 1};
        ground->transform().SetParent(&island->transform(), false);
        sensor->transform().SetParent(&island->transform(), false);
        Log(sensor);
        GameObject* boy = Box("Boy", {2, 2.2f}, {0.5f, 0.5f});
        Body(boy, RigidbodyType2D::Kinematic);
        Steps(1);
        // Moves the island by (0.02, 0.05) on each of three steps. Both stretches together add
        // only (0.12, 0.3), so movement alone never takes the trigger off the boy.
        auto bob = [&] {
            for (int k = 0; k < 3; ++k) {
                island->transform().localPosition = island->transform().localPosition.value() + Vector3(0.02f, 0.05f, 0);
                Steps(1);
            }
        };
        bob();
        c.change(ground, sensor);
        // The change gets a step of its own before the island moves again.
        Steps(1);
        bob();
        // Each collider left is found where its own transform puts it, and nowhere else.
        std::vector<GameObject*> left{sensor};
        if (!c.groundGone) left.push_back(ground);
        for (GameObject* go : left) {
            auto* box = go->GetComponent<BoxCollider2D>();
            // The offset goes through the whole transform, so the expected centre is also right
            // for the turned sensor.
            Vector3 at = go->transform().TransformPoint({box->offset.x, box->offset.y, 0});
            std::vector<Collider2D*> here = Physics2D::OverlapPointAll({at.x, at.y});
            EXPECT_NE(std::find(here.begin(), here.end(), box), here.end()) << go->name;
            Bounds b = box->bounds();
            EXPECT_NEAR(b.center.x, at.x, 1e-4f) << go->name;
            EXPECT_NEAR(b.center.y, at.y, 1e-4f) << go->name;
        }
        // One enter over the whole run shows that following the island does not end and restart
        // the overlap.
        EXPECT_EQ(Count("Sensor.TriggerEnter:Boy"), 1);
        EXPECT_EQ(Count("Sensor.TriggerExit:Boy"), c.boyInside ? 0 : 1);
        // Once taken off, the ground is no longer destroyed with the island and has to be removed
        // by itself.
        if (!c.groundGone && !ground->transform().parent()) Destroy(ground);
        Destroy(island);
        Destroy(boy);
        Steps(1);
    }
}

TEST_F(PhysicsTest, PhysicsAColliderTakenOffAMovingParentStaysWhereItIsAndOutlivesIt) {
    // Taken off with its local place kept (so nothing of its own changed) or with its world
    // place kept; then the parent is freed in the same frame, or moves on.
    struct Case {
        const char* what;
        bool keepWorld, freeParent;
    };
    for (const Case& c : {Case{"local place kept, parent freed", false, true}, Case{"local place kept", false, false},
                          Case{"world place kept", true, false}}) {
        SCOPED_TRACE(c.what);
        const bool keepWorld = c.keepWorld;
        GameObject* island = GameObject::Create("Island");
        island->transform().localPosition = Vector3(2, 1, 0);
        GameObject* ground = Box("Ground", {0, 0}, {4, 0.5f});
        GameObject* sensor = Box("Sensor", {0, 0}, {4, 2}, true);
        ground->transform().SetParent(&island->transform(), false);
        sensor->transform().SetParent(&island->transform(), false);
        Steps(1);
        // Two moves make sure that the colliders are already following the island when the ground
        // is taken off.
        for (int k = 0; k < 2; ++k) {
            island->transform().localPosition = island->transform().localPosition.value() + Vector3(0, 0.5f, 0);
            Steps(1);
        }
        // The island is at (2, 2) by now. Keeping the local place puts the ground at (0, 0), while
        // keeping the world place leaves it at (2, 2).
        ground->transform().SetParent(nullptr, keepWorld);
        // The parent goes before any step has seen the new arrangement, so the ground must not
        // rely on it in the next step.
        if (c.freeParent) Destroy(island);
        Steps(2);
        if (!c.freeParent) {
            // The island rises by 3 without the ground. A collider still tied to its old parent
            // would be found away from its own transform.
            island->transform().localPosition = island->transform().localPosition.value() + Vector3(0, 3, 0);
            Steps(1);
        }
        auto* box = ground->GetComponent<BoxCollider2D>();
        Vector3 at = ground->transform().position();
        std::vector<Collider2D*> here = Physics2D::OverlapPointAll({at.x, at.y});
        EXPECT_NE(std::find(here.begin(), here.end(), box), here.end());
        EXPECT_NEAR(box->bounds().center.y, at.y, 1e-4f);
        Destroy(ground);
        if (!c.freeParent) Destroy(island);
        Steps(1);
    }
}
