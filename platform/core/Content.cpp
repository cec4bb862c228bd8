/*
 * Resolves paths under one process-wide root folder and reads the authored files there, the scene
 * list among them. Failures come back as empty results with a reason in the optional error string.
 * SceneList goes through ReadText, then the JSON parse, then checks of the shape, and stops at the
 * first problem.
 */
#include "platform/core/Content.hpp"

#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/FileRead.hpp"
#include "platform/core/JsonArchive.hpp"
#include "platform/core/JsonParse.hpp"

namespace {
std::string& RootDir() {
    static std::string root = "content";
    return root;
}
}  // namespace

void Content::SetRoot(std::string dir) { RootDir() = std::move(dir); }
const std::string& Content::Root() { return RootDir(); }

std::string Content::PathOf(const std::string& relative) {
    return (std::filesystem::path(RootDir()) / relative).string();
}

std::optional<std::string> Content::ReadText(const std::string& relative, std::string* error) {
    return FileRead::Regular(PathOf(relative), FileRead::kContentBytes, error);
}

bool Content::Exists(const std::string& relative) {
    std::error_code ec;
    // The error_code overload returns false on a file system error instead of throwing.
    return std::filesystem::is_regular_file(PathOf(relative), ec);
}

std::vector<std::string> Content::SceneList(std::string* error) {
    std::vector<std::string> out;
    std::string why;
    auto text = ReadText("scene-list.json", &why);
    if (!text) {
        if (error) *error = PathOf("scene-list.json") + ": cannot be read (" + why + ")";
        return out;
    }
    Json j;
    if (!JsonParse::Parse(*text, j, &why)) {
        if (error) *error = PathOf("scene-list.json") + ": not JSON: " + why;
        return out;
    }
    // The size test refuses any extra key beside scenes.
    if (!j.is_object() || j.size() != 1 || !j.contains("scenes") || !j["scenes"].is_array()) {
        if (error) *error = PathOf("scene-list.json") + ": expects {\"scenes\": [names]}";
        return out;
    }
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const Json& s = j["scenes"][i];
        if (!s.is_string() || s.get<std::string>().empty()) {
            if (error) *error = PathOf("scene-list.json") + ": scenes[" + std::to_string(i) + "]: expects a scene name";
            // One bad entry voids the whole list: names already gathered are dropped.
            return {};
        }
        out.push_back(s.get<std::string>());
    }
    // An empty array gets through the loop, so it's reported here.
    if (out.empty() && error) *error = PathOf("scene-list.json") + ": the scene list is empty";
    return out;
}
