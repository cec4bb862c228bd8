/*
 * Registers PolygonCollider2D as a component; the class itself is header-only.
 */
#include "platform/physics/PolygonCollider2D.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(PolygonCollider2D);
