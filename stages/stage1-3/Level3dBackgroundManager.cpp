/*
 * Switches scenery by phase: one pass over the full background list turns each object on or off,
 * depending on whether the list picked for the phase holds it.
 */
#include "stages/stage1-3/Level3dBackgroundManager.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"

REGISTER_COMPONENT(Level3dBackgroundManager);

void Level3dBackgroundManager::Fields(Archive& a) {
    a("backgrounds", backgrounds)("backgroundPhaseBridges", backgroundPhaseBridges)(
        "backgroundPhaseDownhill", backgroundPhaseDownhill)("backgroundPhaseBoss", backgroundPhaseBoss)(
        "backgroundPhasePostBoss", backgroundPhasePostBoss)("backgroundPhaseEnd", backgroundPhaseEnd);
}

const std::vector<Ref<GameObject>>& Level3dBackgroundManager::List(Phase phase) const {
    switch (phase) {
        case Phase::Bridges: return backgroundPhaseBridges;
        case Phase::Downhill: return backgroundPhaseDownhill;
        case Phase::Boss: return backgroundPhaseBoss;
        case Phase::PostBoss: return backgroundPhasePostBoss;
        case Phase::End: break;
    }
    // End leaves the switch to share this return with values outside the enum, so the reference is
    // bound on every path.
    return backgroundPhaseEnd;
}

void Level3dBackgroundManager::SetBackground(Phase phase) {
    const auto& on = List(phase);
    for (auto& b : backgrounds) {
        if (!b) continue;
        // An object listed for two phases stays on between them; one missing from backgrounds is
        // never touched here.
        b->SetActive(std::find(on.begin(), on.end(), b) != on.end());
    }
    Trace::Event("background").Int("phase", static_cast<int>(phase));
}
