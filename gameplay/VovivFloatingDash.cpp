/*
 * Emits two particle bursts and then drops pooled after-images one by one, with a delay between
 * them. Dash passes the current speed to the coroutine by value, so the whole trail keeps one
 * direction even if the speed changes meanwhile.
 */
#include "gameplay/VovivFloatingDash.hpp"

#include "gameplay/VovivFloatingDashShilouette.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/ParticleSystem.hpp"

REGISTER_COMPONENT(VovivFloatingDash);

void VovivFloatingDash::Dash(int numShilouettes, float delay) {
    StopCoroutine("DashCo");
    if (sparkle) sparkle->Emit(Random::Range(12, 17));
    if (dashCloud) dashCloud->Emit(Random::Range(4, 6));
    // The name has to match the one given to StopCoroutine above, or an older trail would run on
    // beside this one.
    StartCoroutine("DashCo", DashCo(speed, numShilouettes, delay));
}

Routine VovivFloatingDash::DashCo(float direction, int numShilouettes, float delay) {
    for (int i = 0; i < numShilouettes; ++i) {
        if (shilouetteTemplate) {
            GameObject* go = ObjectPool::Spawn(shilouetteTemplate, transform().position());
            // Alpha falls evenly along the trail: three images get 0.9, 0.6 and 0.3.
            if (auto* s = go ? go->GetComponent<VovivFloatingDashShilouette>() : nullptr)
                s->Init(direction, 0.9f * static_cast<float>(numShilouettes - i) / static_cast<float>(numShilouettes));
        }
        co_await WaitForSeconds{delay};
    }
}
