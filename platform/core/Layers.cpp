/*
 * Maps layer numbers 0 to 31 to names and back, from built-in names overlaid with those in a JSON
 * file. The lookups go through Names(), which reads the file on first use and again once Reload()
 * has marked the table stale. Problems with the file become text for error(), while lookups go on
 * with the names gathered so far.
 */
#include "platform/core/Layers.hpp"

#include <nlohmann/json.hpp>
#include <array>
#include <charconv>
#include <cstdlib>

#include "platform/core/Content.hpp"
#include "platform/core/FileRead.hpp"
#include "platform/core/JsonArchive.hpp"
#include "platform/core/JsonParse.hpp"
#include "platform/core/Log.hpp"

namespace {
bool stale = true;
std::string fileError;

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names;
    if (!stale) return names;
    // Cleared before the read, so a bad file is tried once, not on each lookup, until the next
    // Reload().
    stale = false;
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    fileError.clear();
    const std::string file = Content::PathOf("layers.json");
    std::string unread;
    auto text = Content::ReadText("layers.json", &unread);
    // A missing file is no error: the built-in names stand.
    if (!text && !FileRead::Missing(file)) fileError = file + ": cannot be read (" + unread + ")";
    if (text) {
        Json j;
        std::string why;
        if (!JsonParse::Parse(*text, j, &why)) {
            fileError = file + ": not JSON: " + why;
        } else if (j.is_object() && j.size() == 1 && j.contains("layers") && j["layers"].is_object()) {
            for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
                int idx = -1;
                const std::string& key = it.key();
                auto r = std::from_chars(key.data(), key.data() + key.size(), idx);
                // The whole key must be a number: "8" gives 8, while "8a" stops early, "" fails to
                // parse and "32" is out of range. Entries before the bad one stay applied.
                if (r.ec != std::errc() || r.ptr != key.data() + key.size() || idx < 0 || idx >= 32) {
                    fileError = file + ": layers: '" + key + "' is not a layer number from 0 to 31";
                    break;
                }
                if (!it->is_string()) {
                    fileError = file + ": layers." + key + ": expects a name";
                    break;
                }
                names[idx] = it->get<std::string>();
            }
        } else {
            fileError = file + ": expects {\"layers\": {\"8\": \"Name\", ...}}";
        }
        if (!fileError.empty()) Debug::LogError(fileError);
    }
    return names;
}
}  // namespace

void LayerMask::Reload() { stale = true; }

const std::string& LayerMask::error() {
    Names();
    return fileError;
}

int LayerMask::NameToLayer(std::string_view name) {
    auto& n = Names();
    // Unnamed layers are skipped, so an empty name gives -1; if two layers share a name, the lower
    // number wins.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. With the built-in names, Water and UI give 16 | 32 = 48.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}
