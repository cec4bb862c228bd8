/*
 * Adds to the z angle every frame and restores the angle recorded in Start on reset. The speed
 * error drawn in Start is kept across resets.
 */
#include "hazards/RotateObject.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

REGISTER_COMPONENT(RotateObject);

void RotateObject::Start() {
    speedError = Random::Range(-rotationSpeedError, rotationSpeedError);
    _initialEulerAngles = transform().eulerAngles();
}

void RotateObject::Update() {
    // Scaled by frame time: 90 degrees per second over a 0.02 s frame adds 1.8.
    transform().localEulerAngles += Vector3{0, 0, (rotationSpeed + speedError) * Time::deltaTime()};
}

void RotateObject::Reset() {
    if (!gameObject()) return;
    transform().SetEulerAngles(_initialEulerAngles);
}

void RotateObject::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) { Reset(); }
