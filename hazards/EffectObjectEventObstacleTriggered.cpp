/*
 * Registers the condition that follows an obstacle; its logic is inline.
 */
#include "hazards/EffectObjectEventObstacleTriggered.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(EffectObjectEventObstacleTriggered);
