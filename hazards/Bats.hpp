/*
 * Declares a particle swarm with a sound, put away by Reset and released by the "SensorTriggered"
 * message.
 */
#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/kit/IRespawnListener.hpp"

class AudioSource;
class ParticleSystem;

// A swarm of bats released by a sensor, with a sound that fades away.
class Bats : public Component, public IRespawnListener {
    VOVIV_COMPONENT(Bats, Component)
public:
    static constexpr float kFadeSeconds = 2;

    Ref<ParticleSystem> bats;
    AudioClip sfx;
    // The source of the latest release, kept so that Reset can stop it; null until a sound has
    // been played.
    Ref<AudioSource> audioSource;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Bats>& m) { m("SensorTriggered", &Bats::SensorTriggered); }

    void Start() override;
    void Reset();
    void onPlayerRespawnInThisCheckpoint(CheckPointBase* checkpoint, CharacterBehaviour* player) override;
    void SensorTriggered();
};
