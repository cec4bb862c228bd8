#pragma once
#include <vector>

#include "platform/core/Singleton.hpp"
#include "platform/core/Template.hpp"

// The effect templates that several parts of the game spawn.
class SharedEffectLibrary : public PersistentSingleton<SharedEffectLibrary> {
    VOVIV_COMPONENT(SharedEffectLibrary, PersistentSingleton<SharedEffectLibrary>)
public:
    std::vector<Template> bloodSplats;
    Template checkPointEffect;
    Template checkPointGoldfishEffect;
    Template checkPointGoldfishBossEffect;
    Template bossWinEffect;
    Template confusedEffect;
    Template invincibleEffect;
    Template characterBubbleNarrative;  // its root carries the narrative bubble

    void Fields(Archive& a) override;
};
