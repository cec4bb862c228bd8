/*
 * Works out a printable surface name and writes it, with the foot, to the trace for each step.
 */
#include "gameplay/FootStep.hpp"

#include "platform/core/Trace.hpp"

std::string FootStep::SurfaceName() const {
    if (!surface.empty()) return surface;
    if (!sfx1.empty() && !sfx1.front().empty()) return sfx1.front();
    return "none";
}

void FootStep::TraceStep(int footIndex) const {
    Trace::Event("footstep").Int("foot", footIndex).Str("surface", SurfaceName());
}
