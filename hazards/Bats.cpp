/*
 * Switches a particle swarm on and plays its sound when the sensor message arrives, then fades
 * that sound to silence. Start and the respawn callback share Reset, which puts the swarm away and
 * cuts the sound.
 */
#include "hazards/Bats.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/Tween.hpp"

REGISTER_COMPONENT(Bats);

void Bats::Fields(Archive& a) { a("bats", bats)("sfx", sfx); }

void Bats::Start() { Reset(); }

void Bats::onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) {
    if (!gameObject() || isDestroyPending() || gameObject()->isDestroyPending()) return;
    Reset();
}

void Bats::Reset() {
    if (bats) bats->gameObject()->SetActive(false);
    if (audioSource) {
        // A fade still running would otherwise go on changing the source's volume after the reset.
        Tween::Kill(audioSource.get());
        audioSource->Stop();
    }
}

// Every message releases the swarm again from the start.
void Bats::SensorTriggered() {
    if (bats) {
        bats->gameObject()->SetActive(true);
        bats->Stop();
        bats->Play();
    }
    if (!sfx) return;
    SoundManager* sound = SoundManager::Instance();
    audioSource = sound->Play(sfx, false, 0, SoundManager::kDefault, SoundManager::kDefault, gameObject());
    if (!audioSource) return;
    // An older fade on this source would work against the volume set next.
    Tween::Kill(audioSource.get());
    audioSource->SetVolume(sound->EffectsVolume());
    Tween::Volume(audioSource.get(), 0, kFadeSeconds);
}
