#pragma once
// Bounds lives with the core maths; physics and renderers share it.
#include "platform/core/Math.hpp"
