/*
 * Gives each shape two looping coroutines, one for opacity and one for position; each picks a
 * random target, moves to it linearly over physics steps and picks again. They find their entry in
 * the shared objects list by index, so the list must not shrink while they run. A coroutine ends
 * once it finds its object or renderer gone.
 */
#include "gameplay/AbstractBackground.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/SpriteRenderer.hpp"

REGISTER_COMPONENT(AbstractBackground);

void AbstractBackground::Start() {
    transform().localPosition = Vector3::zero();
    for (size_t i = 0; i < objects.size(); ++i) {
        AbstractBackgroundObject& o = objects[i];
        if (!o.obj) continue;
        // A shape with no renderer still drifts; its fade coroutine ends at the first check.
        o.renderer = o.obj->GetComponent<SpriteRenderer>();
        if (o.renderer) o.renderer->color.a = Random::Range(o.alphaMin, o.alphaMax);
        StartCoroutine(AlphaCo(i));
        StartCoroutine(DriftCo(i));
    }
}

// Entries are looked up by index at every step: the list may not move while they run, but a
// reference into it would not survive a reallocation.
Routine AbstractBackground::AlphaCo(size_t index) {
    for (;;) {
        // The reference is used only up to the first wait; after that the entry is fetched again.
        AbstractBackgroundObject& o = objects[index];
        if (!o.renderer) co_return;
        float target = Random::Range(o.alphaMin, o.alphaMax);
        Color start = o.renderer->color;
        // At 0.33 per second, a fade from 0.4 to 0.73 takes 1 s. A speed of 0 or less makes the
        // opacity jump to a new value every physics step.
        float duration = o.alphaChangeSpeed > 0 ? std::fabs(target - start.a) / o.alphaChangeSpeed : 0.f;
        float elapsed = 0;
        // A zero-length fade still waits one physics step before choosing again.
        if (duration <= 0) co_await WaitForFixedUpdate{};
        while (elapsed < duration) {
            if (!objects[index].renderer) co_return;
            // Each step starts from the colour saved at the fade's start, so a tint set meanwhile
            // is overwritten.
            Color c = start;
            c.a = start.a + (target - start.a) * (elapsed / duration);
            objects[index].renderer->color = c;
            elapsed += Time::fixedDeltaTime();
            co_await WaitForFixedUpdate{};
        }
        if (!objects[index].renderer) co_return;
        // The loop's last write stops short of the target; this lands on it.
        objects[index].renderer->color.a = target;
    }
}

Routine AbstractBackground::DriftCo(size_t index) {
    for (;;) {
        AbstractBackgroundObject& o = objects[index];
        if (!o.obj) co_return;
        Vector3 p = o.obj->transform().localPosition;
        Vector2 step = Random::insideUnitCircle();
        // From x 0.8, a step of 0.5 with a limit of 1 ends at 1. The limits must not be negative,
        // or clamp's bounds would cross.
        Vector3 target{std::clamp(p.x + step.x, -o.positionMaxDistance.x, o.positionMaxDistance.x),
                       std::clamp(p.y + step.y, -o.positionMaxDistance.y, o.positionMaxDistance.y), 0};
        float ddx = target.x - p.x, ddy = target.y - p.y;
        float distance = std::sqrt(ddx * ddx + ddy * ddy + p.z * p.z);
        float duration = o.positionChangeSpeed > 0 ? distance / o.positionChangeSpeed : 0.f;
        float elapsed = 0;
        // Without this wait a zero duration would loop forever without giving control back.
        if (duration <= 0) co_await WaitForFixedUpdate{};
        while (elapsed < duration) {
            if (!objects[index].obj) co_return;
            float t = elapsed / duration;
            objects[index].obj->transform().localPosition = {p.x + (target.x - p.x) * t, p.y + (target.y - p.y) * t, 0};
            elapsed += Time::fixedDeltaTime();
            co_await WaitForFixedUpdate{};
        }
        if (!objects[index].obj) co_return;
        objects[index].obj->transform().localPosition = target;
    }
}
