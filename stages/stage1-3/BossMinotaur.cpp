/*
 * Drives the boss's visible and audible reactions, while its position is left to whoever commands
 * it. A pulse hides the smoke, plays the roar and starts a routine that shows the smoke again and
 * feeds two particle systems over a run of physics steps. A touch is passed up the hierarchy as a
 * message, so this component decides nothing about the outcome.
 */
#include "stages/stage1-3/BossMinotaur.hpp"

#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/ParticleSystem.hpp"

REGISTER_COMPONENT(BossMinotaur);

void BossMinotaur::Fields(Archive& a) {
    a("pulseSmoke", pulseSmoke)("voRoar", voRoar)("eyeParticle", eyeParticle)("exhaustParticle", exhaustParticle)(
        "noseParticle", noseParticle);
}

void BossMinotaur::Start() {
    if (pulseSmoke) pulseSmoke->SetActive(false);
}

void BossMinotaur::ObjectTouched(VovivCharacter*) { SendMessageUpwards("BossTouched"); }

void BossMinotaur::SetScaleX(float scaleX) {
    if (eyeParticle) {
        GameObject* eye = eyeParticle->gameObject();
        // Switching the object off and on makes the glint begin afresh when a turn comes while the
        // last one still shows.
        eye->SetActive(false);
        eye->SetActive(true);
        eyeParticle->Play();
    }
    transform().localScale = Vector3{scaleX, 1, 1};
}

void BossMinotaur::Pulse() {
    if (pulseSmoke) pulseSmoke->SetActive(false);  // so that it restarts
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(voRoar);
    StartCoroutine(PulseCo());
}

Routine BossMinotaur::PulseCo() {
    if (pulseSmoke) pulseSmoke->SetActive(true);
    for (int i = 0; i < kPulseSteps; ++i) {
        // Integer division sets the share of a step: 300 / 30 emits 10 exhaust particles and 200 /
        // 30 emits 6 from the nose, so 180 nose particles in a full pulse.
        if (exhaustParticle) exhaustParticle->Emit(kExhaustParticles / kPulseSteps);
        if (noseParticle) noseParticle->Emit(kNoseParticles / kPulseSteps);
        co_await WaitForFixedUpdate{};
    }
}

void BossMinotaur::SetCharging(bool charging) {
    if (Animator* animator = GetComponentInChildren<Animator>()) animator->SetBool("isCharging", charging);
}
