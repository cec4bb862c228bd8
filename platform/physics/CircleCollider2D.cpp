/*
 * Registers CircleCollider2D as a component; the class itself is header-only.
 */
#include "platform/physics/CircleCollider2D.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(CircleCollider2D);
