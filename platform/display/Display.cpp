/*
 * Keeps the display in use behind one shared pointer that starts as a fake, whose setters record
 * the request as text and store the new state for the getters to return.
 */
#include "platform/display/Display.hpp"

FakeDisplay::FakeDisplay(Resolution d, bool fs, int w, int h)
    : desktop(d), isFullScreen(fs), width(fs ? d.width : w), height(fs ? d.height : h) {}

std::vector<Resolution> FakeDisplay::resolutions() const { return {desktop}; }

Resolution FakeDisplay::currentResolution() const {
    // With the default values, a 1280x720 window still reports the desktop's 1920x1080 at 60; full
    // screen reports the stored width and height.
    return isFullScreen ? Resolution{width, height, desktop.refreshRate} : desktop;
}

void FakeDisplay::SetFullScreen(bool on) {
    requests.push_back(std::string("SetFullScreen ") + (on ? "on" : "off"));
    isFullScreen = on;
}

void FakeDisplay::SetResolution(int w, int h, bool fs) {
    requests.push_back("SetResolution " + std::to_string(w) + "x" + std::to_string(h) + (fs ? " full" : " window"));
    width = w;
    height = h;
    isFullScreen = fs;
}

namespace {
std::shared_ptr<IDisplay>& Current() {
    static std::shared_ptr<IDisplay> d = std::make_shared<FakeDisplay>();
    return d;
}
}  // namespace

IDisplay& Display::Get() { return *Current(); }

void Display::Set(std::shared_ptr<IDisplay> display) {
    Current() = display ? std::move(display) : std::make_shared<FakeDisplay>();
}
