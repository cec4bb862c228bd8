#include "platform/physics/detail/World.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/detail/Shapes.hpp"

namespace physics_detail {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

// ---- World -------------------------------------------------------------------------------

World& World::Get() {
    // Never freed: colliders may still be destroyed while the process exits.
    static World* w = new World();
    return *w;
}

World::World() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
    world_->SetContactFilter(this);
    world_->SetContactListener(this);
    world_->SetAutoClearForces(true);
    // Static colliders share one body until they move: Box2D's step walks every body.
    ground_ = new BodyState();
    b2BodyDef def;
    ground_->body = world_->CreateBody(&def);
    ground_->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(ground_);
    ground_->posed = true;
    ground_->chunks.push_back(ground_->body);
    ground_->chunkFixtures.push_back(0);
    bodies_.push_back(ground_);
}

b2Body* BodyState::BodyForNewFixture(b2World& world) {
    constexpr int kChunk = 64;
    if (chunks.empty()) return body;
    size_t i = 0;
    while (i < chunks.size() && chunkFixtures[i] >= kChunk) ++i;
    if (i == chunks.size()) {
        b2BodyDef def;
        b2Body* b = world.CreateBody(&def);
        b->GetUserData().pointer = body->GetUserData().pointer;
        chunks.push_back(b);
        chunkFixtures.push_back(0);
    }
    ++chunkFixtures[i];
    return chunks[i];
}

void BodyState::FixtureGone(b2World& world, b2Body* from) {
    for (size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i] == from) {
            // Empty chunks go, all but the first.
            if (--chunkFixtures[i] == 0 && i > 0) {
                world.DestroyBody(from);
                chunks.erase(chunks.begin() + static_cast<long>(i));
                chunkFixtures.erase(chunkFixtures.begin() + static_cast<long>(i));
            }
            return;
        }
}

void World::Install() {
    Engine::Get().AddHook(EnginePhase::PhysicsStep, [] { World::Get().Step(Time::fixedDeltaTime()); });
    Engine::Get().AddSceneSwitchHook([](const std::string& scene) {
        if (scene.empty())
            World::Get().ResetSettings();
        else
            World::Get().BeforeSceneSwitch();
    });
}

namespace {
[[maybe_unused]] const bool installed = (World::Install(), true);
}

void World::ResetSettings() {
    for (auto& m : ignore) m = 0;
    gravity = {0, -9.81f};
    world_->SetGravity({gravity.x, gravity.y});
    Physics2D::queriesHitTriggers = true;
    Physics2D::queriesStartInColliders = true;
    pairs_.clear();
    pending_.clear();
    allChanged_ = true;
}

void World::BeforeSceneSwitch() { switching_ = true; }

int World::LayerOf(const Collider2D* c) {
    int l = c->gameObject() ? c->gameObject()->layer : 0;
    return (l >= 0 && l < 32) ? l : 0;
}

void World::Refuse(const std::string& what) { Debug::LogWarning(what); }

// ---- Bodies and colliders ------------------------------------------------------------------

BodyState* World::NewStaticBody(Collider2D* owner, GameObject* anchor) {
    auto* b = new BodyState();
    b->owner = owner;
    b->anchor = anchor;
    b->anchorLife = anchor;
    b2BodyDef def;
    def.type = b2_staticBody;
    b->body = world_->CreateBody(&def);
    b->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(b);
    bodies_.push_back(b);
    anchored_[anchor] = b;
    return b;
}

// Shapes on an object that sits exactly on its parent (local position zero, no turn, scale one)
// come out the same, to the bit, in the parent's frame: colliders so placed share its body.
GameObject* World::AnchorOf(const Collider2D* c) {
    GameObject* g = c->gameObject();
    for (;;) {
        const Transform& t = g->transform();
        Transform* p = t.parent();
        if (!p || t.localPosition.value() != Vector3{} || t.localEulerAngles.value() != Vector3{} ||
            t.localScale.value() != Vector3::one())
            return g;
        g = p->gameObject();
    }
}

void World::DestroyBody(BodyState* b) {
    // Box2D sums the body's mass again at each fixture taken off: with no density left that
    // is a short walk instead of a pass over every shape.
    for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(0);
    for (ColliderState* s : std::vector<ColliderState*>(b->colliders)) Detach(*s);
    world_->DestroyBody(b->body);
    std::erase(bodies_, b);
    delete b;
}

void World::AddBody(Rigidbody2D* rb) {
    if (rb->state_) return;
    auto* b = new BodyState();
    b->rb = rb;
    b2BodyDef def;
    def.type = b2_staticBody;
    b->body = world_->CreateBody(&def);
    b->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(b);
    bodies_.push_back(b);
    rb->state_ = b;
    ++bodiesOn_[rb->gameObject()];
    ApplyBodyFields(*b);
    b->body->SetLinearVelocity(B(rb->velocity_));
    b->body->SetAngularVelocity(rb->angularVelocity_ * Mathf::Deg2Rad);
    SyncBody(*b, 0);
    // Colliders below that rode on another body (or their own) move onto this one: those of
    // its object and of the active objects below, down to any that has a body of its own.
    // Nothing moves when an earlier rigidbody of the same object is in the world.
    std::vector<ColliderState*> riders;
    if (FirstBodyOn(rb->gameObject()) == b) {
        std::vector<GameObject*> stack{rb->gameObject()};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            for (auto& comp : g->components())
                if (!comp->isDestroyPending())
                    if (auto* c = ComponentCast<Collider2D>(comp.get()); c && c->state_ && c->state_->body != b)
                        riders.push_back(c->state_);
            const Transform& t = g->transform();
            for (int i = t.childCount() - 1; i >= 0; --i) {
                GameObject* ch = t.GetChild(i)->gameObject();
                if (ch->activeInHierarchy() && !FirstBodyOn(ch)) stack.push_back(ch);
            }
        }
    }
    for (ColliderState* s : riders) {
        Detach(*s);
        Attach(*s);
    }
    Flush();
}

