/*
 * Registers the path component; its fields are archived in the header.
 */
#include "stages/stage5/ZazovoveObstaclePath.hpp"

#include "platform/core/Registry.hpp"
#include "stages/stage5/BossZazovoveBorder.hpp"

REGISTER_COMPONENT(ZazovoveObstaclePath);
