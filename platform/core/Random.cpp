/*
 * Draws all its numbers from one generator with a fixed starting seed, so a run repeats the same
 * sequence for the same calls until InitState() changes it.
 */
#include "platform/core/Random.hpp"

#include <random>

namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(12345);
    return gen;
}
// Uniform in [0, 1], both ends reachable.
float Unit() {
    // A float holds whole numbers up to 2^24 exactly, so the division reaches exactly 0 and
    // exactly 1.
    constexpr uint64_t kSteps = (1u << 24);
    return static_cast<float>(Gen()() % (kSteps + 1)) / static_cast<float>(kSteps);
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits because hi - lo can overflow an int, as from -2000000000 to 2000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(Gen()() % span));
}

float Random::value() { return Unit(); }

Vector2 Random::insideUnitCircle() {
    // Points in the corners of the square are thrown away and redrawn, which keeps the rest evenly
    // spread over the disc.
    for (;;) {
        Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.sqrMagnitude() <= 1.f) return p;
    }
}
