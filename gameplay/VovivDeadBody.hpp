#pragma once
#include <vector>

#include "gameplay/VovivDeadBodyPart.hpp"
#include "platform/kit/IRespawnListener.hpp"
#include "platform/render/ParticleSystem.hpp"

// The dead body: one of several poses, each with its own particles.
class VovivDeadBody : public VovivDeadBodyPart, public IRespawnListener {
    VOVIV_COMPONENT(VovivDeadBody, VovivDeadBodyPart)
public:
    std::vector<Ref<GameObject>> chars;        // pose variants
    std::vector<Ref<ParticleSystem>> particles;  // entry i goes with pose i; the last is left alone

    void Fields(Archive& a) override {
        Super::Fields(a);
        a("chars", chars)("particles", particles);
    }

    void Awake() override;
    void SetActive(bool isActive) override;
    // Shows pose `charIndex`, or a random one for -1.
    void ShowDie(int charIndex);

    // The level manager hides the pieces at a restart, not the listener call.
    void onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) override {}
};
