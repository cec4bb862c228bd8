/*
 * Holds the keyboard, stick and virtual button state and turns it into steady per-frame answers.
 * Sources write to `raw` and `tap` at any time; BeginFrame folds them into `cur` after moving the
 * old `cur` to `prev`, and the button queries read just those two. Axis values skip this step and
 * are visible as soon as they are set. A hook in the engine's input phase begins the keys, then
 * the virtual buttons, then the pointer, and the first two must stay in that order because the
 * buttons read this frame's keys.
 */
#include "platform/input/Input.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/input/Pointer.hpp"

namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct KeyState {
    std::array<bool, kKeys> raw{};      // as the sources say now
    std::array<bool, kKeys> tap{};      // pressed for one frame
    std::array<bool, kKeys> cur{};
    std::array<bool, kKeys> prev{};
    float stickH = 0, stickV = 0;
    std::vector<std::string> joysticks;
};
// Created on first use, so a source may call in during static initialisation, whatever the order
// of the files.
KeyState& K() {
    static KeyState k;
    return k;
}

// Indexed by KeyCode, so the names must stand in the order of the enum. A key added there without
// a name here leaves a null pointer at the end, which the name lookups would then read.
const char* const kNames[kKeys] = {
    "None", "Left", "Right", "Up", "Down", "Space", "Return", "Escape", "LeftShift",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Tab"};

int Idx(KeyCode k) { return static_cast<int>(k); }

// Opposite keys cancel out: Left and D held together give 0, which the caller treats like no key
// at all and answers with the stick.
float KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    auto& s = K().cur;
    float v = 0;
    if (s[Idx(pos1)] || s[Idx(pos2)]) v += 1;
    if (s[Idx(neg1)] || s[Idx(neg2)]) v -= 1;
    return v;
}

// The position in this list is the button's index in every array of VirtualState; kButtonCount has
// to match its length.
constexpr const char* kButtons[] = {"OK", "Run", "Action", "Start", "Cancel"};
constexpr int kButtonCount = 5;

int ButtonIdx(std::string_view name) {
    for (int i = 0; i < kButtonCount; ++i)
        if (name == kButtons[i]) return i;
    return -1;
}

// The keys that feed a virtual button too.
constexpr std::pair<KeyCode, const char*> kKeyButtons[] = {{KeyCode::Return, "OK"}, {KeyCode::Escape, "Cancel"}};

struct VirtualState {
    std::array<bool, kButtonCount> raw{}, tap{}, cur{}, prev{};
    float h = 0, v = 0;
    InputDevice* device = nullptr;
};
VirtualState& V() {
    static VirtualState v;
    return v;
}

// clamp would let NaN through, so non-finite values are caught first; infinity becomes 0 as well,
// not 1.
float Clean(float v) { return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f; }
// This frame's input is an engine step, after the sources (window, script) fed it.
[[maybe_unused]] const bool refreshed = [] {
    Engine::Get().AddHook(EnginePhase::Input, [] {
        Input::BeginFrame();
        VirtualInput::BeginFrame();
        Pointer::BeginFrame();
    });
    // The value has no use; initialising the constant is what registers the hook.
    return true;
}();
}  // namespace

