#pragma once
#include "state/PersistanceManagerApplicationBinary.hpp"

// The binary format in the application-data folder (editor use; the game never picks it).
class PersistanceManagerEditorBinary : public PersistanceManagerApplicationBinary {
protected:
    std::string Folder() const override;
};
