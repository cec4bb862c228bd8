#pragma once
#include <string>
#include <string_view>
#include <vector>

// Sorting layers by name, back to front, from content/sorting-layers.json:
//   {"sortingLayers": ["Background", "Default", "Foreground", "UI"]}
// "Default" is always there (first when the file does not list it). A name that is not listed
// sorts as "Default".
class SortingLayer {
public:
    // The layer's place from the back (0 is drawn first).
    static int GetLayerValueFromName(std::string_view name);
    static bool Exists(std::string_view name);
    static const std::vector<std::string>& layers();
    static void Reload();  // after the content folder changes
    // What is wrong with the file ("" when nothing is).
    static const std::string& error();
};
