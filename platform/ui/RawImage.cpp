/*
 * Registers the RawImage component type; its drawing and fields are inline in its class.
 */
#include "platform/ui/RawImage.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(RawImage);
