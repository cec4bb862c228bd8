/*
 * Start launches one endless coroutine that alternates a run of 2 to 4 seconds with a rest of 1 to
 * 2. Each run picks a direction and moves the object by fixed steps, held within maxDistance of
 * its starting x.
 */
#include "hazards/Mouse.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Animator.hpp"

REGISTER_COMPONENT(Mouse);

void Mouse::Start() {
    speed = Random::Range(2.5f, 3.5f);
    initialPosition = transform().position();
    animator = GetComponent<Animator>();
    if (!animator) animator = GetComponentInChildren<Animator>();
    StartCoroutine("Running", Running());
}

Routine Mouse::Running() {
    for (;;) {
        // Back towards home when well away from it, else either way.
        const float x = transform().position().x, reach = 0.4f * maxDistance;
        // With maxDistance 10 and home at x 0, reach is 4: at -5 the mouse must go right, at 3 it
        // may go either way.
        if (x < initialPosition.x - reach)
            direction = 1;
        else if (x > initialPosition.x + reach)
            direction = -1;
        else
            direction = Random::value() < 0.5f ? 1 : -1;
        // The sign of the x scale mirrors the sprite; the object's own scale is replaced by 1.
        transform().localScale = {float(direction), 1, 1};
        isRunning = true;
        if (animator) animator->SetBool("running", true);

        const float runFor = Random::Range(2.f, 4.f);
        for (float ran = 0; ran < runFor;) {
            co_await WaitForFixedUpdate{};
            const float step = Time::fixedDeltaTime();
            const Vector3 at = transform().position();
            const float next = at.x + step * speed * direction;
            // Checked before the step is applied, so the run stops short of the limit.
            if (std::fabs(initialPosition.x - next) >= maxDistance) break;
            transform().SetPosition({next, at.y, 0});
            ran += step;
        }

        isRunning = false;
        if (animator) animator->SetBool("running", false);
        co_await WaitForSeconds{Random::Range(1.f, 2.f)};
    }
}
