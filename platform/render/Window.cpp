/*
 * Owns the game's SDL window and carries data both ways: PumpEvents turns SDL events into key,
 * stick, pointer and pause state, and Present shows the finished frame. All of it shares one
 * State. With an accelerated renderer the render device draws straight through it; otherwise the
 * device draws into its own surface, which Present copies into a texture. PumpEvents and Present
 * do nothing until Open has made the window, and Present is also where changed display settings
 * reach it.
 */
#include "platform/render/Window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Application.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Trace.hpp"
#include "platform/display/Display.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/render/RenderDevice.hpp"

namespace {
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* presenter = nullptr;
    SDL_Texture* frame = nullptr;      // the software path's picture
    bool accelerated = false;          // the render device draws through the presenter
    // What the window was last set to; Present compares the current settings with it to see what
    // changed.
    DisplaySettings settings;
    bool closed = false;
    // Keyed by instance id, because SDL's removal event carries that id while its added event
    // carries a device index. The pads are owned here and closed on removal or in Close.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    // Keys and pad buttons are merged, so letting go of one does not release the other.
    bool keyJ = false, padJump = false;
    // The stick and the d-pad are kept apart so that letting go of the d-pad falls back to where
    // the stick is.
    float padStickX = 0, padStickY = 0;
    int padDpadX = 0, padDpadY = 0;
    bool minimised = false, focused = true;
};
State& S() {
    static State s;
    return s;
}

KeyCode FromSdl(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_TAB: return KeyCode::Tab;
        default: break;
    }
    // Relies on KeyCode listing its letters and digits in unbroken order, as SDL does: the key for
    // c becomes A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    return KeyCode::None;
}

float StickValue(Sint16 v) {
    // The lowest Sint16, -32768, comes out just below -1, hence the clamp. Values past the dead
    // zone are not rescaled: 6000 is about 0.18 and gives 0, while 8000 gives about 0.24.
    float f = v / 32767.f;
    return std::fabs(f) < 0.2f ? 0.f : std::clamp(f, -1.f, 1.f);  // dead zone
}

void FeedPadAxes() {
    State& s = S();
    // A pressed d-pad direction wins over the stick on its axis; the other axis still follows the
    // stick.
    Input::SetStickAxis("Horizontal", s.padDpadX ? static_cast<float>(s.padDpadX) : s.padStickX);
    Input::SetStickAxis("Vertical", s.padDpadY ? static_cast<float>(s.padDpadY) : s.padStickY);
}

void FeedJoystickNames() {
    std::vector<std::string> names;
    for (auto& [id, pad] : S().pads) {
        // SDL may have no name for a pad and return null, from which a string cannot be built.
        const char* n = SDL_GameControllerName(pad);
        names.push_back(n ? n : "Game Controller");
    }
    Input::SetJoystickNames(std::move(names));
}

// Window pixels to screen points of the render target (origin bottom left).
Vector2 ToScreen(float x, float y) {
    // On a target 720 high, a y of 100 from the top becomes 620 from the bottom.
    int h = RenderDevice::Get().height();
    return {x, static_cast<float>(h) - y};
}

// The window's renderer: an accelerated one when there is one, which the render device then
// draws through; else any, showing the device's software picture.
bool MakePresenter(std::string* error) {
    State& s = S();
    const Uint32 vsync = s.settings.vSync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Each try asks for less: an accelerated renderer, then whichever SDL offers, then the
    // software one without vertical sync.
    s.presenter = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!s.presenter) s.presenter = SDL_CreateRenderer(s.window, -1, vsync);
    if (!s.presenter) s.presenter = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.presenter) {
        if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.presenter, &info);
    // Read from the renderer that was made, since the second try may yield either kind. The sync
    // flag below is likewise what was granted, not what was asked for.
    s.accelerated = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    const std::string name = info.name ? info.name : "unknown";
    const bool synced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Debug::Log("window: renderer " + name + (s.accelerated ? "" : " (no acceleration)") +
               (synced ? ", vertical sync on" : ", vertical sync off"));
    Trace::Event("renderer").Str("name", name).Bool("accelerated", s.accelerated).Bool("vsync", synced);
    return true;
}

bool MakeFrameTexture(std::string* error) {
    State& s = S();
    if (s.frame) SDL_DestroyTexture(s.frame);
    s.frame = nullptr;
    // SDL scales the drawing from this size to the window's and reports mouse positions in the
    // same units, which is why ToScreen needs no scaling of its own.
    SDL_RenderSetLogicalSize(s.presenter, s.settings.width, s.settings.height);
    RenderDevice& device = RenderDevice::Get();
    if (s.accelerated) {
        if (!device.OpenOn(s.presenter, s.settings.width, s.settings.height, error)) return false;
        device.SetDeferArt(true);
        return true;
    }
    if (!device.Open(s.settings.width, s.settings.height, error)) return false;
    device.SetDeferArt(true);
    // A streaming texture, because Present writes the whole picture into it for each frame it
    // shows.
    s.frame = SDL_CreateTexture(s.presenter, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s.settings.width,
                                s.settings.height);
    SDL_RenderSetLogicalSize(s.presenter, s.settings.width, s.settings.height);
    if (!s.frame && error) *error = std::string("cannot make the window's picture: ") + SDL_GetError();
    return s.frame != nullptr;
}
}  // namespace

