/*
 * Spreads a particle burst over time with a coroutine: 20 single emissions at 1/15 s, about 1.33 s
 * in all.
 */
#include "gameplay/CheckPointEffect.hpp"

#include "platform/core/Registry.hpp"
#include "platform/render/ParticleSystem.hpp"

REGISTER_COMPONENT(CheckPointEffect);

void CheckPointEffect::EmitParticles() { StartCoroutine("EmitParticlesCo", EmitParticlesCo()); }

Routine CheckPointEffect::EmitParticlesCo() {
    for (int i = 0; i < 20; ++i) {
        if (particle) particle->Emit(1);
        co_await WaitForSeconds{1.f / 15.f};
    }
}
