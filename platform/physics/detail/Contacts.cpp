// Contacts: the layer filter, collision contacts from Box2D, and trigger overlaps found after a step.
#include <utility>
#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.hpp"
#include "platform/physics/detail/Shapes.hpp"
#include "platform/physics/detail/World.hpp"

namespace physics_detail {

bool World::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    if (fa->IsSensor() || fb->IsSensor()) return false;  // triggers are found by TriggerPass
    int la = LayerOf(ColliderOf(fa)), lb = LayerOf(ColliderOf(fb));
    return !(ignore[la] & (1u << lb));
}

Event World::ContactEvent(Event::Kind kind, b2Contact* contact) const {
    Event e;
    e.kind = kind;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    e.a = ColliderOf(fa);
    e.b = ColliderOf(fb);
    if (kind != Event::CollisionExit) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = wm.points[i];
        e.normal = wm.normal;
    }
    e.va = fa->GetBody()->GetLinearVelocity();
    e.vb = fb->GetBody()->GetLinearVelocity();
    return e;
}

void World::BeginContact(b2Contact* contact) {
    begunThisStep_.insert(contact);
    pending_.push_back(ContactEvent(Event::CollisionEnter, contact));
}

void World::EndContact(b2Contact* contact) { pending_.push_back(ContactEvent(Event::CollisionExit, contact)); }

void World::CollisionStays() {
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext())
        if (c->IsTouching() && c->IsEnabled() && !begunThisStep_.count(c))
            pending_.push_back(ContactEvent(Event::CollisionStay, c));
    begunThisStep_.clear();
}

void World::MarkChanged(ColliderState& s) {
    if (s.changed) return;
    s.changed = true;
    changed_.push_back(&s);
}

void World::MarkBodyChanged(BodyState& b) {
    for (ColliderState* s : b.colliders) MarkChanged(*s);
}