KeyCode KeyFromName(std::string_view name) {
    for (int i = 1; i < kKeys; ++i)
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::string KeyName(KeyCode key) {
    int i = Idx(key);
    return i >= 0 && i < kKeys ? kNames[i] : "None";
}

// The key indexes the array unchecked, so it must be below KeyCode::Count. None always reads as
// up, since SetKey and TapKey refuse it.
bool Input::GetKey(KeyCode key) { return K().cur[Idx(key)]; }
bool Input::GetKeyDown(KeyCode key) { return K().cur[Idx(key)] && !K().prev[Idx(key)]; }
bool Input::GetKeyUp(KeyCode key) { return !K().cur[Idx(key)] && K().prev[Idx(key)]; }

bool Input::anyKey() {
    for (int i = 1; i < kKeys; ++i)
        if (K().cur[i]) return true;
    return false;
}

bool Input::anyKeyDown() {
    for (int i = 1; i < kKeys; ++i)
        if (K().cur[i] && !K().prev[i]) return true;
    return false;
}

float Input::GetAxisRaw(std::string_view name) {
    if (name == "Horizontal") {
        float k = KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
        return k != 0 ? k : K().stickH;
    }
    if (name == "Vertical") {
        float k = KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
        return k != 0 ? k : K().stickV;
    }
    return 0;
}

float Input::GetAxis(std::string_view name) { return GetAxisRaw(name); }

std::vector<std::string> Input::GetJoystickNames() { return K().joysticks; }

void Input::SetKey(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    // A key that goes down and up again before the next frame is still a press in it.
    if (down && !K().raw[Idx(key)]) K().tap[Idx(key)] = true;
    // With a down and an up between two frames, `raw` ends false but `tap` stays true: the next
    // frame reports the press and the one after it the release.
    K().raw[Idx(key)] = down;
}

void Input::TapKey(KeyCode key) {
    if (key == KeyCode::None) return;
    // On a key that is already held this changes nothing, as `cur` stays true and no new edge
    // appears.
    K().tap[Idx(key)] = true;
}

void Input::SetStickAxis(std::string_view name, float value) {
    if (name == "Horizontal") K().stickH = Clean(value);
    if (name == "Vertical") K().stickV = Clean(value);
}

void Input::SetJoystickNames(std::vector<std::string> names) { K().joysticks = std::move(names); }

// Must run once per frame: a second run would copy `cur` into `prev` again and wipe out the edges
// before they are read.
void Input::BeginFrame() {
    KeyState& k = K();
    k.prev = k.cur;
    for (int i = 0; i < kKeys; ++i) {
        // A tap is down for this frame even if the key was already released.
        k.cur[i] = k.raw[i] || k.tap[i];
        k.tap[i] = false;
    }
}

// Clears `prev` together with `cur`, so a held key vanishes without a GetKeyUp. Stick values and
// joystick names go too.
void Input::Reset() { K() = KeyState{}; }

bool VirtualInput::IsButton(std::string_view name) { return ButtonIdx(name) >= 0; }
bool VirtualInput::GetButton(std::string_view name) {
    int i = ButtonIdx(name);
    return i >= 0 && V().cur[i];
}
bool VirtualInput::GetButtonDown(std::string_view name) {
    int i = ButtonIdx(name);
    return i >= 0 && V().cur[i] && !V().prev[i];
}
bool VirtualInput::GetButtonUp(std::string_view name) {
    int i = ButtonIdx(name);
    return i >= 0 && !V().cur[i] && V().prev[i];
}
float VirtualInput::GetAxis(std::string_view name) {
    if (name == "Horizontal") return V().h;
    if (name == "Vertical") return V().v;
    return 0;
}
void VirtualInput::SetButtonDown(std::string_view name) {
    int i = ButtonIdx(name);
    if (i < 0) return;
    if (!V().raw[i]) V().tap[i] = true;  // seen even if it is up again before the frame
    V().raw[i] = true;
}
void VirtualInput::SetButtonUp(std::string_view name) {
    int i = ButtonIdx(name);
    if (i >= 0) V().raw[i] = false;
}
void VirtualInput::TapButton(std::string_view name) {
    int i = ButtonIdx(name);
    if (i >= 0) V().tap[i] = true;
}
void VirtualInput::SetAxis(std::string_view name, float value) {
    if (name == "Horizontal") V().h = Clean(value);
    if (name == "Vertical") V().v = Clean(value);
}
// The keys are merged into `cur`, not `raw`, so each source keeps its own hold. If touch and
// Return both hold "OK", lifting the touch gives no up edge until Return is released too.
void VirtualInput::BeginFrame() {
    VirtualState& v = V();
    v.prev = v.cur;
    for (int i = 0; i < kButtonCount; ++i) {
        v.cur[i] = v.raw[i] || v.tap[i];
        v.tap[i] = false;
    }
    // On a keyboard, Return is "OK" and Escape is "Cancel" as well (this frame's keys are
    // already read: the input step begins the keys first).
    for (auto [key, button] : kKeyButtons) v.cur[ButtonIdx(button)] = v.cur[ButtonIdx(button)] || K().cur[Idx(key)];
}
// Drops the registered device along with the button and axis state.
void VirtualInput::Reset() { V() = VirtualState{}; }
InputDevice* VirtualInput::currentDevice() { return V().device; }
void VirtualInput::SetCurrentDevice(InputDevice* device) { V().device = device; }
