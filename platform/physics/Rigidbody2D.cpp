/*
 * Gives scripts access to a Box2D body while the component is in the world, and falls back to
 * stored or transform values while it is not. A null state_ marks the second case. Setters refuse
 * non-finite input before touching anything, and degrees are turned into Box2D's radians and back
 * at this border. Velocity and force calls run World::SettleBody before they reach the body, an
 * order that new methods of this kind must keep.
 */
#include "platform/physics/Rigidbody2D.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/detail/World.hpp"

using physics_detail::World;

REGISTER_COMPONENT(Rigidbody2D);

namespace {
// True means the caller must stop. Infinity is refused as well, though the message says NaN.
bool Refused(const Rigidbody2D& rb, Vector2 v, const char* what) {
    if (World::Finite(v)) return false;
    World::Refuse(rb.Describe() + ": NaN " + what + " refused");
    return true;
}
bool Refused(const Rigidbody2D& rb, float v, const char* what) {
    if (std::isfinite(v)) return false;
    World::Refuse(rb.Describe() + ": NaN " + what + " refused");
    return true;
}
b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (state_) World::Get().RemoveBody(this, false);
}

void Rigidbody2D::OnEnable() { World::Get().AddBody(this); }
void Rigidbody2D::OnDisable() { World::Get().RemoveBody(this, true); }

Vector2 Rigidbody2D::velocity() const {
    if (!state_) return velocity_;
    World::Get().SettleBody(*state_);
    b2Vec2 v = state_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (Refused(*this, v, "velocity")) return;
    // Stored before the state check, so a velocity set while out of the world is remembered.
    velocity_ = v;
    if (!state_) return;
    World::Get().SettleBody(*state_);
    state_->body->SetLinearVelocity(B(v));
    // Setting zero leaves a sleeping body asleep.
    if (v.sqrMagnitude() > 0) state_->body->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
    if (!state_) return angularVelocity_;
    World::Get().SettleBody(*state_);
    return state_->body->GetAngularVelocity() * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float w) {
    if (Refused(*this, w, "angular velocity")) return;
    angularVelocity_ = w;
    if (!state_) return;
    World::Get().SettleBody(*state_);
    // Callers use degrees per second: 180 becomes about 3.14 here.
    state_->body->SetAngularVelocity(w * Mathf::Deg2Rad);
    if (w != 0) state_->body->SetAwake(true);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Unlike a velocity, a force given while out of the world is dropped, not kept for later.
    if (Refused(*this, force, "force") || !state_) return;
    World::Get().SettleBody(*state_);
    // An impulse changes the velocity at once; a force gathers in the body and acts over the next
    // step.
    if (mode == ForceMode2D::Impulse)
        state_->body->ApplyLinearImpulseToCenter(B(force), true);
    else
        state_->body->ApplyForceToCenter(B(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 point, ForceMode2D mode) {
    if (Refused(*this, force, "force") || Refused(*this, point, "position") || !state_) return;
    World::Get().SettleBody(*state_);
    // The point is in world coordinates; away from the center of mass it also adds spin.
    if (mode == ForceMode2D::Impulse)
        state_->body->ApplyLinearImpulse(B(force), B(point), true);
    else
        state_->body->ApplyForce(B(force), B(point), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (Refused(*this, torque, "torque") || !state_) return;
    World::Get().SettleBody(*state_);
    if (mode == ForceMode2D::Impulse)
        state_->body->ApplyAngularImpulse(torque, true);
    else
        state_->body->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vector2 p) {
    if (Refused(*this, p, "position") || !state_) return;
    // Only the target is recorded, so position() still gives the old place, and a second call
    // before the move replaces the first.
    state_->hasMove = true;
    state_->moveTarget = B(p);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (Refused(*this, degrees, "rotation") || !state_) return;
    // Has its own flag, so a move and a rotation can be pending together.
    state_->hasRotate = true;
    state_->rotateTarget = degrees * Mathf::Deg2Rad;
}

Vector2 Rigidbody2D::position() const {
    if (!state_) return transform().position();
    b2Vec2 p = state_->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (!state_) return transform().eulerAngles().z;
    // Box2D does not wrap angles: one and a half turns read as 540.
    return state_->body->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::SetKinematic(bool on) {
    // Switching off gives a dynamic body, even if it was static before.
    SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // The field is set even out of the world; a live body also needs its Box2D side updated.
    bodyType = type;
    if (state_) World::Get().ApplyBodyFields(*state_);
}

void Rigidbody2D::WakeUp() {
    if (state_) state_->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (state_) state_->body->SetAwake(false);
}

bool Rigidbody2D::IsAwake() const { return state_ && state_->body->IsAwake(); }