// Overlaps are looked for only around colliders that moved, were built anew or switched layer
// since the last pass; a pair in which neither did stays as it was. Two static bodies never pair.
void World::TriggerPass() {
    for (BodyState* b : bodies_) {
        if (b == ground_) continue;
        const b2Transform& xf = b->body->GetTransform();
        bool enabled = b->body->IsEnabled();
        if (std::memcmp(&xf, &b->passPose, sizeof xf) != 0 || enabled != b->passEnabled) MarkBodyChanged(*b);
        b->passPose = xf;
        b->passEnabled = enabled;
    }
    if (allChanged_) {
        allChanged_ = false;
        for (ColliderState* s : colliders_)
            if (s) MarkChanged(*s);
    }
    // The pass's lists keep their room from one step to the next.
    std::vector<ColliderState*>& changed = passChanged_;
    changed.clear();
    changed.swap(changed_);
    // Flags stay up through the pass: a pair is looked at again when either side changed.
    for (auto& [key, p] : pairs_) {
        const Collider2D* a = p.a.get();
        const Collider2D* b = p.b.get();
        p.seen = a && b && a->state_ && b->state_ && !a->state_->changed && !b->state_->changed;
    }
    std::vector<std::pair<uint64_t, uint64_t>>& entered = passEntered_;
    entered.clear();
    QueryAll& q = passQuery_;
    // A changed collider on a static body pairs only with fixtures of bodies that are not
    // static. They are usually few: testing them beats walking the tree past every static
    // neighbour (a level's bounds hold all of the level).
    constexpr size_t kFewMovers = 64;
    std::vector<b2Fixture*>& movers = passMovers_;
    movers.clear();
    bool moversKnown = false;
    for (ColliderState* s : changed) {
        if (s->fixtures.empty() || !s->body || !s->body->body->IsEnabled()) continue;
        const bool onStatic = s->body->body->GetType() == b2_staticBody;
        if (onStatic && !moversKnown) {
            moversKnown = true;
            for (b2Body* b = world_->GetBodyList(); b && movers.size() <= kFewMovers; b = b->GetNext())
                if (b->GetType() != b2_staticBody && b->IsEnabled())
                    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) movers.push_back(f);
        }
        for (FixtureRec& sf : s->fixtures) {
            q.found.clear();
            if (onStatic && movers.size() <= kFewMovers) {
                const b2AABB& box = sf.fixture->GetAABB(0);
                for (b2Fixture* f : movers)
                    if (b2TestOverlap(box, f->GetAABB(0))) q.found.push_back(f);
            } else if (!s->isTrigger && triggerFixtures_ <= kFewMovers) {
                // Only triggers pair with it, and they are usually few. Every shape lies inside
                // its box, so a margin far above the exact test's reach misses none.
                constexpr float kNear = 1e-3f;
                b2AABB box = sf.fixture->GetAABB(0);
                box.lowerBound -= b2Vec2(kNear, kNear);
                box.upperBound += b2Vec2(kNear, kNear);
                for (ColliderState* t : triggers_)
                    for (FixtureRec& r : t->fixtures)
                        if (r.fixture->GetBody()->IsEnabled() && b2TestOverlap(box, r.fixture->GetAABB(0)))
                            q.found.push_back(r.fixture);
            } else {
                world_->QueryAABB(&q, sf.fixture->GetAABB(0));
            }
            for (b2Fixture* of : q.found) {
                if (of == sf.fixture || of->GetBody() == sf.fixture->GetBody()) continue;
                Collider2D* other = ColliderOf(of);
                ColliderState* os = other->state_;
                if (!os || os == s || !(s->isTrigger || os->isTrigger)) continue;
                if (sf.fixture->GetBody()->GetType() == b2_staticBody && of->GetBody()->GetType() == b2_staticBody)
                    continue;
                // The trigger's layer as built against the other's as it is now.
                const ColliderState* trigger = s->isTrigger ? s : os;
                const Collider2D* against = s->isTrigger ? other : s->collider;
                if (ignore[trigger->layer] & (1u << LayerOf(against))) continue;
                auto key = std::minmax(s->id, os->id);
                auto it = pairs_.find(key);
                if (it != pairs_.end() && it->second.seen) continue;
                FixtureRec* orec = nullptr;
                for (FixtureRec& r : os->fixtures)
                    if (r.fixture == of) orec = &r;
                if (!(orec ? Overlaps(sf, *orec)
                           : Overlaps(sf.fixture->GetShape(), sf.fixture->GetBody()->GetTransform(), sf.radius,
                                      of->GetShape(), of->GetBody()->GetTransform(), 0)))
                    continue;
                if (it == pairs_.end()) {
                    Collider2D* lo = s->id < os->id ? s->collider : other;
                    Collider2D* hi = s->id < os->id ? other : s->collider;
                    pairs_.emplace(key, Pair{lo, hi, true});
                    entered.push_back(key);
                } else {
                    it->second.seen = true;
                }
            }
        }
    }
    for (ColliderState* s : changed) s->changed = false;
    std::sort(entered.begin(), entered.end());
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        Event e;
        e.a = p.a;
        e.b = p.b;
        if (!p.seen) {
            e.kind = Event::TriggerExit;
            pending_.push_back(std::move(e));
            it = pairs_.erase(it);
            continue;
        }
        e.kind = std::binary_search(entered.begin(), entered.end(), it->first) ? Event::TriggerEnter
                                                                                  : Event::TriggerStay;
        pending_.push_back(std::move(e));
        ++it;
    }
}

void World::DropPairsOf(const Collider2D* c, bool notify) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a == c || it->second.b == c) {
            if (notify) {
                Event e;
                e.kind = Event::TriggerExit;
                e.a = it->second.a;
                e.b = it->second.b;
                pending_.push_back(e);
            }
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

void World::RefilterLayers(int la, int lb) {
    allChanged_ = true;
    for (ColliderState* s : colliders_)
        if (s && (s->layer == la || s->layer == lb))
            for (FixtureRec& f : s->fixtures) f.fixture->Refilter();
}


}  // namespace physics_detail