namespace {
// The display under a window: the monitor's own modes; the window follows what is asked of it
// at its next present.
class SdlDisplay : public FakeDisplay {
public:
    SdlDisplay(Resolution desktop, bool fullScreen, int w, int h, std::vector<Resolution> modes)
        : FakeDisplay(desktop, fullScreen, w, h), modes_(std::move(modes)) {}
    // When SDL listed no modes, the base class's list stands in, so a settings menu is not left
    // with this class's empty one.
    std::vector<Resolution> resolutions() const override { return modes_.empty() ? FakeDisplay::resolutions() : modes_; }

private:
    std::vector<Resolution> modes_;
};

void UseMonitorModes(const DisplaySettings& settings) {
    SDL_DisplayMode desktop{};
    // Only the first display is asked. If its desktop mode cannot be read, the Display already set
    // stays in use.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return;
    std::vector<Resolution> modes;
    for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        Resolution r{m.w, m.h, m.refresh_rate};
        // SDL can list one size and rate several times for different pixel formats. Resolution
        // does not hold the format, so those entries would show up as duplicates.
        if (std::find(modes.begin(), modes.end(), r) == modes.end()) modes.push_back(r);
    }
    // Only widths are compared, so modes of equal width come in no set order.
    std::sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) { return a.width < b.width; });
    Display::Set(std::make_shared<SdlDisplay>(Resolution{desktop.w, desktop.h, desktop.refresh_rate}, settings.fullScreen,
                                              settings.width, settings.height, std::move(modes)));
}
}  // namespace

bool Window::Open(const DisplaySettings& settings, std::string* error) {
    State& s = S();
    // A second call leaves the open window as it is and ignores the new settings; later changes go
    // through Present.
    if (s.window) return true;
    // Undoes whatever was built so far. Callers form the message before Close runs, because its
    // SDL calls could replace the text of SDL_GetError.
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        Close();
        return false;
    };
    // Without an explicit driver, SDL would fall back to drawing nowhere; say so instead.
    const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    const bool x11 = SDL_getenv("DISPLAY") != nullptr, wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
#if defined(__linux__)
    if (!chosen && !x11 && !wayland) return fail("no display to open a window on; run with --headless");
    if (!chosen && x11 && !wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display to open a window on (") + SDL_GetError() + "); run with --headless");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL may still have settled on a driver that shows nothing. That is accepted only when
    // SDL_VIDEODRIVER was set.
    if (!chosen && (driver == "offscreen" || driver == "dummy"))
        return fail("no display to open a window on; run with --headless");
    // The result is not checked: without controller support the window still opens and the
    // keyboard works.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Stored before the presenter and frame are made, since both helpers read the size and vSync
    // from here.
    s.settings = settings;
    // Full screen keeps the desktop's own mode, and the picture is scaled to it by the logical
    // size.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (settings.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    s.window = SDL_CreateWindow(Application::windowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!s.window) return fail(std::string("cannot open a window: ") + SDL_GetError() + "; run with --headless");
    // SDL reads this hint when a texture is created, so it has to be set before any are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::string e;
    if (!MakePresenter(&e)) return fail(e);
    if (!MakeFrameTexture(&e)) return fail(e);
    s.closed = false;
    UseMonitorModes(settings);
    return true;
}

bool Window::isOpen() { return S().window != nullptr; }

