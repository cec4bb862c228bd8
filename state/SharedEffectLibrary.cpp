/*
 * Ties each shared effect template to its name in the archive; a name changed here no longer
 * matches data stored under the old one.
 */
#include "state/SharedEffectLibrary.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(SharedEffectLibrary);

void SharedEffectLibrary::Fields(Archive& a) {
    a("bloodSplats", bloodSplats)("checkPointEffect", checkPointEffect)("checkPointGoldfishEffect",
                                                                        checkPointGoldfishEffect);
    a("checkPointGoldfishBossEffect", checkPointGoldfishBossEffect)("bossWinEffect", bossWinEffect);
    a("confusedEffect", confusedEffect)("invincibleEffect", invincibleEffect);
    a("characterBubbleNarrative", characterBubbleNarrative);
}
