/*
 * Moves the text save by replacing only the folder step of PathOf.
 */
#include "state/PersistanceManagerEditor.hpp"

#include "platform/store/Files.hpp"

std::string PersistanceManagerEditor::Folder() const { return Folders::applicationDataPath(); }
