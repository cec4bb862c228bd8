#pragma once
#include <string>

#include "platform/core/Routine.hpp"

// The loading scenes' side of the hand-over (gameplay/SceneRequest.hpp is the leaving side):
// they load the wanted scene.
namespace SceneFlow {
// The wanted scene, or "SceneMainMenu" when it is empty or not in the build (logged).
std::string ResolveNext(const std::string& name);
}  // namespace SceneFlow

// Loads `name` (resolved as above) in the background and lets it take over once it is nearly
// loaded. With `pollAfterActivation` the routine keeps polling a frame at a time until done.
Routine LoadInBackground(std::string name, bool pollAfterActivation = false);
