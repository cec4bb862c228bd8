/*
 * Registers the component, whose behaviour sits inline in its class.
 */
#include "hazards/ShakingCameraObstacle.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(ShakingCameraObstacle);
