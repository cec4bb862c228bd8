/*
 * Moves the binary save by replacing only the folder step of PathOf.
 */
#include "state/PersistanceManagerEditorBinary.hpp"

#include "platform/store/Files.hpp"

std::string PersistanceManagerEditorBinary::Folder() const { return Folders::applicationDataPath(); }
