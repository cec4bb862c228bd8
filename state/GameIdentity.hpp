#pragma once

// What the game tells the platform before anything runs: its name for the per-user folders
// and the window, and the layers the platformer kit works with.
namespace GameIdentity {
void Apply();
}  // namespace GameIdentity
