#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

namespace physics_detail {
struct BodyState;
class World;
}  // namespace physics_detail

// A body that moves its object: dynamic bodies fall and are pushed, kinematic ones move only
// by velocity or script, static ones stay. Colliders on its object and its children ride on it.
// Angles are degrees, angular velocity degrees per second.
class Rigidbody2D : public Component {
    VOVIV_COMPONENT(Rigidbody2D, Component)
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1.f;
    float mass = 1.f;
    float linearDrag = 0.f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool simulated = true;

    void Fields(Archive& a) override {
        a("bodyType", bodyType)("gravityScale", gravityScale)("mass", mass)("linearDrag", linearDrag)(
            "angularDrag", angularDrag)("freezeRotation", freezeRotation)("simulated", simulated);
    }

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 point, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Moves the body there during the next physics step (sweeping, so triggers fire on the way).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    Vector2 position() const;
    float rotation() const;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool on);
    void SetBodyType(RigidbodyType2D type);
    void WakeUp();
    void Sleep();
    bool IsAwake() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::World;
    physics_detail::BodyState* state_ = nullptr;
    // Kept while the body is not in the world, so a value set early is not lost.
    Vector2 velocity_;
    float angularVelocity_ = 0;
};
