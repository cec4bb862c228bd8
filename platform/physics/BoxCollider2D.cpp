/*
 * Registers BoxCollider2D as a component; the class itself is header-only.
 */
#include "platform/physics/BoxCollider2D.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(BoxCollider2D);
