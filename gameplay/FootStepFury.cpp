/*
 * Gives the mark a random height, then recycles it after 0.5 s.
 */
#include "gameplay/FootStepFury.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(FootStepFury);

void FootStepFury::Fields(Archive& a) { a("step", step); }

void FootStepFury::OnEnable() {
    if (step) {
        Vector3 s = step->transform().localScale;
        // The height is replaced, not multiplied, so reuse from the pool does not build up
        // stretch.
        step->transform().localScale = {s.x, Random::Range(0.5f, 1.6f), s.z};
    }
    StartCoroutine("ShowCo", ShowCo());
}

Routine FootStepFury::ShowCo() {
    co_await WaitForSeconds{0.4f};
    Invoke("Destroy", 0.1f);
}
