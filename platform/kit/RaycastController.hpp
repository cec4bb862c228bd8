#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/kit/KitTuning.hpp"
#include "platform/physics/Bounds.hpp"
#include "platform/physics/Collider2D.hpp"

class BoxCollider2D;
struct RaycastHit2D;
class GameObject;
class Rigidbody2D;

// Moves a box-shaped character through the level by casting rays from its edges instead of
// simulating it: it stops at solids, lands on ground, stands on one-way platforms only from
// above, rides what it stands on, and is pushed out of solids that move into it. It collides
// with the layers the collision matrix lets its own layer collide with.
// The box is the BoxCollider2D on the same object; a kinematic Rigidbody2D is added when the
// object has no body, so triggers see the character.
class RaycastController : public Component {
    VOVIV_COMPONENT(RaycastController, Component)
public:
    struct Parameters {
        float Gravity = KitTuning::Gravity;
        float MaxFallSpeed = KitTuning::MaxFallSpeed;
        void Fields(Archive& a) { a("Gravity", Gravity)("MaxFallSpeed", MaxFallSpeed); }
    };
    struct CollisionState {
        bool IsCollidingLeft = false, IsCollidingRight = false, IsCollidingAbove = false, IsCollidingBelow = false;
    };

    // Velocity in units per second; the frame's move uses it, blocked axes are zeroed.
    Vector2 Speed;
    Parameters DefaultParameters;  // authored; ResetParameters returns to them
    Parameters CurrentParameters;

    void Fields(Archive& a) override { a("DefaultParameters", DefaultParameters); }

    bool IsGrounded() const { return grounded_; }
    bool JustGotGrounded() const { return justGotGrounded_; }
    const CollisionState& State() const { return state_; }
    // The object under the feet, none in the air.
    GameObject* StandingOn() const;
    bool IsStandingOnOneWayPlatform() const;

    void SetForce(Vector2 v) { Speed = v; }
    void SetHorizontalForce(float x) { Speed.x = x; }
    void SetVerticalForce(float y) { Speed.y = y; }

    void CollisionsOff() { collisions_ = false; }
    void CollisionsOn() { collisions_ = true; }
    bool CollisionsEnabled() const { return collisions_; }
    void ResetParameters() { CurrentParameters = DefaultParameters; }

    // Falls through the one-way platform stood on (the drop-through of down + jump); other
    // one-way platforms below still hold.
    void DropThroughOneWayPlatform();
    // Places the character, forgetting ground and the object stood on.
    void Teleport(Vector3 position);

    // One move of `dt` seconds; LateUpdate runs it with the frame's scaled time.
    void Move(float dt);

    // The world box of the character and of a box collider (axis-aligned; false when rotated).
    Bounds Box() const;
    static bool BoxOf(const BoxCollider2D* c, Bounds& out);

    void Awake() override;
    void LateUpdate() override;

private:
    struct Masks {
        int solid = 0, oneWay = 0;
    };
    Masks CurrentMasks() const;
    void RideStandingOn(Masks m);
    void MoveHorizontally(float& dx, const Bounds& box, Masks m);
    void MoveVertically(float& dy, float dx, const Bounds& box, Masks m);
    void ResolveOverlaps(Masks m);
    static Bounds DownRays(const Bounds& box, float dy, float dx);
    bool Cast(Vector2 origin, Vector2 dir, float length, int mask, RaycastHit2D& hit) const;
    bool Skips(const Collider2D* c) const;  // our own shapes and the platform dropped through
    void Translate(Vector2 d);

    Ref<BoxCollider2D> box_;
    Ref<Rigidbody2D> body_;
    Ref<Collider2D> standingOn_;
    Vector2 standingOnLast_;  // where the shape stood on was at the last move
    CollisionState state_;
    bool grounded_ = false;
    bool justGotGrounded_ = false;
    bool collisions_ = true;
    Ref<Collider2D> droppingThrough_;
    float dropThroughLeft_ = 0;
    int oneWayMask_ = 0;  // the one-way platform layers the game named
};
