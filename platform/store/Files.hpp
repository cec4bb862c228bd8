#pragma once
#include <optional>
#include <string>

#include "platform/core/FileRead.hpp"

// The two folders a run may write to, both settable from the command line.
class Folders {
public:
    static void SetPersistentData(std::string dir);  // save file, preferences
    static void SetApplicationData(std::string dir); // "config.txt"
    static const std::string& persistentDataPath();
    static const std::string& applicationDataPath();
    // The per-user defaults of this platform.
    static std::string DefaultPersistentData();
    static std::string DefaultApplicationData();
    static bool Ensure(const std::string& dir, std::string* error = nullptr);  // creates when missing
};

namespace Files {
// The most a save, preferences or config file may hold.
constexpr size_t kSaveBytes = FileRead::kSaveBytes;
// The most a timeline or settings file may hold.
constexpr size_t kScriptBytes = FileRead::kScriptBytes;
// The whole of a regular file of at most `limit` bytes, bytes as they are; nullopt (with the
// reason) for anything else, at once: a pipe or a device is never read.
std::optional<std::string> Read(const std::string& path, size_t limit, std::string* error = nullptr);
// True when nothing at all is at `path`.
bool Missing(const std::string& path);
bool Exists(const std::string& path);
// Replaces `path` by writing a temporary file beside it and renaming it over; the old file
// stays whole if anything fails. False (with the reason) on failure.
bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
bool Remove(const std::string& path);
std::string Join(const std::string& dir, const std::string& name);
// The folder of the running program (empty when it cannot be told).
std::string ExecutableDir();
}  // namespace Files
