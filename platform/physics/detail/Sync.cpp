// Synchronisation: transforms and rigidbody fields into Box2D before a step, poses back after.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/physics/detail/Shapes.hpp"
#include "platform/physics/detail/World.hpp"

namespace physics_detail {

namespace {
// eulerAngles().z, without the other two axes.
float WorldTurn(const Transform& t) {
    // Summing local z angles up the parent chain holds only for turns about z. Repeat then wraps
    // the sum, so a child at 20 under a parent at 350 gives 10.
    float z = t.localEulerAngles.z;
    for (const Transform* p = t.parent(); p; p = p->parent()) z += p->localEulerAngles.z;
    return Mathf::Repeat(z, 360.f);
}
}  // namespace

// BodyState keeps the values last pushed, so only differences reach Box2D. Mass is only flagged
// here, and callers run ApplyMass once the colliders are in order.
void World::ApplyBodyFields(BodyState& b) {
    Rigidbody2D* rb = b.rb;
    if (!rb) return;
    b2Body* body = b.body;
    // AddBody creates every body as static, so an unposed one always takes its real type here.
    if (b.type != rb->bodyType || !b.posed) {
        b.type = rb->bodyType;
        body->SetType(b.type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                      : b.type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                             : b2_staticBody);
        b.massDirty = true;
        MarkBodyChanged(b);  // static pairs count now, or no longer
    }
    // NaN compares unequal to everything, so without the finite test it would be pushed on each
    // sync. A refused value leaves the last good one in force.
    if (b.gravityScale != rb->gravityScale && std::isfinite(rb->gravityScale)) {
        b.gravityScale = rb->gravityScale;
        body->SetGravityScale(b.gravityScale);
    }
    if (b.linearDrag != rb->linearDrag && std::isfinite(rb->linearDrag)) {
        b.linearDrag = rb->linearDrag;
        // The raw value is remembered but the clamped one is pushed: a drag of -1 gives 0 damping
        // and is not pushed again.
        body->SetLinearDamping(std::max(0.f, b.linearDrag));
    }
    if (b.angularDrag != rb->angularDrag && std::isfinite(rb->angularDrag)) {
        b.angularDrag = rb->angularDrag;
        body->SetAngularDamping(std::max(0.f, b.angularDrag));
    }
    if (b.freezeRotation != rb->freezeRotation) {
        b.freezeRotation = rb->freezeRotation;
        body->SetFixedRotation(b.freezeRotation);
        b.massDirty = true;
    }
    if (b.mass != rb->mass) {
        b.mass = rb->mass;
        b.massDirty = true;
    }
    if (b.simulated != rb->simulated) {
        b.simulated = rb->simulated;
        body->SetEnabled(b.simulated);
    }
    // A fresh body starts from the rigidbody's own defaults.
    if (!b.posed) {
        body->SetGravityScale(rb->gravityScale);
        body->SetLinearDamping(std::max(0.f, rb->linearDrag));
        body->SetAngularDamping(std::max(0.f, rb->angularDrag));
        body->SetFixedRotation(rb->freezeRotation);
        body->SetEnabled(rb->simulated);
        b.gravityScale = rb->gravityScale;
        b.linearDrag = rb->linearDrag;
        b.angularDrag = rb->angularDrag;
        b.freezeRotation = rb->freezeRotation;
        b.simulated = rb->simulated;
        b.mass = rb->mass;
    }
}

// Lets Box2D work out mass, centre and inertia from the shapes, then scales the result to the
// rigidbody's mass. Shapes that sum to 4 with inertia 6, under a wanted mass of 2, end with
// inertia 3 and the same centre.
void World::ApplyMass(BodyState& b) {
    // Cleared even for a body that isn't dynamic: a later change of type raises the flag again.
    b.massDirty = false;
    if (b.body->GetType() != b2_dynamicBody) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float mass = (b.mass > 0 && std::isfinite(b.mass)) ? b.mass : 1.f;
    // Without shapes that weigh anything there is nothing to scale and md.mass can't be a divisor.
    // Zero inertia means Box2D won't turn the body under torque.
    if (b.colliders.empty() || md.mass <= 0) {
        md.center = {0, 0};
        md.I = 0;
    } else {
        md.I *= mass / md.mass;
    }
    md.mass = mass;
    b.body->SetMassData(&md);
}

void World::SettleBody(BodyState& b) {
    ApplyBodyFields(b);
    if (b.massDirty) ApplyMass(b);
}

// Brings one collider up to date between steps. It backs out during a step because Box2D locks its
// world then.
void World::SyncNow(Collider2D& c) {
    ColliderState* s = c.state_;
    if (!s || !s->body || stepping_ || flushing_) return;
    // Usually nothing moved since the last sync: a look at the stamps is all it costs.
    BodyState& b = *s->body;
    if (b.AnchorGone()) {
        Reanchor(b);
        Flush();
        return;
    }
    // A collider on the ground needs only its own stamp to match. On another body, that body's
    // frame must be unmoved too.
    if (s->stamp.Matches(&c.gameObject()->transform(), b.frame()) &&
        (&b == ground_ || b.stamp.Matches(b.frame(), nullptr)))
        return;
    // SyncBody on the ground would walk every collider there, so just this one is synced.
    // Elsewhere dt is 0, which leaves pending moves for the real step.
    if (s->body == ground_)
        SyncCollider(*s, false);
    else
        SyncBody(*s->body, 0);
    Flush();
}

void World::SyncFresh() {
    if (fresh_.empty()) return;
    std::vector<ColliderState*> fresh;
    // Colliders without a body are dropped from this list without harm, as Detach has put them on
    // unattached_ for Sync.
    fresh.swap(fresh_);
    for (ColliderState* s : fresh)
        if (s->body) SyncCollider(*s, false);
    Flush();
}

void World::Reanchor(BodyState& b) {
    // A copy, because Detach erases from b.colliders. Once the last rider of a body without a
    // rigidbody is off, b is freed and must not be touched.
    std::vector<ColliderState*> riders = b.colliders;
    for (ColliderState* s : riders) Detach(*s);  // the last one takes the body with it
    for (ColliderState* s : riders) Attach(*s);
}

// Returns true if the colliders' shapes had to be looked at again or if b may be gone. After true,
// a caller may only compare the pointer until it has found b in bodies_.
bool World::SyncBody(BodyState& b, float dt) {
    if (b.AnchorGone()) {
        Reanchor(b);
        return true;
    }
    if (b.rb) ApplyBodyFields(b);
    bool moved = false;
    if (&b == ground_) {
        for (size_t i = 0; i < b.colliders.size();) {
            ColliderState* s = b.colliders[i];
            SyncCollider(*s, false);
            // A collider that leaves is erased and the next one slides into slot i, so the index
            // advances only if s is still there.
            if (i < b.colliders.size() && b.colliders[i] == s) ++i;
        }
        return false;
    }
    const Transform& t = *b.frame();
    const Stamp::Change change = b.stamp.Compare(&t);
    if (change != Stamp::Change::None) {
        Vector3 p = t.position();
        float angle = WorldTurn(t) * Mathf::Deg2Rad;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
            // The body keeps its last good pose and the stamp isn't taken. The flag limits the
            // warning to one per run of bad poses.
            if (!b.nanLogged)
                Refuse((b.rb ? b.rb->Describe() : b.owner->Describe()) + ": NaN position refused");
            b.nanLogged = true;
        } else {
            b.nanLogged = false;
            b2Vec2 pos(p.x, p.y);
            const b2Transform& xf = b.body->GetTransform();
            // The stamp can change without the pose changing, as with a new scale. The exact
            // comparison avoids waking a sleeping body for that.
            if (!b.posed || pos.x != xf.p.x || pos.y != xf.p.y || angle != b.body->GetAngle()) {
                b.body->SetTransform(pos, angle);
                if (b.type != RigidbodyType2D::Static) b.body->SetAwake(true);
            }
            bool first = !b.posed;
            b.posed = true;
            // Moved as a whole: its shapes stay as built in its frame, Box2D moves them.
            moved = first || change != Stamp::Change::Rigid;
            b.stamp.Capture(&t, nullptr);
            if (first)
                for (ColliderState* s : b.colliders) s->stamp.valid = false;
        }
    }
    // Turns a requested move into the velocity that covers it in one step: 1 unit at dt 0.02
    // becomes 50 units per second. WriteBack puts the kept velocity back afterwards.
    if (dt > 0 && b.rb) {
        if (b.hasMove) {
            b.keptVelocity = b.body->GetLinearVelocity();
            b.body->SetLinearVelocity((1.f / dt) * (b.moveTarget - b.body->GetPosition()));
            b.body->SetAwake(true);
        }
        if (b.hasRotate) {
            b.keptAngular = b.body->GetAngularVelocity();
            b.body->SetAngularVelocity((b.rotateTarget - b.body->GetAngle()) / dt);
            b.body->SetAwake(true);
        }
    }
    for (size_t i = 0; i < b.colliders.size();) {
        ColliderState* s = b.colliders[i];
        // Worked out before the call, since losing its only collider frees a body without a
        // rigidbody and b can't be read then.
        bool last = !b.rb && b.colliders.size() == 1;
        SyncCollider(*s, moved);
        if (last && s->body != &b) return true;  // it left, and the body went with it
        if (i < b.colliders.size() && b.colliders[i] == s) ++i;
    }
    // Comes after the loop because a collider that detached there has set massDirty.
    if (b.massDirty) ApplyMass(b);
    return moved;
}

