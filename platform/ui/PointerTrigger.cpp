/*
 * Registers the PointerTrigger component type; its handlers are inline in its class.
 */
#include "platform/ui/PointerTrigger.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(PointerTrigger);
