/*
 * Turns the child named "fan" about its z axis, scaled by frame time so the rate does not depend
 * on the frame rate. Without that child nothing turns.
 */
#include "hazards/ExhaustFan.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

REGISTER_COMPONENT(ExhaustFan);

void ExhaustFan::Start() {
    Transform* child = transform().Find("fan");
    fan = child ? child->gameObject() : nullptr;
    speed = Random::Range(speedMin, speedMax);
}

void ExhaustFan::Update() {
    if (fan) fan->transform().localEulerAngles += Vector3{0, 0, speed * Time::deltaTime()};
}
