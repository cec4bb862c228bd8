/*
 * Shows one random print variant at a slightly varied size and recycles it after 1.01 s.
 */
#include "gameplay/FootStepGrass.hpp"

#include "gameplay/FootprintUtil.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(FootStepGrass);

void FootStepGrass::Fields(Archive& a) { a("objects", objects)("obj", obj); }

void FootStepGrass::OnEnable() {
    obj = footprint::PickVariant(objects);
    if (obj) {
        float s = Random::Range(0.9f, 1.f);
        // The scale is set outright, so repeated use does not shrink the print.
        obj->transform().localScale = {s, s, 1};
    }
    StartCoroutine("ShowCo", ShowCo());
}

Routine FootStepGrass::ShowCo() {
    co_await WaitForSeconds{1.f};
    Invoke("Destroy", 0.01f);
}
