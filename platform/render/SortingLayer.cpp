/*
 * Loads the ordered layer names on first use and answers lookups from that one table. Each public
 * query goes through Loaded, which reads the file again when the content root has changed or
 * Reload has cleared the flag. A layer's value is its index in the list. Problems with the file
 * are logged and kept as text, while the table still ends up with a usable "Default" entry.
 */
#include "platform/render/SortingLayer.hpp"

#include <algorithm>
#include <unordered_set>
#include <nlohmann/json.hpp>

#include "platform/core/Content.hpp"
#include "platform/core/FileRead.hpp"
#include "platform/core/JsonParse.hpp"
#include "platform/core/Log.hpp"

namespace {
struct Table {
    std::string root;
    bool loaded = false;
    std::vector<std::string> names;
    int defaultValue = 0;
    std::string error;
};
Table& T() {
    static Table t;
    return t;
}

const Table& Loaded() {
    Table& t = T();
    if (t.loaded && t.root == Content::Root()) return t;
    // Starting from an empty table drops the names and error of the previous load.
    t = Table{};
    t.loaded = true;
    t.root = Content::Root();
    const std::string file = Content::PathOf("sorting-layers.json");
    std::string unread;
    auto text = Content::ReadText("sorting-layers.json", &unread);
    // A file that does not exist is no error; the table then holds just "Default".
    if (!text && !FileRead::Missing(file)) {
        t.error = file + ": cannot be read (" + unread + ")";
        Debug::LogError(t.error);
    }
    if (text) {
        nlohmann::json j;
        std::string why;
        if (!JsonParse::Parse(*text, j, &why)) {
            t.error = file + ": not JSON: " + why;
        } else if (j.is_object() && j.size() == 1 && j.contains("sortingLayers") && j["sortingLayers"].is_array()) {
            std::unordered_set<std::string> seen;
            for (auto& n : j["sortingLayers"]) {
                if (!n.is_string() || n.get<std::string>().empty()) {
                    // Names read before the bad entry stay in the table.
                    t.error = file + ": sortingLayers: expects names";
                    break;
                }
                // A repeated name keeps its first place, so each name has one value.
                if (seen.insert(n.get<std::string>()).second) t.names.push_back(n.get<std::string>());
            }
        } else {
            t.error = file + ": expects {\"sortingLayers\": [\"Name\", ...]}";
        }
        if (!t.error.empty()) Debug::LogError(t.error);
    }
    auto it = std::find(t.names.begin(), t.names.end(), "Default");
    // ["Background", "Foreground"] becomes Default 0, Background 1, Foreground 2; a listed
    // "Default" stays where it is.
    if (it == t.names.end()) t.names.insert(t.names.begin(), "Default"), it = t.names.begin();
    t.defaultValue = static_cast<int>(it - t.names.begin());
    return t;
}
}  // namespace

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    const Table& t = Loaded();
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return static_cast<int>(i);
    return t.defaultValue;
}

bool SortingLayer::Exists(std::string_view name) {
    const Table& t = Loaded();
    return std::find(t.names.begin(), t.names.end(), name) != t.names.end();
}

const std::vector<std::string>& SortingLayer::layers() { return Loaded().names; }

// The file is read at the next query, not here.
void SortingLayer::Reload() { T().loaded = false; }

const std::string& SortingLayer::error() { return Loaded().error; }
