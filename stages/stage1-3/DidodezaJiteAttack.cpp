/*
 * Moves a spike vertically by cutting a height change into equal pieces, one per physics step.
 * SetHeight starts a routine that waits out the delay and then hands over to a second routine,
 * whose handle is kept in moving_ so that the next order can stop it. Heights are fractions of
 * MAX_HEIGHT, measured in the spike's local space.
 */
#include "stages/stage1-3/DidodezaJiteAttack.hpp"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(DidodezaJiteAttack);

void DidodezaJiteAttack::Fields(Archive& a) { a("jite", jite)("jiteChars", jiteChars); }

void DidodezaJiteAttack::Start() { ChooseLook(); }

int DidodezaJiteAttack::Steps(float duration) {
    const float steps = std::floor(duration / kStep);  // in single precision: 0.5 s is 29 steps
    return steps > 0 ? static_cast<int>(steps) : 0;
}

void DidodezaJiteAttack::SetHeight(float height, float duration, float delay) {
    StartCoroutine(SetHeightDelayCo(height, duration, delay));
}

Routine DidodezaJiteAttack::SetHeightDelayCo(float height, float duration, float delay) {
    if (delay > 0) co_await WaitForSeconds{delay};
    // The old change is stopped only after the delay, so it goes on moving the spike while the new
    // order waits.
    StopCoroutine(moving_);
    moving_ = StartCoroutine(SetHeightCo(height, duration));
}

Routine DidodezaJiteAttack::SetHeightCo(float height, float duration) {
    if (!jite) co_return;
    const int nsteps = Steps(duration);
    const Vector3 start = jite->transform().localPosition;
    const float x = start.x;
    float y = start.y;
    const float destY = height * MAX_HEIGHT;
    // a change shorter than one frame has no steps: it lands on its target at once
    if (nsteps > 0) {
        // From 0 to height 1 in 0.5 s there are 29 steps of 5.5 / 29, about 0.19 each.
        const float deltaY = (destY - y) / static_cast<float>(nsteps);
        for (int i = 0; i < nsteps; ++i) {
            y += deltaY;
            if (!jite) co_return;
            jite->transform().localPosition = Vector3{x, y, 0};
            co_await WaitForFixedUpdate{};
        }
    }
    // True for a target of zero or below, so the look changes once the spike is down and not while
    // it stands raised.
    if (destY < std::numeric_limits<float>::denorm_min()) ChooseLook();
    // Setting the exact target removes the rounding error that the repeated additions leave in y.
    if (jite) jite->transform().localPosition = Vector3{x, destY, 0};
}

void DidodezaJiteAttack::Reset() {
    // This also ends orders still waiting in their delay, which moving_ does not track.
    StopAllCoroutines();
    moving_ = {};
    if (!jite) return;
    const Vector3 p = jite->transform().localPosition;
    jite->transform().localPosition = Vector3{p.x, 0, 0};
}

void DidodezaJiteAttack::ChooseLook() {
    if (jiteChars.empty()) return;
    const int chosen = Random::Range(0, static_cast<int>(jiteChars.size()));
    for (size_t i = 0; i < jiteChars.size(); ++i)
        if (jiteChars[i]) jiteChars[i]->SetActive(static_cast<int>(i) == chosen);
}
