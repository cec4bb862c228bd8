/*
 * Reads a text of timed input events and plays them back into the keyboard, virtual buttons,
 * pointer and engine. Parse checks every line, sorts the events and then checks the order of
 * finger events, so playback can rely on them. "scene" lines split the script into parts;
 * SceneLoaded opens the next part and sets its time origin, and Apply plays the events of the
 * current part that are due. Both must be given times from the same clock. What the script holds
 * down is remembered, so that it can be let go when a new part begins.
 */
#include "platform/input/InputScript.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Camera.hpp"
#include "platform/core/FileRead.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Pointer.hpp"

namespace {
constexpr const char* kVerbs = "down, up, tap, axis, click, press, drag, release, pause-app, resume-app, quit";
constexpr int kFingers = 10;

// The whole word must be a number, so "1.5x" is refused, and so is "+1", which from_chars does not
// take. It does accept "inf" and "nan", hence the last test.
bool ParseNumber(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}
}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& file, std::string* error) {
    InputScript script;
    // A byte-order mark some editors put first is not part of the first line.
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string raw;
    int lineNo = 0;
    // Reads `lineNo` by reference, so the message names whatever line it holds at the time of the
    // call. The result converts to an empty optional, which lets callers return it directly.
    auto fail = [&](const std::string& what) {
        if (error) *error = file + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        // Splitting at white space also drops the carriage return of Windows line ends.
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        if (w[0] == "scene") {
            if (w.size() != 2) return fail("scene expects one scene name");
            script.anchors_.push_back({w[1], lineNo});
            continue;
        }
        Event ev;
        ev.line = lineNo;
        // The part is the number of "scene" lines above the event. Events before the first one are
        // part 0, and anchors_[0] names the scene that opens part 1.
        ev.part = static_cast<int>(script.anchors_.size());
        if (!ParseNumber(w[0], ev.time) || ev.time < 0) return fail("expects a time in seconds, got '" + w[0] + "'");
        if (w.size() < 2) return fail("expects a verb after the time (" + std::string(kVerbs) + ")");
        const std::string& verb = w[1];
        if (verb == "down" || verb == "up" || verb == "tap") {
            if (w.size() != 3) return fail(verb + " expects one key or button name");
            ev.verb = verb == "down" ? Event::Verb::Down : verb == "up" ? Event::Verb::Up : Event::Verb::Tap;
            // A filled `button` marks a virtual button and an empty one a key; Hold and Apply
            // choose by this alone.
            if (VirtualInput::IsButton(w[2])) {
                ev.button = w[2];
            } else {
                ev.key = KeyFromName(w[2]);
                if (ev.key == KeyCode::None) return fail("unknown key or button '" + w[2] + "'");
            }
        } else if (verb == "axis") {
            if (w.size() != 4) return fail("axis expects a name and a value");
            if (w[2] != "Horizontal" && w[2] != "Vertical")
                return fail("unknown axis '" + w[2] + "' (Horizontal or Vertical)");
            double v;
            // Out of range is an error here, although the input side would silently clamp it.
            if (!ParseNumber(w[3], v) || v < -1 || v > 1) return fail("axis value must be a number from -1 to 1");
            ev.verb = Event::Verb::Axis;
            ev.axis = w[2];
            ev.value = static_cast<float>(v);
        } else if (verb == "click") {
            if (w.size() != 4) return fail("click expects a screen point X Y in pixels");
            double x, y;
            if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y) || x < 0 || y < 0 || x > 100000 || y > 100000)
                return fail("click expects pixels of 0 or more, got '" + w[2] + " " + w[3] + "'");
            ev.verb = Event::Verb::Click;
            ev.point = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "press" || verb == "drag" || verb == "release") {
            // Counts time and verb as well: "1.5 release 0" has three words, "1.5 press 0 100 200"
            // five.
            const size_t want = verb == "release" ? 3 : 5;
            if (w.size() != want)
                return fail(verb + (verb == "release" ? " expects a finger id" : " expects a finger id and a point X Y in pixels"));
            double id;
            // Parsed as a double, so "2.0" passes while 1.5 fails the floor test. The range check
            // keeps the id a valid index for `down` below.
            if (!ParseNumber(w[2], id) || id < 0 || id >= kFingers || id != std::floor(id))
                return fail("finger id must be a whole number from 0 to 9, got '" + w[2] + "'");
            ev.finger = static_cast<int>(id);
            ev.verb = verb == "press" ? Event::Verb::Press : verb == "drag" ? Event::Verb::Drag : Event::Verb::Release;
            if (verb != "release") {
                double x, y;
                if (!ParseNumber(w[3], x) || !ParseNumber(w[4], y) || x < 0 || y < 0 || x > 100000 || y > 100000)
                    return fail(verb + " expects pixels of 0 or more, got '" + w[3] + " " + w[4] + "'");
                ev.point = {static_cast<float>(x), static_cast<float>(y)};
            }
        } else if (verb == "quit" || verb == "pause-app" || verb == "resume-app") {
            if (w.size() != 2) return fail(verb + " takes no argument");
            ev.verb = verb == "quit" ? Event::Verb::Quit : verb == "pause-app" ? Event::Verb::PauseApp : Event::Verb::ResumeApp;
        } else {
            return fail("unknown verb '" + verb + "' (" + std::string(kVerbs) + ")");
        }
        script.events_.push_back(std::move(ev));
    }
    // Lines of a part may stand in any order in the file. The sort has to be stable, so that
    // events of equal time keep their file order, for instance a release followed by a new press
    // of the same finger.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.part != b.part ? a.part < b.part : a.time < b.time; });
    // A finger is dragged or lifted only while it is down, and pressed only while it is up;
    // every part starts with no finger down.
    bool down[kFingers] = {};
    // No event has part -1, so the first one enters the reset branch too.
    int part = -1;
    for (const Event& e : script.events_) {
        if (e.part != part) {
            part = e.part;
            std::fill(std::begin(down), std::end(down), false);
        }
        if (e.verb != Event::Verb::Press && e.verb != Event::Verb::Drag && e.verb != Event::Verb::Release) continue;
        // Points the error message at the event's own line; after the reading loop `lineNo` would
        // be the last line of the file.
        lineNo = e.line;
        bool& d = down[e.finger];
        if (e.verb == Event::Verb::Press && d) return fail("press of finger " + std::to_string(e.finger) + ", which is already down");
        if (e.verb != Event::Verb::Press && !d)
            return fail(std::string(e.verb == Event::Verb::Drag ? "drag" : "release") + " of finger " +
                        std::to_string(e.finger) + ", which is not down");
        // True after a press or a drag, false after a release.
        d = e.verb != Event::Verb::Release;
    }
    return script;
}

