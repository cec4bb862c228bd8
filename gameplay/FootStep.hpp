#pragma once
#include <string>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Template.hpp"

// The sound and footprints of one surface. A level, a character or a footstep zone holds one.
struct FootStep {
    // Sound names of the sound-effect manager; the first is the step sound, none means silent.
    std::vector<std::string> sfx1;
    // Footprint templates, each carrying a FootStepEffect kind; one is picked per step.
    std::vector<Template> trailTemplate;
    // The surface's name in the trace; the step sound's name when left empty.
    std::string surface;

    void Fields(Archive& a) { a("sfx1", sfx1)("trailTemplate", trailTemplate)("surface", surface); }

    bool isEmpty() const { return sfx1.empty() && trailTemplate.empty(); }
    // The surface name written to the trace: `surface`, else the step sound, else "none".
    std::string SurfaceName() const;
    // Writes the trace line of one step taken on this set with foot 0 or 1.
    void TraceStep(int footIndex) const;
};
