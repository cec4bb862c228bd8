#pragma once
#include "platform/core/Component.hpp"

// Clips the drawing and the pointer hits of everything below this object to its rectangle
// (the viewport of a scroll view).
class RectMask : public Component {
    VOVIV_COMPONENT(RectMask, Component)
};
