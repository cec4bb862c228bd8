/*
 * Moves a spike sideways with the same two-stage scheme as the vertical one: a delay routine
 * waits, stops the current move and starts a stepping routine in its place. It borrows the step
 * count of DidodezaJiteAttack, so equal durations take equally many physics steps in both. There
 * is no look to draw here.
 */
#include "stages/stage1-3/DidodezaJiteAttackHor.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "stages/stage1-3/DidodezaJiteAttack.hpp"

REGISTER_COMPONENT(DidodezaJiteAttackHor);

void DidodezaJiteAttackHor::Fields(Archive& a) { a("jite", jite); }

void DidodezaJiteAttackHor::SetWidth(float width, float duration, float delay) {
    StartCoroutine(SetWidthDelayCo(width, duration, delay));
}

Routine DidodezaJiteAttackHor::SetWidthDelayCo(float width, float duration, float delay) {
    if (delay > 0) co_await WaitForSeconds{delay};
    // Stopping first keeps two moves from writing the position in turn; until the delay is over
    // the earlier one carries on.
    StopCoroutine(moving_);
    moving_ = StartCoroutine(SetWidthCo(width, duration));
}

Routine DidodezaJiteAttackHor::SetWidthCo(float width, float duration) {
    if (!jite) co_return;
    const int nsteps = DidodezaJiteAttack::Steps(duration);
    const Vector3 start = jite->transform().localPosition;
    float x = start.x;
    const float y = start.y;
    const float destX = width * MAX_WIDTH;
    if (nsteps > 0) {
        const float deltaX = (destX - x) / static_cast<float>(nsteps);
        for (int i = 0; i < nsteps; ++i) {
            x += deltaX;
            if (!jite) co_return;
            jite->transform().localPosition = Vector3{x, y, 0};
            co_await WaitForFixedUpdate{};
        }
    }
    // Lands on the exact target, and is the whole move when the duration gives no steps.
    if (jite) jite->transform().localPosition = Vector3{destX, y, 0};
}

void DidodezaJiteAttackHor::Reset() {
    StopAllCoroutines();
    moving_ = {};
    if (!jite) return;
    const Vector3 p = jite->transform().localPosition;
    // Only x returns to zero; the spike keeps its own height.
    jite->transform().localPosition = Vector3{0, p.y, 0};
}
