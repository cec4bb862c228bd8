#include "gameplay/FootStepWater.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/ParticleSystem.hpp"

REGISTER_COMPONENT(FootStepWater);

void FootStepWater::OnEnable() {
    // Inactive ones count: children are switched on after this callback.
    if (auto* ps = GetComponentInChildren<ParticleSystem>(true)) ps->Emit(Random::Range(20, 40));
    Invoke("Destroy", 1.5f);
}
