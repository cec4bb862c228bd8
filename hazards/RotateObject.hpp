#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/kit/IRespawnListener.hpp"

// Spins about z at a constant rate, drawn once per scene within an error; a respawn puts the
// angle back.
class RotateObject : public Component, public IRespawnListener {
    VOVIV_COMPONENT(RotateObject, Component)
public:
    float rotationSpeed = 0;  // degrees per second
    float rotationSpeedError = 0;
    float speedError = 0;
    Vector3 _initialEulerAngles;

    void Fields(Archive& a) override { a("rotationSpeed", rotationSpeed)("rotationSpeedError", rotationSpeedError); }

    void Start() override;
    void Update() override;
    void Reset();
    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;
};