// Settles first which body the collider belongs to, then pushes friction, bounciness and layer in
// place, and rebuilds fixtures only if the shape in the body's frame differs.
void World::SyncCollider(ColliderState& s, bool bodyMoved) {
    Collider2D& c = *s.collider;
    const Transform& t = c.gameObject()->transform();
    const Transform* bt = s.body->frame();
    bool chainSame = s.stamp.Matches(&t, bt);
    // The first sync doesn't count as movement, so a collider placed just after creation stays on
    // the ground. A change seen by a later sync promotes it.
    bool settled = s.settled;
    s.settled = true;
    if (!chainSame || bodyMoved) {
        // Maybe reparented: it may ride on another body now.
        BodyState* want = ResolveBody(&c);
        bool onGround = s.body == ground_;
        // A collider on the ground that moves gets a body of its own, so a tween moves it cheaply.
        bool promote = onGround && !chainSame && settled && !want;
        // Attach reads this flag, and without it would put the collider straight back on the
        // ground.
        if (promote) s.movable = true;
        // Off the object its static body is framed by, or no longer exactly on it.
        bool reanchor = !want && !onGround && !s.body->rb && AnchorOf(&c) != s.body->anchor;
        // A null want is normal on the ground or a static body, so it counts as a mismatch only
        // when the current body has a rigidbody.
        if ((want != s.body && !(want == nullptr && !s.body->rb)) || promote || reanchor) {
            Detach(s);
            Attach(s);
            return;
        }
    }
    bool shapeSame = s.isTrigger == c.isTrigger && SameShapeFields(c, s.kind, s.shapeFields);
    int layer = LayerOf(&c);
    if (shapeSame && (s.friction != c.friction || s.bounciness != c.bounciness)) {
        s.friction = c.friction;
        s.bounciness = c.bounciness;
        for (FixtureRec& f : s.fixtures) {
            f.fixture->SetFriction(std::max(0.f, c.friction));
            f.fixture->SetRestitution(std::max(0.f, c.bounciness));
        }
    }
    if (layer != s.layer) {
        s.layer = layer;
        MarkChanged(s);
        // Makes Box2D ask the contact filter again for pairs it already holds.
        for (FixtureRec& f : s.fixtures) f.fixture->Refilter();
    }
    if (shapeSame && chainSame && !bodyMoved) return;
    if (shapeSame && s.body->posed && !s.fixtures.empty()) {
        // Moved: the shape in the body's frame usually stays, only the body's pose changed.
        std::string refusal;
        // Destroying a fixture ends its contacts, so equal geometry just refreshes the stamp and
        // keeps them.
        Geometry g = ComputeGeometry(s, refusal);
        if (refusal.empty() && g.SameAs(s.built)) {
            s.stamp.Capture(&t, bt);
            return;
        }
    }
    DestroyFixtures(s);
    BuildFixtures(s);
}

