#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class Animator;
class ParticleSystem;

// The flying boss of stage 3 as a puppet: six exclusive poses of its animator. The level script
// moves it and times the fight; the puppet only switches poses.
class VigilBoss : public Component {
    VOVIV_COMPONENT(VigilBoss, Component)
public:
    static constexpr int kDustParticles = 200;
    static constexpr const char* kTauntSound = "sfx_vigil_voice_taunt";
    static constexpr const char* kPoses[] = {"isTaunt", "isFlyUp", "isFlyDown", "isDie", "isFall", "isTouchDown"};

    Ref<Animator> animator;  // the own object's, found at creation
    Ref<ParticleSystem> dustDie;

    void Fields(Archive& a) override;
    // Taunt comes from an animation event of the puppet.
    static void DeclareMessages(MessageBinder<VigilBoss>& m) {
        m("Taunt", &VigilBoss::Taunt)("ResetState", &VigilBoss::ResetState);
    }

    void Awake() override;
    void Start() override {}
    void Update() override {}

    // Every pose off: the idle animation.
    void ResetState();
    void FlyUp();
    void FlyDown();
    void TouchDown();
    void Fall();
    void Die();
    void Taunt();

private:
    void Pose(const char* name);
};
