#pragma once
// Platform-internal: the one way a file the game reads is taken in.
#include <cstddef>
#include <optional>
#include <string>

namespace FileRead {
// The most a file of each kind may hold.
constexpr size_t kContentBytes = 2u << 20;  // ten times our largest content file
constexpr size_t kSaveBytes = 4u << 20;     // saves, preferences, the config file
constexpr size_t kScriptBytes = 4u << 20;   // input and host timelines, host settings

// The whole of a regular file of at most `limit` bytes. Anything else (missing, a folder, a
// pipe, a device, too large) is nullopt with the reason in `error`, at once: a pipe with no
// writer or a device without end is never waited on or read.
std::optional<std::string> Regular(const std::string& path, size_t limit, std::string* error = nullptr);
// True when `path` names nothing at all (not even a broken link).
bool Missing(const std::string& path);
}  // namespace FileRead
