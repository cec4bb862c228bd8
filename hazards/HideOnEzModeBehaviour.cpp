/*
 * Start sets the active state once, from the mode of the current run.
 */
#include "hazards/HideOnEzModeBehaviour.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(HideOnEzModeBehaviour);

void HideOnEzModeBehaviour::Start() { gameObject()->SetActive(!Globals::isGoldfishModeRun()); }
