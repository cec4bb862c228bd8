#pragma once
#include <string>

#include "platform/render/DisplaySettings.hpp"

// The game's window: shows the render device's frames and feeds the keyboard, game
// controllers, the mouse and touches into platform/input.
//   keyboard: the keys as they are; game controller: left stick and d-pad to the axes
//   "Horizontal"/"Vertical", south button as J (jump), start to "Start", east to "Cancel".
class Window {
public:
    // False with a one-line reason when there is no display or no window can be made.
    static bool Open(const DisplaySettings& settings, std::string* error);
    static bool isOpen();
    // Takes the pending events into input; false once the window was closed.
    static bool PumpEvents();
    // Shows the render device's surface; applies changed display settings first.
    static void Present();
    static void Close();
};
