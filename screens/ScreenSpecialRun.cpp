#include "screens/ScreenSpecialRun.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(ScreenSpecialRun);
