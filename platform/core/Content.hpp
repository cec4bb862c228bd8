#pragma once
#include <optional>
#include <string>
#include <vector>

// The folder of authored data (scenes/, templates/, resources/, records/, terms/, audio/).
class Content {
public:
    static void SetRoot(std::string dir);
    static const std::string& Root();
    static std::string PathOf(const std::string& relative);
    // The file's bytes; nullopt when it is missing, not a regular file or too large, with the
    // reason in `error`.
    static std::optional<std::string> ReadText(const std::string& relative, std::string* error = nullptr);
    static bool Exists(const std::string& relative);
    // The scene list; its first scene is the start-up scene.
    static std::vector<std::string> SceneList(std::string* error = nullptr);
};
