/*
 * Shared ground for the physics tests: helpers build boxes and bodies, a component turns contact
 * callbacks into strings, and the fixture counts them. Log points the component at the fixture's
 * event list, Steps advances the engine, and Count then looks for an exact entry. Tests clear the
 * list between phases to count from zero.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "tests/support/EngineFixture.hpp"

// Writes every contact callback as "Kind:other" into a shared list.
class ContactLog : public Component {
    VOVIV_COMPONENT(ContactLog, Component)
public:
    std::vector<std::string>* out = nullptr;
    bool throwOnEnter = false;
    // The receiver's name comes first, so a sensor entered by a mover logs
    // "Sensor.TriggerEnter:Mover". With no list set, nothing is recorded.
    void Record(const char* kind, Collider2D* other) {
        if (out) out->push_back(name() + "." + kind + ":" + (other ? other->name() : std::string("null")));
    }
    void OnTriggerEnter2D(Collider2D* o) override {
        Record("TriggerEnter", o);
        // Thrown after recording, so the entry still counts.
        if (throwOnEnter) throw std::runtime_error("boom");
    }
    void OnTriggerStay2D(Collider2D* o) override { Record("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D* o) override { Record("TriggerExit", o); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Record("CollisionEnter", c.collider);
        last = c;
    }
    void OnCollisionStay2D(const Collision2D& c) override { Record("CollisionStay", c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Record("CollisionExit", c.collider); }
    // Copy of the latest collision enter; stays and exits leave it alone.
    Collision2D last;
};

class PhysicsTest : public EngineTest {
protected:
    GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().localPosition = {at.x, at.y, 0};
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    Rigidbody2D* Body(GameObject* go, RigidbodyType2D type) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->SetBodyType(type);
        return rb;
    }
    // Adds one more receiver on every call, so an object logged twice yields two entries for each
    // callback.
    ContactLog* Log(GameObject* go) {
        auto* l = go->AddComponent<ContactLog>();
        l->out = &events;
        return l;
    }
    // Physics steps through the engine's frame (one fixed step per frame).
    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }
    int Count(const std::string& e) const {
        int n = 0;
        for (auto& s : events) n += s == e;
        return n;
    }
    std::vector<std::string> events;
};
