#pragma once
#include "platform/audio/AudioClip.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

class GameObject;
class ParticleSystem;
#include "gameplay/VovivCharacter.hpp"

// The stage-1 boss as a puppet: the level script moves it; it roars and puffs smoke on a pulse,
// turns with a glint of its eye, and tells the level when the boy touches it. Its animator
// shows the charge while its bool "isCharging" is set.
class BossMinotaur : public Component {
    VOVIV_COMPONENT(BossMinotaur, Component)
public:
    static constexpr int kPulseSteps = 30;
    static constexpr int kExhaustParticles = 300;
    static constexpr int kNoseParticles = 200;

    Ref<GameObject> pulseSmoke;
    AudioClip voRoar;
    Ref<ParticleSystem> eyeParticle;
    Ref<ParticleSystem> exhaustParticle;
    Ref<ParticleSystem> noseParticle;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<BossMinotaur>& m) {
        m("ObjectTouched", &BossMinotaur::ObjectTouched)("Pulse", &BossMinotaur::Pulse);
    }

    void Start() override;
    void ObjectTouched(VovivCharacter* character);
    void SetScaleX(float scaleX);
    void Pulse();
    Routine PulseCo();
    // The charge pose of the animator.
    void SetCharging(bool charging);
};
