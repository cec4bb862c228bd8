/*
 * Registers an empty marker component; no other code runs for it.
 */
#include "gameplay/VovivCharacterHeadUpEffect.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(VovivCharacterHeadUpEffect);
