#pragma once
// The game's saves and preferences in a fresh folder, its state and its records cleared: the
// set-up every in-process test of the game starts from.
#include <string>

#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"

// The game's saves and preferences in `dir`, its state and its records cleared.
inline void FreshGameData(const std::string& dir) {
    Folders::SetPersistentData(dir);
    Folders::SetApplicationData(dir);
    PlayerPrefs::Reload();
    Globals::ResetForTests();
    RecordLibrary::Clear();
}
