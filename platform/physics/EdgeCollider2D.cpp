/*
 * Registers EdgeCollider2D as a component; the class itself is header-only.
 */
#include "platform/physics/EdgeCollider2D.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(EdgeCollider2D);
