/*
 * Registers the component, which carries data and has no behaviour.
 */
#include "hazards/MovingObstacleSFXExtension.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(MovingObstacleSFXExtension);
