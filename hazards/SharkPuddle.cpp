/*
 * Plays the splash of the side asked for; a side with no animation assigned does nothing.
 */
#include "hazards/SharkPuddle.hpp"

#include "hazards/AnimationOnce.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(SharkPuddle);

void SharkPuddle::Fields(Archive& a) { a("splashLeft", splashLeft)("splashRight", splashRight); }

void SharkPuddle::ShowSplashLeft() {
    if (splashLeft) splashLeft->Play();
}

void SharkPuddle::ShowSplashRight() {
    if (splashRight) splashRight->Play();
}
