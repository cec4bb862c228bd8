#pragma once
#include <string>

// Where the save text goes: a file back end.
class IPersistance {
public:
    virtual ~IPersistance() = default;
    // False (logged) when the file could not be written; the old file is then still whole.
    virtual bool SaveToFile(const std::string& inString, const std::string& fileName) = 0;
    // False when there is no file (`outString` untouched, `problem` empty) or when the file
    // cannot be read as this back end's format (`problem` says why).
    virtual bool LoadFromFile(std::string& outString, const std::string& fileName, std::string* problem = nullptr) = 0;
    virtual void Destroy() {}
    // The file this back end uses for `fileName`.
    virtual std::string PathOf(const std::string& fileName) const = 0;
};