// Read errors are reported with the path alone, while errors in the text come from Parse with a
// line number.
std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::string why;
    auto text = FileRead::Regular(path, FileRead::kScriptBytes, &why);
    if (!text) {
        if (error) *error = path + ": cannot be read (" + why + ")";
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

void InputScript::SceneLoaded(const std::string& name, double now) {
    // Only the scene named by the next anchor counts; others change nothing. With anchors "Menu"
    // and "Level", loading "Level" first is ignored until "Menu" has been loaded.
    if (part_ >= static_cast<int>(anchors_.size()) || anchors_[part_].scene != name) return;
    ++part_;
    // Event times count from here: with `now` at 12, an event at 1.5 is due at 13.5. Events of
    // earlier parts that were not played yet are skipped for good.
    origin_ = now;
    while (next_ < events_.size() && events_[next_].part < part_) ++next_;
    // Just a request; the next Apply carries it out before it plays the first event of the new
    // part.
    letGo_ = true;
}

// Keeps the lists of what is still down after the event. A repeated "down" is stored once and an
// axis counts as held while it is not 0. Taps and clicks end by themselves, and fingers are
// tracked in Apply, where their position is known.
void InputScript::Hold(const Event& e) {
    auto add = [](auto& list, const auto& v) {
        if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
    };
    auto drop = [](auto& list, const auto& v) { std::erase(list, v); };
    if (e.verb == Event::Verb::Axis) {
        if (e.value != 0)
            add(heldAxes_, e.axis);
        else
            drop(heldAxes_, e.axis);
    } else if (e.verb == Event::Verb::Down || e.verb == Event::Verb::Up) {
        const bool down = e.verb == Event::Verb::Down;
        if (!e.button.empty())
            down ? add(heldButtons_, e.button) : drop(heldButtons_, e.button);
        else
            down ? add(heldKeys_, e.key) : drop(heldKeys_, e.key);
    }
}

// Releases what the script itself put down and did not take back, lifting each finger at its last
// position. Emptying the lists keeps a later call from releasing the same things again.
void InputScript::LetGo() {
    for (KeyCode k : heldKeys_) Input::SetKey(k, false);
    for (const std::string& b : heldButtons_) VirtualInput::SetButtonUp(b);
    for (const std::string& a : heldAxes_) {
        Input::SetStickAxis(a, 0);
        VirtualInput::SetAxis(a, 0);
    }
    for (auto& [id, at] : heldFingers_) Pointer::SetTouch(id, at, false);
    heldKeys_.clear();
    heldButtons_.clear();
    heldAxes_.clear();
    heldFingers_.clear();
}

// Returns true once a "quit" event is reached; acting on it is left to the caller.
bool InputScript::Apply(double now) {
    bool quit = false;
    // A click is pressed in one call and released in the next, so that a frame can see the button
    // down. This comes before the new events, or a click due now would be released at once.
    if (clickHeld_) {
        Pointer::SetMouse(clickAt_, false);
        clickHeld_ = false;
    }
    if (letGo_) {
        LetGo();
        letGo_ = false;
    }
    // The part test holds back later events until their scene loads. The small tolerance absorbs
    // rounding in summed frame times: ten steps of 0.1 add up to slightly less than 1, yet an
    // event at 1 should fire then. After a long frame all overdue events play in order in one
    // call.
    while (next_ < events_.size() && events_[next_].part == part_ && origin_ + events_[next_].time <= now + 1e-9) {
        const Event& e = events_[next_++];
        // Must see each event, so that LetGo can undo it later.
        Hold(e);
        switch (e.verb) {
            case Event::Verb::Down:
                if (!e.button.empty())
                    VirtualInput::SetButtonDown(e.button);
                else
                    Input::SetKey(e.key, true);
                break;
            case Event::Verb::Up:
                if (!e.button.empty())
                    VirtualInput::SetButtonUp(e.button);
                else
                    Input::SetKey(e.key, false);
                break;
            case Event::Verb::Tap:
                if (!e.button.empty())
                    VirtualInput::TapButton(e.button);
                else
                    Input::TapKey(e.key);
                break;
            case Event::Verb::Axis:
                // The script stands for the player's stick: both the gamepad and the touch
                // joystick axes take it.
                Input::SetStickAxis(e.axis, e.value);
                VirtualInput::SetAxis(e.axis, e.value);
                break;
            case Event::Verb::Click:
                // The pointer reads from the bottom left.
                clickAt_ = {e.point.x, static_cast<float>(Camera::pixelHeight()) - e.point.y};
                Pointer::SetMouse(clickAt_, true);
                clickHeld_ = true;
                break;
            case Event::Verb::Press:
            case Event::Verb::Drag: {
                // Script points count from the top: with a height of 720, y = 100 becomes 620. The
                // height is taken when the event plays, not when the script is read.
                Vector2 at{e.point.x, static_cast<float>(Camera::pixelHeight()) - e.point.y};
                // A press adds the finger and a drag moves the stored point, so the entry holds
                // its latest position.
                auto it = std::find_if(heldFingers_.begin(), heldFingers_.end(), [&](auto& f) { return f.first == e.finger; });
                if (it == heldFingers_.end())
                    heldFingers_.push_back({e.finger, at});
                else
                    it->second = at;
                Pointer::SetTouch(e.finger, at, true);
                break;
            }
            case Event::Verb::Release: {
                // A release line carries no point, so the finger goes up where it was last seen.
                auto it = std::find_if(heldFingers_.begin(), heldFingers_.end(), [&](auto& f) { return f.first == e.finger; });
                if (it != heldFingers_.end()) {
                    Pointer::SetTouch(e.finger, it->second, false);
                    heldFingers_.erase(it);
                }
                break;
            }
            case Event::Verb::PauseApp: Engine::Get().SetApplicationPaused(true); break;
            case Event::Verb::ResumeApp: Engine::Get().SetApplicationPaused(false); break;
            // The loop goes on, so other events already due are still played in this call.
            case Event::Verb::Quit: quit = true; break;
        }
    }
    return quit;
}
