#pragma once
#include <vector>

#include "platform/core/Math.hpp"

// Pointers of the current frame: the mouse and each touch. Positions are screen pixels with
// the origin at the bottom left, as Camera::ScreenToWorldPoint takes them. Sources (the window,
// tests) set the raw state; the engine turns it into this frame's phases at frame start.
enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerState {
    int id = 0;            // kMouseId for the mouse, else the touch's finger id (0, 1, ...)
    Vector2 position;      // pixels, origin bottom left
    Vector2 delta;         // moved since the last frame
    bool pressed = false;  // down this frame (a mouse that only hovers is listed, not pressed)
    PointerPhase phase = PointerPhase::Stationary;
};

class Pointer {
public:
    static constexpr int kMouseId = -1;

    // Every pointer of this frame: touches in the order they went down, the mouse last. A
    // pointer that ended stays listed for that one frame with phase Ended (or Canceled).
    static const std::vector<PointerState>& all();
    static const PointerState* Find(int id);
    // Touches only (the mouse excluded), like a phone's touch list.
    static int touchCount();
    static const PointerState& GetTouch(int index);

    static Vector2 mousePosition();
    static bool GetMouseButton();      // left button held
    static bool GetMouseButtonDown();  // went down this frame
    static bool GetMouseButtonUp();    // went up this frame

    // Source side.
    static void SetMouse(Vector2 position, bool leftDown);
    static void SetMousePresent(bool present);  // false: the mouse left the window
    static void SetTouch(int id, Vector2 position, bool down);  // down=false ends it
    static void CancelTouches();
    static void BeginFrame();  // the engine calls this first in every frame
    static void Reset();
};
