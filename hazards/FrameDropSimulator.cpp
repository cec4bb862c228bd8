/*
 * Blocks the calling thread in a busy loop until Seconds have passed on the steady clock, which
 * system time changes do not affect.
 */
#include "hazards/FrameDropSimulator.hpp"

#include <chrono>

#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(FrameDropSimulator);

void FrameDropSimulator::Update() {
    if (!Input::GetKeyDown(InputKey)) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() <= Seconds) {
    }
}
