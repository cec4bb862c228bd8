#include "gameplay/FootStepWater.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/ParticleSystem.hpp"

REGISTER_COMPONENT(FootStepWater);

void FootStepWater::OnEnable() {
    if (auto* ps = GetComponentInChildren<ParticleSystem>()) ps->Emit(Random::Range(20, 40));
    Invoke("Destroy", 1.5f);
}
