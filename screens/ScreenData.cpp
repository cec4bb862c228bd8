#include "screens/ScreenData.hpp"

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(ScreenData);
