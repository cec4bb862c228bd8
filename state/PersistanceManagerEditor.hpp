#pragma once
#include "state/PersistanceManagerApplication.hpp"

// The text format in the application-data folder (editor use; the game never picks it).
class PersistanceManagerEditor : public PersistanceManagerApplication {
protected:
    std::string Folder() const override;
};
