/*
 * Moves a kinematic character with rays. LateUpdate calls Move, which applies gravity, carries the
 * character along with its platform, shortens the sideways and then the vertical travel to what
 * the rays allow, applies both together and finally pushes the box out of solids. These steps
 * share state_, grounded_ and standingOn_, and each relies on what the one before left there, so
 * their order matters. Awake has to run first, because it finds the box and builds the one-way
 * mask; without a box Move does nothing.
 */
#include "platform/kit/RaycastController.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/KitLayers.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

REGISTER_COMPONENT(RaycastController);

namespace {
constexpr float kSkin = KitTuning::SkinWidth;

// Unknown names give a negative index and are skipped; layers 3 and 5 give 8 + 32 = 40. Awake
// stores the result, so a later KitLayers::Set does not reach a controller already awake.
int OneWayLayers() {
    int mask = 0;
    for (const std::string& name : KitLayers::Get().oneWayPlatforms) {
        int layer = LayerMask::NameToLayer(name);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

// Character queries ignore triggers and the shapes their rays start in.
struct QueryScope {
    // These copies are taken before the constructor body changes the global flags, and the
    // destructor puts them back however Move returns.
    bool triggers = Physics2D::queriesHitTriggers, startIn = Physics2D::queriesStartInColliders;
    QueryScope() {
        Physics2D::queriesHitTriggers = false;
        Physics2D::queriesStartInColliders = false;
    }
    ~QueryScope() {
        Physics2D::queriesHitTriggers = triggers;
        Physics2D::queriesStartInColliders = startIn;
    }
};
}  // namespace

void RaycastController::Awake() {
    box_ = GetComponent<BoxCollider2D>();
    body_ = GetComponent<Rigidbody2D>();
    if (!body_) body_ = gameObject()->AddComponent<Rigidbody2D>();
    // The controller moves the character itself; a simulated body would fight it.
    if (body_->bodyType != RigidbodyType2D::Kinematic) body_->SetBodyType(RigidbodyType2D::Kinematic);
    CurrentParameters = DefaultParameters;
    oneWayMask_ = OneWayLayers();
}

void RaycastController::LateUpdate() { Move(Time::deltaTime()); }

GameObject* RaycastController::StandingOn() const {
    return standingOn_ ? standingOn_->gameObject() : nullptr;
}

bool RaycastController::IsStandingOnOneWayPlatform() const {
    GameObject* on = StandingOn();
    return grounded_ && on && on->layer >= 0 && on->layer < 32 && (oneWayMask_ & (1 << on->layer));
}

void RaycastController::DropThroughOneWayPlatform() {
    if (!IsStandingOnOneWayPlatform()) return;
    // Copied before standingOn_ is cleared. With the ground forgotten, the next Move does not
    // carry him along with this platform.
    droppingThrough_ = standingOn_;
    dropThroughLeft_ = KitTuning::DropThroughTime;
    grounded_ = false;
    standingOn_ = nullptr;
}

void RaycastController::Teleport(Vector3 position) {
    transform().SetPosition(position);
    grounded_ = justGotGrounded_ = false;
    standingOn_ = nullptr;
    state_ = {};
}

bool RaycastController::BoxOf(const BoxCollider2D* c, Bounds& out) {
    if (!c) return false;
    const Transform& t = c->transform();
    // Half turns fold together: 270 becomes 90 and swaps the extents, 180 becomes 0 and needs no
    // swap, 45 is refused.
    float z = std::fmod(std::fabs(t.eulerAngles().z), 180.f);
    bool quarter = std::fabs(z - 90.f) < 0.01f;
    if (!quarter && z > 0.01f && z < 179.99f) return false;
    Vector3 s = t.lossyScale();
    Vector2 ext{std::fabs(c->size.x * s.x) * 0.5f + c->edgeRadius, std::fabs(c->size.y * s.y) * 0.5f + c->edgeRadius};
    if (quarter) std::swap(ext.x, ext.y);
    Vector3 centre = t.TransformPoint(Vector3(c->offset.x, c->offset.y, 0));
    out = Bounds::FromCenterExtents({centre.x, centre.y}, ext);
    return true;
}

// Unlike BoxOf, this ignores rotation and edge radius; without a collider it is a point at the
// object.
Bounds RaycastController::Box() const {
    Bounds b{{transform().position().x, transform().position().y}, {0, 0}};
    if (box_) {
        Vector3 s = transform().lossyScale();
        Vector3 c = transform().TransformPoint(Vector3(box_->offset.x, box_->offset.y, 0));
        b = Bounds::FromCenterExtents({c.x, c.y},
                                      {std::fabs(box_->size.x * s.x) * 0.5f, std::fabs(box_->size.y * s.y) * 0.5f});
    }
    return b;
}

RaycastController::Masks RaycastController::CurrentMasks() const {
    int all = Physics2D::GetLayerCollisionMask(gameObject()->layer);
    return {all & ~oneWayMask_, all & oneWayMask_};
}

bool RaycastController::Skips(const Collider2D* c) const {
    if (!c) return false;
    if (c == droppingThrough_.get()) return true;
    return c->gameObject() == gameObject() || (body_ && c->attachedRigidbody() == body_.get());
}

bool RaycastController::Cast(Vector2 origin, Vector2 dir, float length, int mask, RaycastHit2D& hit) const {
    // The hit is left untouched here, so callers read it only after a true result.
    if (mask == 0) return false;
    // Our own shape can lag behind the transform until the next step: the ray passes over it.
    hit = Physics2D::Raycast(origin, dir, length, mask, [this](const Collider2D* c) { return Skips(c); });
    return static_cast<bool>(hit);
}

void RaycastController::Translate(Vector2 d) {
    if (d.x == 0 && d.y == 0) return;
    Vector3 p = transform().position();
    transform().SetPosition({p.x + d.x, p.y + d.y, p.z});
}

void RaycastController::Move(float dt) {
    if (dt <= 0 || !box_) return;
    bool wasGrounded = grounded_;
    justGotGrounded_ = false;
    // Gravity is negative, so the cap is a lower bound: with the default tuning, -21.8 and a step
    // of 0.02 s give -22.7, held at -22. Rising speed is not capped.
    Speed.y = std::max(Speed.y + CurrentParameters.Gravity * dt, -CurrentParameters.MaxFallSpeed);
    // Once the feet are below the top of the platform dropped through, rays no longer meet it.
    if (droppingThrough_) {
        dropThroughLeft_ -= dt;
        // With the platform's top at 1, feet below 0.96 end the drop: the rays then start inside
        // the shape, which QueryScope makes them ignore. The timer ends it even if the feet never
        // get that low.
        if (dropThroughLeft_ <= 0 || Box().min().y + kSkin < droppingThrough_->bounds().max().y - kSkin)
            droppingThrough_ = nullptr;
    }

    if (!collisions_) {
        Translate(Speed * dt);
        grounded_ = false;
        standingOn_ = nullptr;
        state_ = {};
        return;
    }

    QueryScope scope;
    Masks m = CurrentMasks();
    // The ride comes before the flags are cleared, as its own rays set some that would pass for
    // hits of this move.
    RideStandingOn(m);
    state_ = {};

    Bounds box = Box();
    float dx = Speed.x * dt, dy = Speed.y * dt;
    if (dx != 0) {
        MoveHorizontally(dx, box, m);
        if (state_.IsCollidingLeft || state_.IsCollidingRight) Speed.x = 0;
    }
    MoveVertically(dy, dx, box, m);
    Translate({dx, dy});
    ResolveOverlaps(m);

    // Done after the overlaps, so ground found by a push stops the fall too. The sign test keeps a
    // jump's rising speed when that push sets the flag.
    if (state_.IsCollidingBelow && Speed.y < 0) Speed.y = 0;
    if (state_.IsCollidingAbove && Speed.y > 0) Speed.y = 0;
    if (standingOn_) standingOnLast_ = standingOn_->bounds().center;
    justGotGrounded_ = grounded_ && !wasGrounded;
}

void RaycastController::RideStandingOn(Masks m) {
    if (standingOn_ && !standingOn_->isActiveAndEnabled()) standingOn_ = nullptr;  // it left the world
    if (!grounded_ || !standingOn_) return;
    // A platform moved by a tween or a script: the ride and the rays see where it is now,
    // not where the last physics step left it.
    standingOn_->SyncTransform();
    Vector2 now = standingOn_->bounds().center;
    Vector2 d = now - standingOnLast_;
    standingOnLast_ = now;
    if (d.x == 0 && d.y == 0) return;
    // Carried along; walls still stop the sideways part, and ground under him the way down
    // (a platform that sinks into the ground leaves him standing on it).
    float dx = d.x;
    if (dx != 0) MoveHorizontally(dx, Box(), m);
    // Applied before the vertical part, so the box measured below already includes the sideways
    // ride.
    Translate({dx, 0});
    float dy = d.y;
    if (dy < 0) {
        // Both are saved because MoveVertically overwrites standingOn_ and Skips reads
        // droppingThrough_.
        Ref<Collider2D> riding = standingOn_, dropping = droppingThrough_;
        droppingThrough_ = riding;  // the rays look past the platform ridden
        // Usually nothing but the platform is under him: then no ray is cast, since none
        // could find ground and he stays on the platform.
        Bounds box = Box();
        if (Physics2D::AnyNear(DownRays(box, dy, 0), m.solid | m.oneWay,
                               [this](const Collider2D* c) { return Skips(c); }))
            MoveVertically(dy, 0, box, m);
        droppingThrough_ = dropping;
        // The rays found no other ground, so he is still on the platform. Had they found some, dy
        // would be shortened and standingOn_ would name it.
        if (!grounded_) {
            grounded_ = true;
            standingOn_ = riding;
        }
    }
    Translate({0, dy});
}

Bounds RaycastController::DownRays(const Bounds& box, float dy, float dx) {
    // The span of MoveVertically's downward rays, with room for their rounding.
    float y = box.min().y + kSkin, length = std::fabs(dy) + kSkin;
    float x0 = box.min().x + kSkin + dx, x1 = box.max().x - kSkin + dx;
    Vector2 lo{std::min(x0, x1) - kSkin, y - length - kSkin}, hi{std::max(x0, x1) + kSkin, y + kSkin};
    return Bounds::FromMinMax(lo, hi);
}

void RaycastController::MoveHorizontally(float& dx, const Bounds& box, Masks m) {
    float dir = dx > 0 ? 1.f : -1.f;
    // Rays start a skin inside the edge, so the skin is added here and taken off the hit: dx 0.1
    // gives a length of 0.12, and a hit at 0.07 leaves 0.05. A wall nearer than the skin gives 0,
    // not a step back.
    float length = std::fabs(dx) + kSkin;
    float x = dir > 0 ? box.max().x - kSkin : box.min().x + kSkin;
    // The inset keeps the lowest ray just above the floor he stands on.
    float y0 = box.min().y + kSkin, y1 = box.max().y - kSkin;
    float best = length;
    bool blocked = false;
    RaycastHit2D hit;
    for (int i = 0; i < KitTuning::RaysPerSide; ++i) {
        float y = Mathf::LerpUnclamped(y0, y1, static_cast<float>(i) / (KitTuning::RaysPerSide - 1));
        if (Cast({x, y}, {dir, 0}, length, m.solid, hit) && hit.distance < best) {
            best = hit.distance;
            blocked = true;
        }
    }
    if (!blocked) return;
    dx = dir * std::max(0.f, best - kSkin);
    (dir > 0 ? state_.IsCollidingRight : state_.IsCollidingLeft) = true;
}

void RaycastController::MoveVertically(float& dy, float dx, const Bounds& box, Masks m) {
    // No travel counts as down, so a character at rest still looks for its ground.
    bool down = dy <= 0;
    float dir = down ? -1.f : 1.f;
    float length = std::fabs(dy) + kSkin;
    float y = down ? box.min().y + kSkin : box.max().y - kSkin;
    // The sideways travel is not applied yet, so the rays are shifted by it; the ride passes 0
    // because it has already moved him.
    float x0 = box.min().x + kSkin + dx, x1 = box.max().x - kSkin + dx;
    int mask = m.solid | (down ? m.oneWay : 0);
    float xs[KitTuning::RaysPerSide];
    for (int i = 0; i < KitTuning::RaysPerSide; ++i)
        xs[i] = Mathf::LerpUnclamped(x0, x1, static_cast<float>(i) / (KitTuning::RaysPerSide - 1));
    // Standing on something, the rays down mostly meet nothing else: then they are tested
    // against it alone.
    const Collider2D* only = nullptr;
    RaycastHit2D first;
    // The shortcut needs the first ray to meet the ground stood on and nothing else to lie in the
    // rays' span. Otherwise all rays are cast in full, and the first hit is not reused.
    if (down && standingOn_ && !Skips(standingOn_.get()) &&
        Physics2D::RaycastOnly(*standingOn_, {xs[0], y}, {0, dir}, length, mask, first) &&
        !Physics2D::AnyNear(DownRays(box, dy, dx), mask,
                            [this](const Collider2D* c) { return c == standingOn_.get() || Skips(c); }))
        only = standingOn_.get();
    float best = length;
    Collider2D* ground = nullptr;
    RaycastHit2D hit;
    for (int i = 0; i < KitTuning::RaysPerSide; ++i) {
        float x = xs[i];
        if (only) {
            if (i == 0)
                hit = first;
            else
                Physics2D::RaycastOnly(*only, {x, y}, {0, dir}, length, mask, hit);
        }
        if (!(only ? static_cast<bool>(hit) : Cast({x, y}, {0, dir}, length, mask, hit)) || hit.distance >= best)
            continue;
        int layer = hit.collider->gameObject()->layer;
        bool oneWay = layer >= 0 && layer < 32 && (m.oneWay & (1 << layer));
        // A normal of 0.7 upwards is a slope of about 45 degrees. Skipping leaves best unchanged,
        // so another ray can still find ground.
        if (oneWay && hit.normal.y < KitTuning::GroundNormalMinY) continue;  // only its top holds
        best = hit.distance;
        ground = hit.collider;
    }
    if (!down) {
        // Rising ends the contact even when nothing is hit, so the platform jumped from no longer
        // carries him.
        grounded_ = false;
        standingOn_ = nullptr;
        if (ground) {
            dy = std::max(0.f, best - kSkin);
            state_.IsCollidingAbove = true;
        }
        return;
    }
    grounded_ = ground != nullptr;
    if (!ground) {
        standingOn_ = nullptr;
        return;
    }
    // Not held at 0 as in the other directions: a hit at 0.05 moves down 0.03, while one at 0.015
    // lifts sunken feet by 0.005.
    dy = -(best - kSkin);
    state_.IsCollidingBelow = true;
    if (standingOn_.get() != ground) {
        standingOn_ = ground;
        standingOnLast_ = ground->bounds().center;
    }
}

void RaycastController::ResolveOverlaps(Masks m) {
    if (m.solid == 0) return;
    Bounds box = Box();
    // A skin is taken off every side so that shapes merely touching do not count; the lower bound
    // keeps a tiny box from turning negative.
    Vector2 probe{std::max(box.size().x - 2 * kSkin, kSkin), std::max(box.size().y - 2 * kSkin, kSkin)};
    // Mostly nothing is near enough to overlap: then the exact test is not made.
    if (!Physics2D::AnyNear(Bounds(box.center, probe), m.solid, [this](const Collider2D* c) { return Skips(c); }))
        return;
    for (Collider2D* c : Physics2D::OverlapBoxAll(box.center, probe, 0, m.solid)) {
        if (Skips(c) || c->isTrigger) continue;
        Bounds o;
        if (!BoxOf(dynamic_cast<BoxCollider2D*>(c), o)) continue;
        // Each depth is the shorter way out along its axis, and the smaller one is used. A box
        // from 0 to 1 in x and 0 to 2 in y, against a wall from 0.9 to 3 and -1 to 5, has depths
        // 0.1 and 3, so it moves left by 0.1.
        float ox = std::min(box.max().x - o.min().x, o.max().x - box.min().x);
        float oy = std::min(box.max().y - o.min().y, o.max().y - box.min().y);
        if (ox <= kSkin || oy <= kSkin || std::min(ox, oy) > KitTuning::MaxOverlapResolve) continue;
        if (ox < oy) {
            float dir = box.center.x < o.center.x ? -1.f : 1.f;
            // A push to the right means the solid is on the left, hence the opposite flag.
            Translate({dir * ox, 0});
            (dir > 0 ? state_.IsCollidingLeft : state_.IsCollidingRight) = true;
            if (Speed.x * dir < 0) Speed.x = 0;
        } else {
            float dir = box.center.y < o.center.y ? -1.f : 1.f;
            Translate({0, dir * oy});
            if (dir > 0) {
                state_.IsCollidingBelow = true;
                grounded_ = true;
                if (standingOn_.get() != c) {
                    standingOn_ = c;
                    standingOnLast_ = c->bounds().center;
                }
            } else {
                state_.IsCollidingAbove = true;
            }
        }
        // Measured again, so the next solid is tested against the place he was pushed to.
        box = Box();
    }
}
