/*
 * Builds the list of sizes that fit the display, finds the entry in use and applies a chosen one.
 * Start runs StartRoutine, which learns the display's size and then calls InitResolutions.
 * SetResolution and ToggleFullscreen work by index into the list made there; before that the list
 * is empty and SetResolution only logs a warning.
 */
#include "state/ResolutionManager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

REGISTER_COMPONENT(ResolutionManager);

namespace {
std::string Size(float w, float h) { return std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)); }
}  // namespace

void ResolutionManager::Start() { StartCoroutine("StartRoutine", StartRoutine()); }

Routine ResolutionManager::StartRoutine() {
    IDisplay& display = Display::Get();
    // In a window, or on macOS, the current resolution is taken as the display's own at once.
    // Otherwise the routine leaves full screen for a frame to read the desktop's resolution, then
    // puts the remembered one back and waits another frame, so that InitResolutions compares
    // against the restored window size.
    if (display.isMacOS() || !display.fullScreen()) {
        DisplayResolution = display.currentResolution();
        InitResolutions();
        co_return;
    }
    Resolution remembered = display.currentResolution();
    display.SetFullScreen(false);
    co_await NextFrame{};
    DisplayResolution = Display::Get().currentResolution();  // now the desktop's own
    Display::Get().SetResolution(remembered.width, remembered.height, true);
    co_await NextFrame{};
    InitResolutions();
}

void ResolutionManager::InitResolutions() {
    WindowedResolutions.clear();
    FullscreenResolutions.clear();
    for (int width : resolutions) {
        if (width > DisplayResolution.width) continue;
        // nearbyint rounds a half to the even neighbour
        float height = std::nearbyint(static_cast<float>(width) / TargetAspectRatio);
        FullscreenResolutions.emplace_back(static_cast<float>(width), height);
    }
    if (FullscreenResolutions.empty()) {
        // a display narrower than every width: offer its own resolution rather than nothing
        Resolution own = DisplayResolution;
        // A display that reports no size falls back to the window's. Either way the list has at
        // least one entry from here on, which the size() - 1 below relies on.
        if (own.width <= 0 || own.height <= 0) own = {Display::Get().windowWidth(), Display::Get().windowHeight(), 0};
        FullscreenResolutions.emplace_back(static_cast<float>(own.width), static_cast<float>(own.height));
    }
    std::stable_sort(FullscreenResolutions.begin(), FullscreenResolutions.end(),
                     [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
    // The windowed list was emptied above and gets no entries, so this is -1 and ToggleFullscreen
    // takes its last branch.
    currWindowedRes = static_cast<int>(WindowedResolutions.size()) - 1;

    IDisplay& display = Display::Get();
    Vector2 now(static_cast<float>(display.windowWidth()), static_cast<float>(display.windowHeight()));
    // Exact comparison of floats works because both sides hold whole numbers. A window size that
    // isn't in the list is replaced by the widest entry.
    auto it = std::find(FullscreenResolutions.begin(), FullscreenResolutions.end(), now);
    if (it != FullscreenResolutions.end())
        currFullscreenRes = static_cast<int>(it - FullscreenResolutions.begin());
    else
        SetResolution(static_cast<int>(FullscreenResolutions.size()) - 1, display.fullScreen());
}

void ResolutionManager::SetResolution(int index, bool fullscreen) {
    if (index < 0 || index >= static_cast<int>(FullscreenResolutions.size())) {
        Debug::LogWarning("ResolutionManager: no resolution " + std::to_string(index));
        return;
    }
    currFullscreenRes = index;
    Vector2 r = FullscreenResolutions[index];
    IDisplay& display = Display::Get();
    bool wasFullScreen = display.fullScreen();
    Debug::Log("Setting resolution to " + Size(r.x, r.y));
    display.SetResolution(static_cast<int>(r.x), static_cast<int>(r.y), fullscreen);
    if (display.isMacOS()) {
        // Ends an earlier wait, which would otherwise put back an older size.
        StopAllCoroutines();
        if (wasFullScreen && !fullscreen) StartCoroutine("SetResolutionAfterResize", SetResolutionAfterResize(r));
    }
}

void ResolutionManager::ToggleFullscreen() {
    if (!Display::Get().fullScreen()) {
        SetResolution(currFullscreenRes, true);
    } else if (currWindowedRes >= 0 && currWindowedRes < static_cast<int>(FullscreenResolutions.size())) {
        SetResolution(currWindowedRes, false);
    } else {
        SetResolution(currFullscreenRes, false);  // no windowed list: a window of the size in use
    }
}

void ResolutionManager::printResolution() {
    Resolution r = Display::Get().currentResolution();
    Debug::Log("Current res: " + std::to_string(r.width) + "x" + std::to_string(r.height));
}

// Notes the window size after two frames and watches it until five seconds from the start have
// passed. The first change makes it apply `size` once more and stop; without a change it sets
// nothing.
Routine ResolutionManager::SetResolutionAfterResize(Vector2 size) {
    float start = Time::time();
    co_await NextFrame{};
    co_await NextFrame{};
    int w = Display::Get().windowWidth(), h = Display::Get().windowHeight();
    while (Time::time() - start <= 5.f) {
        IDisplay& display = Display::Get();
        if (display.windowWidth() != w || display.windowHeight() != h) {
            Debug::Log("Resize! " + std::to_string(display.windowWidth()) + "x" + std::to_string(display.windowHeight()));
            display.SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), display.fullScreen());
            co_return;
        }
        co_await NextFrame{};
    }
    Debug::Log("End waiting");
}
