#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/input/Input.hpp"

// A scripted input timeline. One event a line: a time in seconds of real game time, then
//   down KEY | up KEY | tap KEY | axis NAME VALUE | click X Y | pause-app | resume-app | quit
// `click` presses the mouse at screen pixel (X, Y), counted from the top left as in a
// screenshot, for one frame.
// KEY is a key name (Left, Right, Up, Down, Space, Return, Escape, LeftShift, Tab, A-Z, 0-9) or a
// virtual button (OK, Run, Action, Start, Cancel). `#` starts a comment.
class InputScript {
public:
    struct Event {
        enum class Verb { Down, Up, Tap, Axis, Click, PauseApp, ResumeApp, Quit };
        double time = 0;
        Verb verb = Verb::Down;
        KeyCode key = KeyCode::None;
        std::string button;  // a virtual button instead of a key
        std::string axis;
        float value = 0;
        Vector2 point;  // click: pixels from the top left
        int line = 0;
    };

    // nullopt with "FILE:LINE: what" in `error` for a malformed line.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& file, std::string* error);
    static std::optional<InputScript> Load(const std::string& path, std::string* error);

    // Feeds every event due by `now` into Input and VirtualInput, and an application pause or
    // resume to the engine; true when a quit came due.
    bool Apply(double now);
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    bool clickHeld_ = false;  // released at the next frame
    Vector2 clickAt_;
};
