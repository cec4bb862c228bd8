/*
 * Registers the segment component, which Snake links, places and hides.
 */
#include "hazards/SnakeBody.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(SnakeBody);
