#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// The 32 object layers by name, from content/layers.json.
class LayerMask {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    static void Reload();  // after the content folder changes
    // What is wrong with content/layers.json ("" when nothing is).
    static const std::string& error();
};
