#include "platform/core/Layers.hpp"

#include <nlohmann/json.hpp>
#include <array>
#include <cstdlib>

#include "platform/core/Content.hpp"
#include "platform/core/JsonArchive.hpp"
#include "platform/core/Log.hpp"

namespace {
bool stale = true;

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names;
    if (!stale) return names;
    stale = false;
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    if (auto text = Content::ReadText("layers.json")) {
        Json j = Json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains("layers") && j["layers"].is_object()) {
            for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
                int idx = std::atoi(it.key().c_str());
                if (idx >= 0 && idx < 32 && it->is_string()) names[idx] = it->get<std::string>();
            }
        } else {
            Debug::LogError(Content::PathOf("layers.json") + ": expects {\"layers\": {\"8\": \"Name\", ...}}");
        }
    }
    return names;
}
}  // namespace

void LayerMask::Reload() { stale = true; }

int LayerMask::NameToLayer(std::string_view name) {
    auto& n = Names();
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
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}
