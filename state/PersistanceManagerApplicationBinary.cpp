/*
 * Stores a save as one NRBF string: Wrap builds the bytes on saving, and Unwrap checks them and
 * takes the text out on loading. The path comes from PathOf, and so from the virtual Folder, in
 * both directions.
 */
#include "state/PersistanceManagerApplicationBinary.hpp"

#include "platform/core/Log.hpp"
#include "platform/store/Files.hpp"
#include "state/NrbfString.hpp"

std::string PersistanceManagerApplicationBinary::Folder() const { return Folders::persistentDataPath(); }

std::string PersistanceManagerApplicationBinary::PathOf(const std::string& fileName) const {
    return Folder() + "/" + fileName;
}

bool PersistanceManagerApplicationBinary::SaveToFile(const std::string& inString, const std::string& fileName) {
    std::string error;
    if (Files::WriteAtomic(PathOf(fileName), NrbfString::Wrap(inString), &error)) return true;
    Debug::LogError("save file not written: " + error);
    return false;
}

bool PersistanceManagerApplicationBinary::LoadFromFile(std::string& outString, const std::string& fileName,
                                                       std::string* problem) {
    std::string path = PathOf(fileName);
    // problem stays untouched here, which is how QAVDataManager tells a missing file from a
    // damaged one.
    if (Files::Missing(path)) return false;
    std::string why;
    auto bytes = Files::Read(path, Files::kSaveBytes, &why);
    if (!bytes) {
        if (problem) *problem = path + ": cannot be read (" + why + ")";
        return false;
    }
    // why is free again after a good read, so it now carries the reason from Unwrap.
    if (!NrbfString::Unwrap(*bytes, outString, &why)) {
        if (problem) *problem = path + ": " + why;
        return false;
    }
    return true;
}
