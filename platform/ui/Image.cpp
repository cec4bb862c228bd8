/*
 * Registers the Image component type; its drawing and fields are inline in its class.
 */
#include "platform/ui/Image.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(Image);