// Visits only the ground colliders with a reason to be looked at: newly added, refused earlier, or
// under a changed transform.
void World::SyncGround() {
    std::vector<ColliderState*> due;
    auto add = [&](ColliderState* s) {
        // One collider can be reached by several routes, such as a changed parent and a changed
        // child. The queued flag lets it in once.
        if (s && s->body == ground_ && !s->queued) {
            s->queued = true;
            due.push_back(s);
        }
    };
    for (ColliderState* s : stepFresh_) add(s);
    stepFresh_.clear();
    std::vector<ColliderState*> refused;
    // Swapped out because the loop puts some entries back on refused_ while it runs.
    refused.swap(refused_);
    for (ColliderState* s : refused) {
        if (s->body != ground_) {
            if (s->fixtures.empty()) refused_.push_back(s);  // its own body looks at it every step
            continue;
        }
        add(s);
    }
    // Colliders at or below a transform that changed; the watch counts lead only where they are.
    std::vector<Transform*>& stack = changedStack_;
    Transform::TakeChanged(stack);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (auto& c : t->gameObject()->components())
            if (auto* col = ComponentCast<Collider2D>(c.get())) add(col->state_);
        for (int i = 0; i < t->childCount(); ++i)
            if (Transform* ch = t->GetChild(i); ch->watchers() > 0) stack.push_back(ch);
    }
    for (ColliderState* s : due) s->queued = false;
    // By id, as the whole list was once walked.
    std::sort(due.begin(), due.end(), [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    for (size_t i = 0; i < due.size(); ++i) {
        ColliderState* s = due[i];
        // An earlier one's sync may have dropped it (a rigidbody below took it over).
        if (s->body != ground_) continue;
        SyncCollider(*s, false);
    }
}

void World::Sync(float dt) {
    // The full pass covers these: ground colliders are also in stepFresh_, the others are reached
    // through their bodies.
    fresh_.clear();
    std::vector<ColliderState*> unattached;
    unattached.swap(unattached_);
    // Flags are cleared before any Attach, so a Detach later in this pass can list its collider
    // again.
    for (ColliderState* s : unattached) s->unattachedListed = false;
    for (ColliderState* s : unattached)
        if (!s->body) {
            if (s->collider->isActiveAndEnabled()) {
                Attach(*s);
            } else {
                s->unattachedListed = true;
                unattached_.push_back(s);
            }
        }
    SyncGround();
    // By index: a collider moving off the ground appends its own body, synced on creation.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyState* b = bodies_[i];
        if (b == ground_) continue;
        // True may only mean that b moved, so the slot is checked too. If b left slot 3, the old
        // slot 4 is now there, and stepping i back keeps it from being skipped.
        bool gone = SyncBody(*b, dt) && (i >= bodies_.size() || bodies_[i] != b);
        if (gone) --i;
    }
    Flush();
}

