#pragma once
#include "gameplay/VovivDeadBodyPart.hpp"
#include "platform/kit/IRespawnListener.hpp"

// The severed head.
class VovivDeadHead : public VovivDeadBodyPart, public IRespawnListener {
    VOVIV_COMPONENT(VovivDeadHead, VovivDeadBodyPart)
public:
    void SetActive(bool isActive) override { Super::SetActive(isActive); }

    // The level manager hides the pieces at a restart, not the listener call.
    void onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) override {}
};
