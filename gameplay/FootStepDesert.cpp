/*
 * Shows a random print with dust, holds it for 1.51 s, fades it for 0.5 s and recycles it 0.1 s
 * later.
 */
#include "gameplay/FootStepDesert.hpp"

#include "gameplay/FootprintUtil.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(FootStepDesert);

void FootStepDesert::Fields(Archive& a) { a("objects", objects)("obj", obj)("dust", dust); }

void FootStepDesert::OnEnable() {
    if (dust) dust->Emit(Random::Range(2, 4));
    obj = footprint::PickVariant(objects);
    if (obj) {
        float s = Random::Range(0.9f, 1.f);
        obj->transform().localScale = {s, s, 1};
        // A reused print may still carry its last fade, so that is stopped before the alpha
        // returns to 1.
        NamedTween::Stop(obj.get(), true);
        footprint::SetAlpha(obj.get(), 1);
    }
    StartCoroutine("ShowCo", ShowCo());
}

Routine FootStepDesert::ShowCo() {
    co_await WaitForSeconds{1.51f};
    if (obj) NamedTween::FadeTo(obj.get(), {{"alpha", 0.f}, {"time", 0.5f}});
    co_await WaitForSeconds{0.5f};
    Invoke("Destroy", 0.1f);
}
