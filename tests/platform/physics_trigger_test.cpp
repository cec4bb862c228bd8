/*
 * Checks when trigger callbacks arrive, who receives them and how often. The tests place boxes and
 * bodies, run engine steps and compare the logged strings: an enter in the step the overlap is
 * found, a stay in each later step, an exit once it ends. They also cover colliders that vanish
 * while inside, receivers that throw or are disabled, child colliders, sleeping bodies and derived
 * receivers. Tests with a body switch gravity off, so that only the test moves things.
 */
#include "tests/platform/physics_support.hpp"

namespace {

// How the mover reaches the trigger.
enum class Approach { KinematicByPosition, TriggerMovedIntoKinematic, DynamicByVelocity };

class PhysicsTriggers : public PhysicsTest, public ::testing::WithParamInterface<Approach> {};

TEST_P(PhysicsTriggers, EnterOnceStayEveryStepExitOnce) {
    Physics2D::SetGravity({0, 0});
    GameObject* trigger = Box("Sensor", {0, 0}, {1, 1}, true);
    GameObject* mover = Box("Mover", {-3, 0}, {0.5f, 0.5f});
    Rigidbody2D* rb =
        Body(mover, GetParam() == Approach::DynamicByVelocity ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
    Log(trigger);
    Log(mover);
    Steps(2);
    // The mover's right edge is at -2.75 and the sensor's left edge at -0.5, so nothing touches
    // yet.
    EXPECT_TRUE(events.empty());

    auto placeInside = [&] {
        switch (GetParam()) {
            case Approach::KinematicByPosition: mover->transform().localPosition = {0, 0, 0}; break;
            case Approach::TriggerMovedIntoKinematic: trigger->transform().localPosition = {-3, 0, 0}; break;
            case Approach::DynamicByVelocity: rb->SetVelocity({3 / 0.2f, 0}); break;  // arrives within 0.2 s
        }
    };
    placeInside();
    if (GetParam() == Approach::DynamicByVelocity) {
        // Stepping one at a time ends the loop in the step of the enter, before a stay can be
        // logged. The gap of 2.25 closes in 0.15 s at 15 units per second; the cap of 40 keeps a
        // missed enter from looping forever.
        for (int i = 0; i < 40 && Count("Sensor.TriggerEnter:Mover") == 0; ++i) Steps(1);
        // Stopped so that it stays inside for the five steps counted below.
        rb->SetVelocity({0, 0});
    } else {
        Steps(1);
    }
    ASSERT_EQ(Count("Sensor.TriggerEnter:Mover"), 1);
    EXPECT_EQ(Count("Mover.TriggerEnter:Sensor"), 1);
    EXPECT_EQ(Count("Sensor.TriggerStay:Mover"), 0) << "no stay in the step of entering";

    events.clear();
    Steps(5);
    EXPECT_EQ(Count("Sensor.TriggerStay:Mover"), 5);
    EXPECT_EQ(Count("Mover.TriggerStay:Sensor"), 5);
    // Five stays for each of two receivers make 10, so no further enter or exit slipped in.
    EXPECT_EQ(events.size(), 10u);

    events.clear();
    mover->transform().localPosition = {10, 10, 0};
    Steps(3);
    EXPECT_EQ(Count("Sensor.TriggerExit:Mover"), 1);
    EXPECT_EQ(Count("Mover.TriggerExit:Sensor"), 1);
    EXPECT_EQ(events.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Approaches, PhysicsTriggers,
                         ::testing::Values(Approach::KinematicByPosition, Approach::TriggerMovedIntoKinematic,
                                           Approach::DynamicByVelocity));

class PhysicsTriggerLife : public PhysicsTest {
protected:
    // Leaves a test starting with the player inside the sensor, the enter already heard and the
    // log empty. The next step therefore brings stays, not enters.
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics2D::SetGravity({0, 0});
        sensor = Box("Sensor", {0, 0}, {2, 2}, true);
        player = Box("Player", {0, 0}, {0.5f, 0.5f});
        Body(player, RigidbodyType2D::Kinematic);
        Log(sensor);
        Log(player);
        Steps(1);
        ASSERT_EQ(Count("Sensor.TriggerEnter:Player"), 1);
        events.clear();
    }
    GameObject* sensor = nullptr;
    GameObject* player = nullptr;
};

TEST_F(PhysicsTriggerLife, ExitWhenTheOtherColliderGoesAwayWhileInside) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> remove;
    };
    std::vector<Case> cases = {
        {"collider disabled", [](GameObject* g) { g->GetComponent<BoxCollider2D>()->SetEnabled(false); }},
        {"object deactivated", [](GameObject* g) { g->SetActive(false); }},
        {"collider destroyed", [](GameObject* g) { Destroy(g->GetComponent<BoxCollider2D>()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.remove(player);
        Steps(1);  // a destroy takes effect at the end of the frame
        EXPECT_EQ(Count("Sensor.TriggerExit:Player"), 1);
        events.clear();
        Steps(3);
        EXPECT_TRUE(events.empty()) << events.front();
        // Back in for the next case.
        events.clear();
        // Undoes whichever removal was used, as the cases share one player. A destroyed collider
        // needs a new one with its size set again.
        player->SetActive(true);
        if (!player->GetComponent<BoxCollider2D>()) player->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        player->GetComponent<BoxCollider2D>()->SetEnabled(true);
        Steps(1);
        ASSERT_EQ(Count("Sensor.TriggerEnter:Player"), 1);
        events.clear();
    }
}

TEST_F(PhysicsTriggerLife, ExceptionInACallbackIsLoggedAndTheStepGoesOn) {
    // Taken out first, so that coming back gives a fresh enter once the throwing and the second
    // receiver are in place.
    player->SetActive(false);
    Steps(1);
    events.clear();
    sensor->GetComponent<ContactLog>()->throwOnEnter = true;
    auto* second = Log(sensor);  // a second receiver on the same object
    player->SetActive(true);
    Steps(1);
    EXPECT_TRUE(Logged("exception in OnTriggerEnter2D of Sensor (ContactLog): boom"));
    // ContactLog records before it throws, so the throwing receiver counts here too.
    EXPECT_EQ(Count("Sensor.TriggerEnter:Player"), 2) << "both receivers heard it";
    EXPECT_EQ(Count("Player.TriggerEnter:Sensor"), 1);
    Steps(1);
    EXPECT_EQ(Count("Sensor.TriggerStay:Player"), 2);
    (void)second;
}

TEST_F(PhysicsTriggerLife, OnlyEnabledComponentsHear) {
    // Only the receiver is switched off. The sensor's collider stays on, so the player still hears
    // two stays.
    sensor->GetComponent<ContactLog>()->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(Count("Sensor.TriggerStay:Player"), 0);
    EXPECT_EQ(Count("Player.TriggerStay:Sensor"), 2);
}

TEST_F(PhysicsTest, RigidbodyOnAParentHearsItsChildColliders) {
    Physics2D::SetGravity({0, 0});
    GameObject* root = GameObject::Create("Root");
    Body(root, RigidbodyType2D::Kinematic);
    GameObject* feet = Box("Feet", {0, 0}, {0.5f, 0.5f});
    feet->transform().SetParent(&root->transform());
    Log(root);
    Log(feet);
    GameObject* sensor = Box("Sensor", {5, 0}, {1, 1}, true);
    Log(sensor);
    Steps(1);
    EXPECT_TRUE(events.empty());
    // Moving the root carries Feet onto the sensor. Root has no collider, yet hears the contact
    // through its body, while the sensor is told of Feet, the object that holds the collider.
    root->transform().localPosition = {5, 0, 0};
    Steps(1);
    EXPECT_EQ(Count("Root.TriggerEnter:Sensor"), 1);
    EXPECT_EQ(Count("Feet.TriggerEnter:Sensor"), 1);
    EXPECT_EQ(Count("Sensor.TriggerEnter:Feet"), 1);
    EXPECT_EQ(feet->GetComponent<BoxCollider2D>()->attachedRigidbody(), root->GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsTest, CollidersWithoutBodiesDoNotTriggerEachOther) {
    Box("Sensor", {0, 0}, {1, 1}, true);
    GameObject* wall = Box("Wall", {0, 0}, {1, 1});
    Log(wall);
    Steps(3);
    EXPECT_TRUE(events.empty());
}

}  // namespace

namespace {

// Overlaps are looked at again only where something moved: a body that comes to rest inside
// (and falls asleep) keeps its stays, and static neighbours never pair.
TEST_F(PhysicsTest, PhysicsABodyAtRestInsideAStaticTriggerStaysUntilItLeaves) {
    Physics2D::SetGravity({0, 0});
    GameObject* sensor = Box("Sensor", {0, 0}, {4, 4}, true);
    Box("Wall", {1.5f, 0}, {0.5f, 3});  // static, inside the sensor: never a pair
    GameObject* ball = Box("Ball", {-6, 0}, {0.5f, 0.5f});
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic);
    Log(sensor);
    Steps(1);
    EXPECT_TRUE(events.empty()) << events.front();
    rb->SetVelocity({20, 0});
    // The ball has 3.75 units to cover before it touches, about 0.19 s at 20 units per second.
    // Stopping it at the enter leaves it on the sensor's left side, clear of the wall that begins
    // at x 1.25.
    for (int i = 0; i < 40 && Count("Sensor.TriggerEnter:Ball") == 0; ++i) Steps(1);
    ASSERT_EQ(Count("Sensor.TriggerEnter:Ball"), 1);
    rb->SetVelocity({0, 0});
    events.clear();
    Steps(60);  // long enough for the body to fall asleep
    EXPECT_FALSE(rb->IsAwake());
    EXPECT_EQ(Count("Sensor.TriggerStay:Ball"), 60);
    EXPECT_EQ(events.size(), 60u) << "the wall inside never pairs with the sensor";

    events.clear();
    // Moving the transform has to reach the sleeping body too; the second step shows that the exit
    // is not repeated.
    ball->transform().localPosition = {-6, 0, 0};
    Steps(2);
    EXPECT_EQ(Count("Sensor.TriggerExit:Ball"), 1);
    EXPECT_EQ(events.size(), 1u);
}

// A static trigger's overlaps change when it, or anything above it, moves.
TEST_F(PhysicsTest, PhysicsAStaticTriggerMovedOverARestingBodyFindsIt) {
    struct Case {
        const char* what;
        std::function<void(GameObject* sensor, GameObject* holder)> act;
    };
    // The crate covers x 4.75 to 5.25 and the sensor -0.5 to 0.5. Each act brings the sensor over
    // the crate without touching the crate: three shift it to x 5, and scaling the parent by 12
    // stretches it to -6 to 6.
    const Case cases[] = {
        {"moved", [](GameObject* s, GameObject*) { s->transform().SetPosition({5, 0, 0}); }},
        {"its parent moved", [](GameObject*, GameObject* h) { h->transform().localPosition = {5, 0, 0}; }},
        {"its parent scaled", [](GameObject*, GameObject* h) { h->transform().localScale = {12, 1, 1}; }},
        {"put under an object over there",
         [](GameObject* s, GameObject* h) {
             GameObject* there = GameObject::Create("There");
             there->transform().SetParent(&h->transform());
             there->transform().localPosition = {5, 0, 0};
             // With false the local position of zero is kept, so the sensor lands on There at x 5.
             s->transform().SetParent(&there->transform(), false);
         }},
    };
    Physics2D::SetGravity({0, 0});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        events.clear();
        GameObject* holder = GameObject::Create("Holder");
        GameObject* sensor = Box("Sensor", {0, 0}, {1, 1}, true);
        sensor->transform().SetParent(&holder->transform());
        GameObject* crate = Box("Crate", {5, 0}, {0.5f, 0.5f});
        Rigidbody2D* rb = Body(crate, RigidbodyType2D::Dynamic);
        Log(sensor);
        Steps(40);  // the crate falls asleep out of reach
        ASSERT_FALSE(rb->IsAwake());
        ASSERT_TRUE(events.empty()) << events.front();
        k.act(sensor, holder);
        Steps(1);
        EXPECT_EQ(Count("Sensor.TriggerEnter:Crate"), 1);
        // The sensor goes with its parent. The step lets both destroys take effect, so no old
        // sensor or crate meets those of the next case.
        Destroy(holder);
        Destroy(crate);
        Steps(1);
    }
}

// Declared, with no callback of its own: those of its base still hear.
class InheritedContactLog : public ContactLog {
    VOVIV_COMPONENT(InheritedContactLog, ContactLog)
};
// Declared, hearing only a trigger's enter.
class EnterCounter : public Component {
    VOVIV_COMPONENT(EnterCounter, Component)
public:
    int enters = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
};

TEST_F(PhysicsTest, ContactCallbacksReachEveryClassThatOverridesThemOrInheritsThem) {
    Physics2D::SetGravity({0, 0});
    GameObject* sensor = Box("Sensor", {0, 0}, {1, 1}, true);
    GameObject* mover = Box("Mover", {-3, 0}, {0.5f, 0.5f});
    Body(mover, RigidbodyType2D::Kinematic);
    sensor->AddComponent<InheritedContactLog>()->out = &events;
    auto* counter = sensor->AddComponent<EnterCounter>();
    Steps(1);
    mover->transform().localPosition = {0, 0, 0};
    Steps(3);
    mover->transform().localPosition = {10, 0, 0};
    Steps(1);
    // Comparing the whole list checks the order too: the step before the move logs nothing, the
    // three steps inside give an enter and two stays, and the last gives the exit.
    EXPECT_EQ(events, (std::vector<std::string>{"Sensor.TriggerEnter:Mover", "Sensor.TriggerStay:Mover",
                                                "Sensor.TriggerStay:Mover", "Sensor.TriggerExit:Mover"}));
    EXPECT_EQ(counter->enters, 1);
}

}  // namespace
