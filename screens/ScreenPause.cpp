#include "screens/ScreenPause.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(ScreenPause);