bool Window::PumpEvents() {
    State& s = S();
    if (!s.window) return false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: s.closed = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The system's auto-repeat is dropped, so a held key reports a single press.
                if (ev.key.repeat) break;
                KeyCode k = FromSdl(ev.key.keysym.sym);
                bool down = ev.type == SDL_KEYDOWN;
                if (k == KeyCode::J) {
                    s.keyJ = down;
                    // With J and the pad's A button both held, releasing J leaves the key down
                    // until A is released too.
                    Input::SetKey(k, s.keyJ || s.padJump);
                } else if (k != KeyCode::None) {
                    Input::SetKey(k, down);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which))
                    s.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                FeedJoystickNames();
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = s.pads.find(ev.cdevice.which); it != s.pads.end()) {
                    SDL_GameControllerClose(it->second);
                    s.pads.erase(it);
                }
                // An unplugged pad sends nothing more, so a direction or jump it held would
                // otherwise stay on. J stays down if the keyboard still holds it.
                s.padStickX = s.padStickY = 0;
                s.padDpadX = s.padDpadY = 0;
                s.padJump = false;
                Input::SetKey(KeyCode::J, s.keyJ);
                FeedPadAxes();
                FeedJoystickNames();
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) s.padStickX = StickValue(ev.caxis.value);
                if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) s.padStickY = -StickValue(ev.caxis.value);  // up is +
                FeedPadAxes();
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
                int d = down ? 1 : 0;
                switch (ev.cbutton.button) {
                    // Each axis keeps one value and the last event wins: left sets -1, and
                    // releasing left or right sets 0.
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: s.padDpadX = -d; break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: s.padDpadX = d; break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP: s.padDpadY = d; break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: s.padDpadY = -d; break;
                    case SDL_CONTROLLER_BUTTON_A:
                        s.padJump = down;
                        Input::SetKey(KeyCode::J, s.keyJ || s.padJump);
                        break;
                    case SDL_CONTROLLER_BUTTON_START:
                        down ? VirtualInput::SetButtonDown("Start") : VirtualInput::SetButtonUp("Start");
                        break;
                    case SDL_CONTROLLER_BUTTON_B:
                        down ? VirtualInput::SetButtonDown("Cancel") : VirtualInput::SetButtonUp("Cancel");
                        break;
                    default: break;
                }
                FeedPadAxes();
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL also turns touches into mouse events under this id. They are skipped here
                // because the finger events below already report them.
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    Pointer::SetMouse(ToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)),
                                      (ev.motion.state & SDL_BUTTON_LMASK) != 0);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    Pointer::SetMouse(ToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)),
                                      ev.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_LEAVE: Pointer::SetMousePresent(false); break;
                    // Minimised or out of focus, the game is paused as a phone app in the background.
                    case SDL_WINDOWEVENT_MINIMIZED: s.minimised = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: s.minimised = false; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: s.focused = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: s.focused = true; break;
                    default: break;
                }
                // Worked out afresh from both flags, so a window that is restored without
                // regaining focus stays paused.
                Engine::Get().SetApplicationPaused(s.minimised || !s.focused);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Fingers come normalised to the window; the picture fills it at the target's size.
                float x = ev.tfinger.x * RenderDevice::Get().width(), y = ev.tfinger.y * RenderDevice::Get().height();
                // SDL's finger id has 64 bits; keeping the low 31 makes it fit an int and never
                // negative.
                Pointer::SetTouch(static_cast<int>(ev.tfinger.fingerId & 0x7fffffff), ToScreen(x, y), ev.type != SDL_FINGERUP);
                break;
            }
            default: break;
        }
    }
    // The engine is asked to quit and the caller gets false. The flag stays set, so further calls
    // repeat both until a new Open succeeds.
    if (s.closed) Engine::Get().RequestQuit();
    return !s.closed;
}

void Window::Present() {
    State& s = S();
    if (!s.window) return;
    DisplaySettings want = DisplaySettings::Current();
    if (want.fullScreen != s.settings.fullScreen)
        SDL_SetWindowFullscreen(s.window, want.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (want.vSync != s.settings.vSync) SDL_RenderSetVSync(s.presenter, want.vSync ? 1 : 0);
    if (want.width != s.settings.width || want.height != s.settings.height) {
        // Stored first, because the helpers below build the presenter and frame from these values,
        // the new vSync included.
        s.settings = want;
        if (!want.fullScreen) SDL_SetWindowSize(s.window, want.width, want.height);
        if (s.accelerated) {
            // A new renderer at the new size: the art is made again at the size it is drawn.
            RenderDevice::Get().Close();
            // Destroyed only after the device is closed, because the device draws through it.
            SDL_DestroyRenderer(s.presenter);
            s.presenter = nullptr;
            if (!MakePresenter(nullptr)) return;
        }
        if (!MakeFrameTexture(nullptr)) return;
        return;  // this frame was drawn at the old size
    }
    s.settings = want;
    if (s.accelerated) {
        SDL_RenderPresent(s.presenter);
        return;
    }
    SDL_Surface* surface = RenderDevice::Get().surface();
    if (!surface || !s.frame) return;
    RenderDevice::Get().Flush();
    // The surface's own pitch is passed because its rows may be wider than the pixels they hold.
    SDL_UpdateTexture(s.frame, nullptr, surface->pixels, surface->pitch);
    // Black fills the bars left where the window's shape differs from the picture's.
    SDL_SetRenderDrawColor(s.presenter, 0, 0, 0, 255);
    SDL_RenderClear(s.presenter);
    SDL_RenderCopy(s.presenter, s.frame, nullptr, nullptr);
    SDL_RenderPresent(s.presenter);
}

void Window::Close() {
    State& s = S();
    for (auto& [id, pad] : s.pads) SDL_GameControllerClose(pad);
    s.pads.clear();
    // The order matters: the device goes before the presenter it draws through, the texture before
    // its renderer, and the renderer before its window. Each pointer is tested and then cleared,
    // so a half-finished Open can be undone here as well.
    if (s.accelerated) RenderDevice::Get().Close();
    s.accelerated = false;
    if (s.frame) SDL_DestroyTexture(s.frame);
    if (s.presenter) SDL_DestroyRenderer(s.presenter);
    if (s.window) SDL_DestroyWindow(s.window);
    s.frame = nullptr;
    s.presenter = nullptr;
    s.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
