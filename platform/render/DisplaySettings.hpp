#pragma once
#include <functional>

// What the screen should be: size, full screen, vertical sync. The display settings of the
// game provide it through SetSource; until then it is 1280x720 in a window with vsync.
struct DisplaySettings {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool vSync = true;

    static DisplaySettings Current();
    static void SetSource(std::function<DisplaySettings()> source);  // nullptr: the defaults
};
