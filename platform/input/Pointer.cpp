/*
 * Turns the raw mouse and touch state set by sources into one list of pointers with phases for
 * each frame. The setters write raw state alone; BeginFrame compares it with the previous list
 * through Step, then replaces that list, which Find and the touch queries read. A press stays
 * latched until BeginFrame has seen it, so one shorter than a frame is not lost. All of it lives
 * in one static object without a lock, so setters, BeginFrame and queries must not run at the same
 * time.
 */
#include "platform/input/Pointer.hpp"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {
struct Raw {
    Vector2 position;
    bool down = false;
    bool sawDown = false;  // went down since the last frame, maybe up again already
    bool cancel = false;
    uint64_t since = 0;    // order the touch went down
};

struct PointerData {
    std::map<int, Raw> touches;
    Raw mouse;
    bool mousePresent = false;
    uint64_t seq = 0;
    std::vector<PointerState> now;
    bool mouseWasDown = false, mouseDown = false;
};
PointerData& P() {
    static PointerData p;
    return p;
}

const PointerState* FindIn(const std::vector<PointerState>& list, int id) {
    for (auto& s : list)
        if (s.id == id) return &s;
    return nullptr;
}

// Next state of one pointer from its previous state (if any) and its raw state.
bool Step(const PointerState* prev, int id, Raw& raw, bool hoverListed, PointerState& out) {
    // A pointer listed as Ended or Canceled, or a mouse that just hovered, is not live, so the
    // same id can begin a new press in the very next frame.
    bool live = prev && prev->phase != PointerPhase::Ended && prev->phase != PointerPhase::Canceled && prev->pressed;
    out = {};
    out.id = id;
    out.position = raw.position;
    out.delta = prev ? raw.position - prev->position : Vector2{};
    if (live && raw.cancel) {
        out.phase = PointerPhase::Canceled;
    } else if (live && !raw.down) {
        out.phase = PointerPhase::Ended;
    } else if (!live && (raw.down || raw.sawDown)) {
        out.phase = PointerPhase::Began;
        out.pressed = true;
        // The previous position may belong to an earlier press or a hover, so a new press starts
        // without movement.
        out.delta = {};
    } else if (live) {
        out.phase = out.delta == Vector2{} ? PointerPhase::Stationary : PointerPhase::Moved;
        out.pressed = true;
    } else if (hoverListed) {
        out.phase = out.delta == Vector2{} ? PointerPhase::Stationary : PointerPhase::Moved;
    } else {
        return false;
    }
    raw.sawDown = false;
    raw.cancel = false;
    return true;
}
}  // namespace

const std::vector<PointerState>& Pointer::all() { return P().now; }
const PointerState* Pointer::Find(int id) { return FindIn(P().now, id); }

int Pointer::touchCount() {
    int n = 0;
    for (auto& s : P().now) n += s.id != kMouseId;
    return n;
}

// The index counts touches in the order they went down, skipping the mouse; one out of range gives
// a default state that is not pressed.
const PointerState& Pointer::GetTouch(int index) {
    static const PointerState none{};
    int n = 0;
    for (auto& s : P().now)
        if (s.id != kMouseId && n++ == index) return s;
    return none;
}

// Read from the raw state, so it changes as soon as SetMouse is called, while the button queries
// wait for BeginFrame.
Vector2 Pointer::mousePosition() { return P().mouse.position; }
bool Pointer::GetMouseButton() { return P().mouseDown; }
bool Pointer::GetMouseButtonDown() { return P().mouseDown && !P().mouseWasDown; }
bool Pointer::GetMouseButtonUp() { return !P().mouseDown && P().mouseWasDown; }

void Pointer::SetMouse(Vector2 position, bool leftDown) {
    auto& m = P().mouse;
    m.position = position;
    if (leftDown && !m.down) m.sawDown = true;
    m.down = leftDown;
    P().mousePresent = true;
}

void Pointer::SetMousePresent(bool present) { P().mousePresent = present; }

void Pointer::SetTouch(int id, Vector2 position, bool down) {
    auto& p = P();
    auto it = p.touches.find(id);
    if (it == p.touches.end()) {
        // Lifting an id that is not held is ignored, so a late release creates no pointer.
        if (!down) return;
        it = p.touches.emplace(id, Raw{}).first;
        it->second.since = ++p.seq;
    }
    Raw& r = it->second;
    r.position = position;
    if (down && !r.down) r.sawDown = true;
    r.down = down;
}

void Pointer::CancelTouches() {
    for (auto& [id, r] : P().touches) {
        r.down = false;
        r.cancel = true;
    }
}

void Pointer::BeginFrame() {
    auto& p = P();
    std::vector<PointerState> next;
    std::vector<std::pair<uint64_t, PointerState>> touches;
    for (auto it = p.touches.begin(); it != p.touches.end();) {
        PointerState s;
        bool listed = Step(FindIn(p.now, it->first), it->first, it->second, false, s);
        if (listed) touches.push_back({it->second.since, s});
        // Forgotten once its last phase has been listed; a touch that went down and up within
        // one frame shows Began now and Ended next frame.
        bool over = s.phase == PointerPhase::Ended || s.phase == PointerPhase::Canceled;
        if (!listed || (!it->second.down && over))
            it = p.touches.erase(it);
        else
            ++it;
    }
    // The map walks by id; sorting by the sequence number restores the order of the presses.
    std::sort(touches.begin(), touches.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [since, s] : touches) next.push_back(s);

    PointerState m;
    p.mouseWasDown = p.mouseDown;
    // Must come before Step, which clears sawDown. A click pressed and released between two frames
    // reads as down in this frame and as up in the next.
    p.mouseDown = p.mouse.down || p.mouse.sawDown;
    if (Step(FindIn(p.now, kMouseId), kMouseId, p.mouse, p.mousePresent, m)) next.push_back(m);
    // Replaced last, since Step reads the previous states from it. Pointers into the old list are
    // invalid from here on.
    p.now = std::move(next);
}

void Pointer::Reset() { P() = PointerData{}; }
