#pragma once
#include "platform/core/Component.hpp"

// Marks the head-up effect object of the player template; it has no data and no behaviour.
class VovivCharacterHeadUpEffect : public Component {
    VOVIV_COMPONENT(VovivCharacterHeadUpEffect, Component)
};
