#pragma once
#include <string>

#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"

// The hand-over between scenes: the leaving scene writes the wanted scene and the colour,
// covers its screen and loads a loading scene; the loading scene loads the wanted one.
namespace SceneFlow {
// "#RRGGBB" of a colour, for the trace.
std::string ColorHex(Color c);
// The wanted scene, or "SceneMainMenu" when it is empty or not in the build (logged).
std::string ResolveNext(const std::string& name);
// Writes the name and loads the loading scene (traced as a scene request).
void LoadLoadingScene(const std::string& next, const std::string& loading, Color color);
}  // namespace SceneFlow

// Loads `name` (resolved as above) in the background and lets it take over once it is nearly
// loaded. With `pollAfterActivation` the routine keeps polling a frame at a time until done.
Routine LoadInBackground(std::string name, bool pollAfterActivation = false);
