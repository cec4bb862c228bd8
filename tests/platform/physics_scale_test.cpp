// Authored counts without a bound: switching on and syncing cost about linear in what is added.
#include <chrono>

#include "tests/platform/physics_support.hpp"

namespace {
double Seconds(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlow = 5.0;  // the sanitizer build runs several times slower
#else
constexpr double kSlow = 1.0;
#endif
}  // namespace

TEST_F(PhysicsTest, ThousandsOfBodiesOnOneObjectSwitchOnAtOnce) {
    GameObject* crowd = GameObject::Create("Crowd");
    crowd->SetActive(false);
    // Side by side, so the broad phase has no crowd of overlaps of its own to sort.
    for (int i = 0; i < 5000; ++i) {
        crowd->AddComponent<Rigidbody2D>();
        crowd->AddComponent<BoxCollider2D>()->offset = {static_cast<float>(i) * 2, 0};
    }
    double took = Seconds([&] {
        crowd->SetActive(true);
        Steps(1);
    });
    EXPECT_LT(took, 2.0 * kSlow);
    // The first body carries every collider of its object.
    auto colliders = crowd->GetComponents<BoxCollider2D>();
    auto bodies = crowd->GetComponents<Rigidbody2D>();
    ASSERT_EQ(colliders.size(), 5000u);
    EXPECT_EQ(colliders.front()->attachedRigidbody(), bodies.front());
    EXPECT_EQ(colliders.back()->attachedRigidbody(), bodies.front());

    // Switched off, the next body takes them over.
    bodies.front()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(colliders.back()->attachedRigidbody(), bodies[1]);
}

TEST_F(PhysicsTest, ThousandsOfChildTriggersSwitchOnAndSpawnsBesideThemStayCheap) {
    // Below a body, switched on at once as a template's instance is.
    GameObject* field = GameObject::Create("Field");
    field->SetActive(false);
    Body(field, RigidbodyType2D::Kinematic);
    for (int i = 0; i < 20000; ++i) {
        GameObject* c = Box("T" + std::to_string(i), {static_cast<float>(i % 200) * 2, static_cast<float>(i / 200) * 2},
                            {1, 1}, true);
        c->transform().SetParent(&field->transform());
    }
    double on = Seconds([&] {
        field->SetActive(true);
        Steps(1);
    });
    EXPECT_LT(on, 1.0 * kSlow);
    double took = Seconds([&] {
        for (int i = 0; i < 200; ++i) {
            GameObject* s = Box("Spawn" + std::to_string(i), {-10, static_cast<float>(i)}, {0.5f, 0.5f});
            s->transform().SetParent(&field->transform());
            (void)Physics2D::OverlapPoint({-10, static_cast<float>(i)});
        }
        Steps(1);
    });
    EXPECT_LT(took, 1.0 * kSlow);
    EXPECT_NE(Physics2D::OverlapPoint({-10, 5}), nullptr);
}

