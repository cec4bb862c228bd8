#pragma once
#include "platform/core/Math.hpp"

class GameObject;

// Connects the platform modules that were written apart (runs once at start-up; tests that
// replace a seam call it again to put the real ones back).
void WirePlatformModules();

// The tap pick in the world: of the colliders at a world point whose object answers
// "OnMouseDown", the one drawn frontmost; never one on the "Ignore Raycast" layer. Null when
// nothing there takes a press.
GameObject* PickClickable(Vector2 world);
