/*
 * Registers the head piece, whose showing and hiding come from VovivDeadBodyPart.
 */
#include "gameplay/VovivDeadHead.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(VovivDeadHead);
