/*
 * Registers the RectMask component type, a marker with no data of its own.
 */
#include "platform/ui/RectMask.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(RectMask);
