/*
 * Shakes a plank by placing it at a new random offset in every physics step until told to stop.
 * The resting place is read once in Awake, and both the shaking and the stop work from it.
 */
#include "stages/stage1-3/JungleBridge.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(JungleBridge);

void JungleBridge::Fields(Archive& a) { a("bridge", bridge)("isShaking", isShaking); }

void JungleBridge::Awake() {
    // Must run before any shake, or a displaced position would be taken for the resting place.
    if (!bridge) return;
    const Vector3 p = bridge->transform().localPosition.value();
    bridgeInitialPosition = Vector2{p.x, p.y};
}

void JungleBridge::StartShake() {
    if (isShaking) return;
    // by name, so that StopShake reaches it
    StartCoroutine("StartShakeCo", StartShakeCo());
    isShaking = true;
}

void JungleBridge::StopShake() {
    StopCoroutine("StartShakeCo");
    isShaking = false;
    if (bridge) bridge->transform().localPosition = Vector3{bridgeInitialPosition.x, bridgeInitialPosition.y, 0};
}

Routine JungleBridge::StartShakeCo() {
    while (true) {
        if (bridge) {
            // The offset is added to the resting place and not to the current one, so the plank
            // cannot drift away.
            const Vector2 r = Random::insideUnitCircle() * kTremble;
            bridge->transform().localPosition =
                Vector3{bridgeInitialPosition.x + r.x, bridgeInitialPosition.y + r.y, 0};
        }
        co_await WaitForFixedUpdate{};
    }
}
