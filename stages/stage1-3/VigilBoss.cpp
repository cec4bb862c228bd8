/*
 * Switches the boss's animator between poses by clearing the booleans in kPoses and then setting
 * one, so two poses are not left on together.
 */
#include "stages/stage1-3/VigilBoss.hpp"

#include "platform/audio/SoundManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/ParticleSystem.hpp"

REGISTER_COMPONENT(VigilBoss);

void VigilBoss::Fields(Archive& a) { a("dustDie", dustDie); }

void VigilBoss::Awake() { animator = GetComponent<Animator>(); }

void VigilBoss::ResetState() {
    if (!animator) return;
    // A pose missing from kPoses would stay on when the next one starts, so a new pose must be
    // added there too.
    for (const char* pose : kPoses) animator->SetBool(pose, false);
}

void VigilBoss::Pose(const char* name) {
    ResetState();
    if (animator) animator->SetBool(name, true);
}

void VigilBoss::FlyUp() { Pose("isFlyUp"); }
void VigilBoss::FlyDown() { Pose("isFlyDown"); }
void VigilBoss::TouchDown() { Pose("isTouchDown"); }
void VigilBoss::Fall() { Pose("isFall"); }

void VigilBoss::Die() {
    ResetState();
    if (dustDie) dustDie->Emit(kDustParticles);
    if (animator) animator->SetBool("isDie", true);
}

void VigilBoss::Taunt() {
    ResetState();
    // The voice plays even when there is no animator.
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(kTauntSound);
    if (animator) animator->SetBool("isTaunt", true);
}
