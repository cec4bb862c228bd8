// Event delivery: trigger and collision callbacks to the components that hear them.
#include <utility>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Guard.hpp"
#include "platform/physics/detail/World.hpp"

namespace physics_detail {

namespace {
// The objects that hear about a collider's contacts: its own, and its rigidbody's when that sits higher up.
struct Receivers {
    GameObject* objects[2];
    // Slot 0 is taken by the collider's own object, so counting starts at 1. A rigidbody on
    // another object goes into slot 1 and makes it 2; one on the same object adds nothing, so that
    // object is not called twice.
    int count = 1;
    explicit Receivers(Collider2D* c) : objects{c->gameObject(), nullptr} {
        if (Rigidbody2D* rb = c->attachedRigidbody())
            if (rb->gameObject() != c->gameObject()) objects[count++] = rb->gameObject();
    }
};

// Only the components whose class overrides the callback (`hears`, a FrameCallback bit) are called.
template <class F>
void ForEachReceiver(Collider2D* c, bool keptOnly, unsigned hears, const char* what, F&& call) {
    Receivers receivers(c);
    for (int i = 0; i < receivers.count; ++i) {
        GameObject* go = receivers.objects[i];
        // Tested when the receiver's turn comes, so an object that the first receiver's callbacks
        // switched off or marked for destruction hears nothing.
        if (!go || go->isDestroyPending() || !go->activeInHierarchy()) continue;
        if (keptOnly && !go->keptAcrossLoads()) continue;
        // The listeners are gathered before one is called: a callback may add or remove
        // components, which would upset a walk over the live list.
        std::vector<Ref<Component>> comps;
        for (auto& comp : go->components())
            if (comp->FrameCallbacks() & hears) comps.emplace_back(comp.get());
        for (auto& r : comps) {
            Component* comp = r.get();
            if (!comp || !comp->isActiveAndEnabled() || comp->isDestroyPending()) continue;
            GuardedCall(comp, what, [&] { call(comp); });
        }
    }
}

// Reads through both colliders, so both must be alive. The two sides get mirrored values: with va
// (3, 0), vb (0, 0) and normal (0, 1), a gets relative velocity (-3, 0) and normal (0, -1), b gets
// (3, 0) and (0, 1).
Collision2D MakeCollision(const Event& e, bool forA) {
    Collider2D* ours = forA ? e.a.get() : e.b.get();
    Collider2D* other = forA ? e.b.get() : e.a.get();
    Collision2D col;
    col.collider = other;
    col.otherCollider = ours;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = other->gameObject();
    b2Vec2 rel = forA ? e.vb - e.va : e.va - e.vb;
    col.relativeVelocity = {rel.x, rel.y};
    Vector2 n = forA ? Vector2{-e.normal.x, -e.normal.y} : Vector2{e.normal.x, e.normal.y};
    for (int i = 0; i < e.pointCount; ++i) col.contacts.push_back({{e.points[i].x, e.points[i].y}, n, other, ours});
    return col;
}
}  // namespace

void World::Flush() {
    // A callback that leads back here returns at once, and what it queued is left to the loop
    // already running. During a step nothing is delivered and the events stay queued.
    if (flushing_ || stepping_) return;
    flushing_ = true;
    // Taken out of the list: a callback may add to it meanwhile.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Event e = std::move(pending_[i]);
        Deliver(e);
    }
    // The loop reads the size afresh each round, so events queued by callbacks have had their turn
    // too: two waiting and one added make three rounds.
    pending_.clear();
    flushing_ = false;
}

void World::Deliver(const Event& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) return;
    bool exit = e.kind == Event::TriggerExit || e.kind == Event::CollisionExit;
    // An exit is still told when a collider has left the world; enter and stay need both in it.
    if (!exit && (!World::InWorld(a) || !World::InWorld(b))) return;
    switch (e.kind) {
        case Event::TriggerEnter:
            ForEachReceiver(a, switching_, kTriggerEnterCallback, "OnTriggerEnter2D", [&](Component* c) { c->OnTriggerEnter2D(b); });
            // Asked again through the ref: the callbacks on a's side may have destroyed b, and the
            // raw pointer taken at the top would not show it.
            if (e.b) ForEachReceiver(b, switching_, kTriggerEnterCallback, "OnTriggerEnter2D", [&](Component* c) { c->OnTriggerEnter2D(a); });
            break;
        case Event::TriggerStay:
            ForEachReceiver(a, switching_, kTriggerStayCallback, "OnTriggerStay2D", [&](Component* c) { c->OnTriggerStay2D(b); });
            if (e.b) ForEachReceiver(b, switching_, kTriggerStayCallback, "OnTriggerStay2D", [&](Component* c) { c->OnTriggerStay2D(a); });
            break;
        case Event::TriggerExit:
            ForEachReceiver(a, switching_, kTriggerExitCallback, "OnTriggerExit2D", [&](Component* c) { c->OnTriggerExit2D(b); });
            if (e.b) ForEachReceiver(b, switching_, kTriggerExitCallback, "OnTriggerExit2D", [&](Component* c) { c->OnTriggerExit2D(a); });
            break;
        case Event::CollisionEnter:
        case Event::CollisionStay:
        case Event::CollisionExit: {
            const char* what = e.kind == Event::CollisionEnter  ? "OnCollisionEnter2D"
                               : e.kind == Event::CollisionStay ? "OnCollisionStay2D"
                                                                : "OnCollisionExit2D";
            const unsigned hears = e.kind == Event::CollisionEnter  ? kCollisionEnterCallback
                                   : e.kind == Event::CollisionStay ? kCollisionStayCallback
                                                                    : kCollisionExitCallback;
            auto call = [&](Component* c, const Collision2D& col) {
                if (e.kind == Event::CollisionEnter)
                    c->OnCollisionEnter2D(col);
                else if (e.kind == Event::CollisionStay)
                    c->OnCollisionStay2D(col);
                else
                    c->OnCollisionExit2D(col);
            };
            Collision2D ca = MakeCollision(e, true);
            ForEachReceiver(a, switching_, hears, what, [&](Component* c) { call(c, ca); });
            // MakeCollision reads both colliders, so both must have outlived a's callbacks before
            // b's view is built.
            if (!e.a || !e.b) break;
            Collision2D cb = MakeCollision(e, false);
            ForEachReceiver(b, switching_, hears, what, [&](Component* c) { call(c, cb); });
            break;
        }
    }
}

}  // namespace physics_detail
