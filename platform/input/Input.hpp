#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class KeyCode {
    None,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    Space, Return, Escape, LeftShift,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Tab,
    Count
};

// Key name as scripts and logs write it ("Left", "Space", "J", "7"); KeyCode::None if unknown.
KeyCode KeyFromName(std::string_view name);
std::string KeyName(KeyCode key);

// Keyboard and gamepad state of the current frame. Sources (the window, a script) set the
// raw state; the engine turns it into this frame's edges at the start of the frame.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();
    static bool anyKeyDown();
    // "Horizontal": Left/Right arrows and A/D; "Vertical": Up/Down arrows and W/S; -1, 0 or 1
    // from keys at once, else the stick's value.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static std::vector<std::string> GetJoystickNames();

    // Source side.
    static void SetKey(KeyCode key, bool down);
    static void TapKey(KeyCode key);  // down for exactly one frame
    static void SetStickAxis(std::string_view name, float value);
    static void SetJoystickNames(std::vector<std::string> names);
    static void BeginFrame();  // the engine calls this first in every frame
    static void Reset();
};

// A device behind the virtual input (a gamepad, a touch pad). Callers find the features a
// device offers by casting it to the interface they know (rumble, for instance).
class InputDevice {
public:
    virtual ~InputDevice() = default;
};

// The virtual input: buttons "OK", "Run", "Action", "Start", "Cancel" (Return and Escape feed
// "OK" and "Cancel" too) and the axes "Horizontal" and "Vertical", fed by touch and scripts.
class VirtualInput {
public:
    static bool IsButton(std::string_view name);  // one of the five names
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    // The device now feeding the virtual input; none when no source registered one.
    static InputDevice* currentDevice();

    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);
    static void TapButton(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static void SetCurrentDevice(InputDevice* device);  // not owned; cleared by Reset
    static void BeginFrame();
    static void Reset();
};
