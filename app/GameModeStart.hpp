#pragma once
#include <string>

// The modes of the --mode flag.
bool IsGameMode(const std::string& mode);

// Starts play in `mode` at the level scene `scene`, the way the save selection and the world
// map do: the game type and story flavour, then Globals.InitGame with the scene's stage and its
// level index minus one. A scene of no stage (the intro level) gives stage 0 and level -1.
void StartGameMode(const std::string& mode, const std::string& scene);

// Plays the run in save slot `slot`, as the save selection does: an empty slot gets a new game
// (written to the save file), then the slot is selected, so what play saves lands in it.
void StartInSaveSlot(int slot);