void World::WriteBack() {
    for (BodyState* b : bodies_) {
        if (!b->rb) continue;
        b2Body* body = b->body;
        if (b->hasMove) {
            // Lands exactly on the target even if a contact held the body back, then drops the
            // velocity that served only for the move.
            body->SetTransform(b->moveTarget, body->GetAngle());
            body->SetLinearVelocity(b->keptVelocity);
            b->hasMove = false;
        }
        if (b->hasRotate) {
            body->SetTransform(body->GetPosition(), b->rotateTarget);
            body->SetAngularVelocity(b->keptAngular);
            b->hasRotate = false;
        }
        if (body->GetType() == b2_staticBody || !b->posed) continue;
        Transform& t = b->rb->transform();
        Vector3 p = t.position();
        b2Vec2 bp = body->GetPosition();
        if (bp.x != p.x || bp.y != p.y) t.SetPosition({bp.x, bp.y, p.z});
        float deg = body->GetAngle() * Mathf::Rad2Deg;
        Vector3 e = t.eulerAngles();
        // The body's angle isn't wrapped but the transform's is, so 370 must compare equal to 10.
        // The tolerance absorbs rounding between radians and degrees.
        if (!Near(Mathf::Repeat(deg, 360.f), e.z)) t.SetEulerAngles({e.x, e.y, deg});
        // Without this the next SyncBody would take the pose just written for a change made by the
        // game.
        b->stamp.Capture(&t, nullptr);
    }
}

}  // namespace physics_detail
