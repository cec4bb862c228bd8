#pragma once
#include <cstdint>

#include "platform/core/Math.hpp"

// The one seedable source of random numbers.
class Random {
public:
    static void InitState(uint64_t seed);
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    static float value();  // [0, 1]
    static Vector2 insideUnitCircle();
};
