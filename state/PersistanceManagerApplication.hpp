#pragma once
#include "state/IPersistance.hpp"

// The text save file "<fileName>_txt" in the persistent-data folder: the text and one line end.
class PersistanceManagerApplication : public IPersistance {
public:
    bool SaveToFile(const std::string& inString, const std::string& fileName) override;
    bool LoadFromFile(std::string& outString, const std::string& fileName, std::string* problem = nullptr) override;
    std::string PathOf(const std::string& fileName) const override;

protected:
    virtual std::string Folder() const;
};