void World::RemoveBody(Rigidbody2D* rb, bool notify) {
    BodyState* b = rb->state_;
    if (!b) return;
    rb->velocity_ = V(b->body->GetLinearVelocity());
    rb->angularVelocity_ = b->body->GetAngularVelocity() * Mathf::Rad2Deg;
    std::vector<ColliderState*> riders = b->colliders;
    rb->state_ = nullptr;
    if (auto it = bodiesOn_.find(rb->gameObject()); it != bodiesOn_.end() && --it->second <= 0) bodiesOn_.erase(it);
    DestroyBody(b);
    if (!notify) return;  // the object is being freed
    // Riders whose objects stay active fall back to another body now; the rest attach at the next
    // step. Those being destroyed with it stay off: the next body of a dying object would take
    // them all, then the one after it, and so on.
    for (ColliderState* s : riders)
        if (s->collider->isActiveAndEnabled() && !s->collider->gameObject()->isDestroyPending()) Attach(*s);
    Flush();
}

BodyState* World::FirstBodyOn(const GameObject* g) const {
    if (!bodiesOn_.count(g)) return nullptr;
    for (auto& comp : g->components())
        if (!comp->isDestroyPending())
            if (auto* rb = ComponentCast<Rigidbody2D>(comp.get()); rb && rb->state_) return rb->state_;
    return nullptr;
}

BodyState* World::ResolveBody(Collider2D* c) {
    for (GameObject* g = c->gameObject(); g;) {
        if (BodyState* b = FirstBodyOn(g)) return b;
        Transform* p = g->transform().parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

void World::AddCollider(Collider2D* c) {
    if (c->state_) return;
    auto* s = new ColliderState();
    s->collider = c;
    s->kind = KindOf(c);
    s->id = ++nextId_;
    switching_ = false;  // the next scene is coming in
    c->state_ = s;
    s->index = colliders_.size();
    colliders_.push_back(s);
    fresh_.push_back(s);
    stepFresh_.push_back(s);
    Attach(*s);
}

void World::Attach(ColliderState& s) {
    if (s.body) return;
    BodyState* b = ResolveBody(s.collider);
    if (!b && !s.movable) b = ground_;
    if (!b) {
        GameObject* anchor = AnchorOf(s.collider);
        if (auto it = anchored_.find(anchor); it != anchored_.end() && !it->second->AnchorGone()) {
            b = it->second;
            // Its pose may be a step old; the new shape goes in where the frame is now.
            if (b->stamp.Compare(b->frame()) != Stamp::Change::None) SyncBody(*b, 0);
        } else {
            b = NewStaticBody(s.collider, anchor);
            SyncBody(*b, 0);
        }
    }
    s.body = b;
    b->colliders.push_back(&s);
    // Only the ground's colliders need telling when a transform above them changes: every
    // other body is looked at each step.
    if (b == ground_) s.collider->transform().Watch(1);
    s.stamp.valid = false;
    BuildFixtures(s);
}

void World::Detach(ColliderState& s) {
    BodyState* b = s.body;
    if (!b) return;
    DestroyFixtures(s);
    std::erase(b->colliders, &s);
    if (b == ground_) s.collider->transform().Watch(-1);
    b->massDirty = true;
    s.body = nullptr;
    s.built = {};
    if (!s.unattachedListed) {
        s.unattachedListed = true;
        unattached_.push_back(&s);
    }
    if (!b->rb && b != ground_) {
        if (b->owner == s.collider && !b->colliders.empty()) b->owner = b->colliders.front()->collider;
        if (b->colliders.empty()) {
            if (auto it = anchored_.find(b->anchor); it != anchored_.end() && it->second == b) anchored_.erase(it);
            world_->DestroyBody(b->body);
            std::erase(bodies_, b);
            delete b;
        }
    }
}

void World::RemoveCollider(Collider2D* c, bool notify) {
    ColliderState* s = c->state_;
    if (!s) return;
    DropPairsOf(c, notify);
    Detach(*s);
    c->state_ = nullptr;
    colliders_[s->index] = nullptr;
    ++colliderHoles_;
    std::erase(fresh_, s);
    std::erase(stepFresh_, s);
    std::erase(refused_, s);
    if (s->unattachedListed) std::erase(unattached_, s);
    if (s->changed) std::erase(changed_, s);
    delete s;
    if (notify) Flush();  // otherwise the events hold empty handles and are dropped
}

// ---- Stepping ------------------------------------------------------------------------------

void World::CompactColliders() {
    if (!colliderHoles_) return;
    std::erase(colliders_, nullptr);
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->index = i;
    colliderHoles_ = 0;
}

void World::Step(float dt) {
    switching_ = false;
    CompactColliders();
    if (!(dt > 0)) return;
    Sync(dt);
    begunThisStep_.clear();
    stepping_ = true;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    stepping_ = false;
    WriteBack();
    TriggerPass();
    CollisionStays();
    Flush();
}

}  // namespace physics_detail
