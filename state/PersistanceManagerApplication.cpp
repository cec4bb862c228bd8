/*
 * Stores a save as plain text. Saving and loading both build the path through PathOf, so a
 * subclass that overrides only Folder moves the file. An absent file and a bad one both load as
 * false, but only the bad one fills problem.
 */
#include "state/PersistanceManagerApplication.hpp"

#include "platform/core/Log.hpp"
#include "platform/store/Files.hpp"
#include "state/NrbfString.hpp"

std::string PersistanceManagerApplication::Folder() const { return Folders::persistentDataPath(); }

std::string PersistanceManagerApplication::PathOf(const std::string& fileName) const {
    return Folder() + "/" + fileName + "_txt";
}

bool PersistanceManagerApplication::SaveToFile(const std::string& inString, const std::string& fileName) {
    std::string error;
    if (Files::WriteAtomic(PathOf(fileName), inString + "\n", &error)) return true;
    Debug::LogError("save file not written: " + error);
    return false;
}

bool PersistanceManagerApplication::LoadFromFile(std::string& outString, const std::string& fileName,
                                                 std::string* problem) {
    std::string path = PathOf(fileName);
    if (Files::Missing(path)) return false;
    std::string why;
    auto text = Files::Read(path, Files::kSaveBytes, &why);
    if (!text) {
        if (problem) *problem = path + ": cannot be read (" + why + ")";
        return false;
    }
    if (!NrbfString::IsValidUtf8(*text)) {
        if (problem) *problem = path + ": not UTF-8 text";
        return false;
    }
    // Reached only after every check, so a failed load leaves outString alone. The line end added
    // on saving is still in the text.
    outString = std::move(*text);
    return true;
}
