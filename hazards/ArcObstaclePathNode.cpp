/*
 * Registers the arc settings that ArcObstaclePath reads from its nodes.
 */
#include "hazards/ArcObstaclePathNode.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(ArcObstaclePathNode);
