#pragma once
#include <memory>
#include <string>
#include <vector>

struct Resolution {
    int width = 0, height = 0, refreshRate = 0;
    bool operator==(const Resolution&) const = default;
};

// The screen the game shows on.
class IDisplay {
public:
    virtual ~IDisplay() = default;
    // The display's modes; never empty (at least the display's own resolution).
    virtual std::vector<Resolution> resolutions() const = 0;
    // The display's mode now: the desktop's in a window, the chosen one in full screen.
    virtual Resolution currentResolution() const = 0;
    virtual bool fullScreen() const = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual void SetResolution(int width, int height, bool fullScreen) = 0;
    // The size the game draws at (the window, or the full-screen mode).
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    virtual bool isMacOS() const { return false; }
};

// A display with fixed modes that only records what it is asked, for headless runs and tests.
class FakeDisplay : public IDisplay {
public:
    FakeDisplay(Resolution desktop = {1920, 1080, 60}, bool fullScreen = false, int windowWidth = 1280,
                int windowHeight = 720);

    Resolution desktop;
    bool isFullScreen;
    int width, height;
    bool macOS = false;
    std::vector<std::string> requests;  // "SetResolution 1280x720 window", "SetFullScreen off"

    std::vector<Resolution> resolutions() const override;
    Resolution currentResolution() const override;
    bool fullScreen() const override { return isFullScreen; }
    void SetFullScreen(bool on) override;
    void SetResolution(int w, int h, bool fs) override;
    int windowWidth() const override { return width; }
    int windowHeight() const override { return height; }
    bool isMacOS() const override { return macOS; }
};

// The display in use: a fake one until another is set.
class Display {
public:
    static IDisplay& Get();
    static void Set(std::shared_ptr<IDisplay> display);  // nullptr: a fresh fake display
};
