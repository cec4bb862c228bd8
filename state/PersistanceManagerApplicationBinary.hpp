/*
 * Declares the storage back end that keeps a save as an NRBF string under the plain file name.
 */
#pragma once
#include "state/IPersistance.hpp"

// The binary save file in the persistent-data folder.
class PersistanceManagerApplicationBinary : public IPersistance {
public:
    bool SaveToFile(const std::string& inString, const std::string& fileName) override;
    bool LoadFromFile(std::string& outString, const std::string& fileName, std::string* problem = nullptr) override;
    std::string PathOf(const std::string& fileName) const override;

protected:
    // The one step a subclass replaces to move the file.
    virtual std::string Folder() const;
};
