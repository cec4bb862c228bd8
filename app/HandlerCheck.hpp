#pragma once
#include <string>

// Every scene of the scene list builds off-stage (one that breaks would otherwise stop play
// only when it is reached), and every message handler name a scene binds to a receiver that
// must exist (menu entries, menu changes, sensors, the persistent calls of buttons, pointer
// triggers and sliders) names a handler of a component that gets it: for a call, a component
// on its target; for a message sent upwards, one on the sender's object or an ancestor. False
// with the first scene that does not build and why, or the first name nobody handles, its
// scene file and object path.
bool CheckSceneHandlers(std::string& error);
