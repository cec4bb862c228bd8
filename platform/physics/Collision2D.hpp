#pragma once
#include <vector>

#include "platform/core/Math.hpp"

class Collider2D;
class Rigidbody2D;
class GameObject;

// One point of a contact. `collider` is the other one, `otherCollider` ours; the normal points
// from the other collider towards ours.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
};

// What a collision callback receives, seen from the receiving side.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // ours
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if any
    GameObject* gameObject = nullptr;     // the other collider's object
    Vector2 relativeVelocity;             // other's velocity minus ours
    std::vector<ContactPoint2D> contacts;  // empty at exit
};
