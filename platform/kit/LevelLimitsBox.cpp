#include "platform/kit/LevelLimitsBox.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"

REGISTER_COMPONENT(LevelLimitsBox);

BoxCollider2D* LevelLimitsBox::Collider() const { return GetComponent<BoxCollider2D>(); }

// Measured anew on each call. BoxOf also refuses a box turned off the quarter angles, and the four
// limits then collapse to the object's position.
Bounds LevelLimitsBox::Box() const {
    Bounds b;
    if (RaycastController::BoxOf(Collider(), b)) return b;
    Vector3 p = transform().position();
    return {{p.x, p.y}, {0, 0}};
}
