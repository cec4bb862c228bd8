/*
 * Registers the component, whose hooks have empty bodies in the header.
 */
#include "stages/stage1-3/SecretDoorEffects.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(SecretDoorEffects);
