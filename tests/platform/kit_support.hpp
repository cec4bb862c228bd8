#pragma once
#include "platform/core/GameObject.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "tests/support/EngineFixture.hpp"

// Small levels built in code: boxes for ground and walls, and a character on layer 9.
class KitTest : public EngineTest {
protected:
    static constexpr int kPlatforms = 8, kPlayer = 9, kOneWay = 10, kObstacles = 12, kObstaclesNoBlood = 13;
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        EngineTest::SetUp();
        for (int l : CharacterBehaviour::ObstacleLayers()) Physics2D::IgnoreLayerCollision(kPlayer, l, false);
    }
    void TearDown() override {
        for (int l : CharacterBehaviour::ObstacleLayers()) Physics2D::IgnoreLayerCollision(kPlayer, l, false);
        EngineTest::TearDown();
    }

    // A box with its centre at (x, y); static unless `kinematic`.
    GameObject* Box(const char* name, float x, float y, float w, float h, int layer = kPlatforms, bool kinematic = false) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition({x, y, 0});
        if (kinematic) go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        go->AddComponent<BoxCollider2D>()->size = {w, h};
        return go;
    }

    // A 0.8 x 1.4 character whose feet are at (x, feetY).
    CharacterBehaviour* Character(float x, float feetY) {
        GameObject* go = GameObject::Create("Player");
        go->tag = "Player";
        go->layer = kPlayer;
        go->transform().SetPosition({x, feetY + 0.7f, 0});
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        go->AddComponent<RaycastController>();
        return go->AddComponent<CharacterBehaviour>();
    }

    static float Feet(const CharacterBehaviour* c) { return c->Controller()->Box().min().y; }
    static float X(const CharacterBehaviour* c) { return c->transform().position().x; }

    // Runs frames until `done` holds (at most `max`); returns the frames run.
    template <class F>
    int FramesUntil(F done, int max = 600) {
        for (int i = 0; i < max; ++i) {
            if (done()) return i;
            Frames(1, kDt);
        }
        return max;
    }
    // Frames until the character is grounded again after leaving the ground; the top of the arc.
    float JumpApex(CharacterBehaviour* c, int max = 300) {
        float top = Feet(c);
        for (int i = 0; i < max; ++i) {
            Frames(1, kDt);
            top = std::max(top, Feet(c));
            if (i > 2 && c->Controller()->IsGrounded()) break;
        }
        return top;
    }
};
