/*
 * Registers the base condition, which by itself is never satisfied.
 */
#include "hazards/BaseEffectObjectEvent.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(BaseEffectObjectEvent);
