/*
 * Registers the click target, whose press handling is inline in the header.
 */
#include "screens/UI_AchieveMouse.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(UI_AchieveMouse);
