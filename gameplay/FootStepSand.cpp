/*
 * Emits random amounts of sand and dust when enabled, skipping either system if unset, and
 * recycles the object after one second.
 */
#include "gameplay/FootStepSand.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/ParticleSystem.hpp"

REGISTER_COMPONENT(FootStepSand);

void FootStepSand::Fields(Archive& a) { a("sand", sand)("dust", dust); }

void FootStepSand::OnEnable() {
    if (sand) sand->Emit(Random::Range(5, 12));
    if (dust) dust->Emit(Random::Range(1, 3));
    Invoke("Destroy", 1.f);
}
