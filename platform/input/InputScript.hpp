#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/input/Input.hpp"

// A scripted input timeline. One event a line: a time in seconds of real game time, then
//   down KEY | up KEY | tap KEY | axis NAME VALUE | click X Y | press ID X Y | drag ID X Y |
//   release ID | pause-app | resume-app | quit
// `click` presses the mouse at screen pixel (X, Y), counted from the top left as in a
// screenshot, for one frame. `press`, `drag` and `release` hold a finger (touch id 0-9) down
// at a point, move it while it is down, and lift it where it is; several fingers may be down.
// KEY is a key name (Left, Right, Up, Down, Space, Return, Escape, LeftShift, Tab, A-Z, 0-9) or a
// virtual button (OK, Run, Action, Start, Cancel). `#` starts a comment.
//
// A line `scene NAME` anchors the lines after it to that scene: their times count from the
// moment NAME loads, the first time it loads after the anchor before it. When it loads, what
// the lines before it had still to do is dropped and every key, button and axis the script
// holds is let go, so a part reads as a script of its own started on that scene.
class InputScript {
public:
    struct Event {
        enum class Verb { Down, Up, Tap, Axis, Click, Press, Drag, Release, PauseApp, ResumeApp, Quit };
        double time = 0;
        Verb verb = Verb::Down;
        KeyCode key = KeyCode::None;
        std::string button;  // a virtual button instead of a key
        std::string axis;
        float value = 0;
        Vector2 point;  // click, press, drag: pixels from the top left
        int finger = 0;  // press, drag, release
        int line = 0;
        int part = 0;  // 0 before the first anchor, then the anchor's number from 1
    };
    struct Anchor {
        std::string scene;
        int line = 0;
    };

    // nullopt with "FILE:LINE: what" in `error` for a malformed line.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& file, std::string* error);
    static std::optional<InputScript> Load(const std::string& path, std::string* error);

    // Feeds every event due by `now` into Input and VirtualInput, and an application pause or
    // resume to the engine; true when a quit came due.
    bool Apply(double now);
    // A scene finished loading at `now`: the next anchor starts its part when it names it.
    void SceneLoaded(const std::string& name, double now);
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<Event>& events() const { return events_; }
    const std::vector<Anchor>& anchors() const { return anchors_; }

private:
    void Hold(const Event& e);
    void LetGo();

    std::vector<Event> events_;
    std::vector<Anchor> anchors_;
    size_t next_ = 0;
    int part_ = 0;       // the part being played
    double origin_ = 0;  // when it started
    bool letGo_ = false;  // release what is held at the next frame
    std::vector<KeyCode> heldKeys_;
    std::vector<std::string> heldButtons_, heldAxes_;
    bool clickHeld_ = false;  // released at the next frame
    Vector2 clickAt_;
    std::vector<std::pair<int, Vector2>> heldFingers_;  // id, where it is (bottom-left pixels)
};
