#include "app/Runner.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/ContentCheck.hpp"
#include "app/GameModeStart.hpp"
#include "edition/DesktopHost.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "edition/HostCallAndroid.hpp"
#include "platform/host/Host.hpp"
#include "platform/host/ScriptedHost.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/render/DisplaySettings.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/render/SpriteDrawing.hpp"
#include "platform/render/Window.hpp"
#include "platform/store/Files.hpp"
#include "platform/ui/Fonts.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "state/GameIdentity.hpp"

#ifndef VOVIV_SOURCE_CONTENT
#define VOVIV_SOURCE_CONTENT "content"
#endif
#ifndef VOVIV_INSTALLED_CONTENT
#define VOVIV_INSTALLED_CONTENT "../share/voviv"
#endif

namespace {
// The last run's log lines, in the data folder.
constexpr const char* kLogFileName = "voviv.log";
constexpr size_t kLogFileBytes = 512 * 1024;

// One line, whatever bytes the message quotes: control bytes are shown escaped.
std::string Printable(const std::string& message) {
    std::string out;
    for (unsigned char c : message) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Saving fails late and quietly otherwise: a player would lose a whole session.
bool CanWriteIn(const std::string& dir, std::string& error) {
    const std::string probe = Files::Join(dir, ".voviv-write-check");
    if (!Files::WriteAtomic(probe, "", &error)) return false;
    Files::Remove(probe);
    return true;
}

// An installed copy finds its content beside its own folder (bin/ and share/voviv/ of one
// prefix); a copy in the build tree uses the source tree's.
std::string DefaultContentDir() {
    if (std::string exe = Files::ExecutableDir(); !exe.empty()) {
        std::filesystem::path installed = std::filesystem::path(exe) / VOVIV_INSTALLED_CONTENT;
        std::error_code ec;
        if (std::filesystem::is_regular_file(installed / "scene-list.json", ec))
            return installed.lexically_normal().string();
    }
    return VOVIV_SOURCE_CONTENT;
}

int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "voviv: %s\n", Printable(message).c_str());
    return code;
}

// The scripted input of this run, fed at the start of every frame, before the engine's input step.
std::unique_ptr<InputScript>& Script() {
    static std::unique_ptr<InputScript> s;
    return s;
}

void HookInput() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Engine::Get().AddHook(EnginePhase::FrameBegin, [] {
        if (auto& s = Script())
            if (s->Apply(Time::unscaledTimeExact())) Engine::Get().RequestQuit();
    });
}
}  // namespace

int RunMain(const std::vector<std::string>& args) {
    Options o;
    std::string error;
    if (!ParseCommandLine(args, o, error)) return Fail(error, 2);
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    int rc = Run(o);
    // End the world while the engine's helpers are still alive (routines, hooks).
    Engine::Get().ResetForTests();
    return rc;
}

int Run(const Options& o) {
    // The run's log lines wait for the data folder, where they go to the log file.
    Debug::SetVerbose(o.verbose);
    Debug::HoldForFile(kLogFileBytes);
    struct LogCloser {
        ~LogCloser() { Debug::CloseFile(); }
    } logCloser;
    GameIdentity::Apply();
    Application::SetHeadless(o.headless);
    Application::SetLanguageOverride(o.language);
    Content::SetRoot(o.contentDir.empty() ? DefaultContentDir() : o.contentDir);
    LayerMask::Reload();
    bool ambiguous = false;
    if (!o.language.empty() && !Localization::Languages().empty() && Localization::Find(o.language, &ambiguous).empty()) {
        std::string known;
        for (auto& l : Localization::Languages()) known += (known.empty() ? "" : ", ") + l;
        return Fail("--language expects one of " + known + ", got '" + o.language + "'" +
                        (ambiguous ? ", which more than one of them contains" : ""),
                    2);
    }
    // The folders are only named here; they are made once the game has a screen to start on.
    Folders::SetPersistentData(o.dataDir.empty() ? Folders::DefaultPersistentData() : o.dataDir);
    Folders::SetApplicationData(o.appDir.empty() ? Folders::DefaultApplicationData() : o.appDir);
    std::string error;
    PlayerPrefs::Reload();
    Random::InitState(o.seed);

    Script().reset();
    if (!o.inputFile.empty()) {
        auto script = InputScript::Load(o.inputFile, &error);
        if (!script) return Fail(error, 2);
        for (const InputScript::Anchor& a : script->anchors())
            if (!SceneManager::Exists(a.scene))
                return Fail(o.inputFile + ":" + std::to_string(a.line) + ": unknown scene '" + a.scene + "'", 2);
        Script() = std::make_unique<InputScript>(std::move(*script));
        // Parts of the script anchored to a scene start when it loads.
        SceneManager::AddSceneLoadedListener([](const std::string& name) {
            if (auto& s = Script()) s->SceneLoaded(name, Time::unscaledTimeExact());
        });
    }
    // The host answers from this run's content, or from its timeline.
    HostInbox::Clear();
    if (o.host == "none") {
        Host::SetBackend(std::make_unique<NullHost>());
    } else if (o.host == "desktop") {
        // Content without the host's file gets the built-in settings; a broken file is an error.
        auto settings = DesktopHost::ContentSettings(&error);
        if (!settings) return Fail(error);
        settings->testPanel = o.devPanel ? "true" : "false";
        Host::SetBackend(std::make_unique<DesktopHost>(std::move(*settings)));
    } else {
        auto scripted = ScriptedHost::Load(o.host, &error);
        if (!scripted) return Fail(error, 2);
        Host::SetBackend(std::make_unique<ScriptedHost>(std::move(*scripted)));
    }
    std::string traceSkipped;
    if (!o.traceFile.empty() && !Trace::Open(o.traceFile, &error, &traceSkipped)) return Fail(error, 2);
    HookInput();
    if (!traceSkipped.empty()) Debug::LogWarning(traceSkipped);

    // The window, or headless an offscreen picture when one is asked for, at the screen's size.
    const DisplaySettings display = DisplaySettings::Current();
    const bool picture = !o.screenshot.empty();
    const int64_t shotFrame = o.atFrame ? *o.atFrame : (o.frames ? *o.frames : 0);  // 0: the last
    if (!o.headless) {
        if (!Window::Open(display, &error)) {
            Trace::Close();
            return Fail(error, 3);
        }
    } else if (picture) {
        if (!RenderDevice::Get().Open(display.width, display.height, &error)) {
            Trace::Close();
            return Fail(error);
        }
    }
    struct Closer {
        ~Closer() {
            Window::Close();
            RenderDevice::Get().Close();
        }
    } closer;
    if (!Folders::Ensure(Folders::persistentDataPath(), &error) || !Folders::Ensure(Folders::applicationDataPath(), &error)) {
        Trace::Close();
        return Fail(error);
    }
    if (!CanWriteIn(Folders::persistentDataPath(), error)) {
        Trace::Close();
        return Fail(Folders::persistentDataPath() + ": the data folder cannot be written, so no progress would be saved (" +
                    error + ")");
    }
    if (!Debug::OpenFile(Files::Join(Folders::persistentDataPath(), kLogFileName), &error))
        Debug::LogWarning("no log file: " + error);

    if (!CheckContent(error)) {
        Trace::Close();
        return Fail(error);
    }
    // Fonts are found now, not inside the first frame that lays out a text.
    Fonts::Available();
    std::string first = o.scene;
    if (first.empty()) {
        auto list = Content::SceneList(&error);
        if (list.empty()) return Fail(error);
        first = list.front();
    }
    if (!o.untilScene.empty() && !SceneManager::Exists(o.untilScene))
        return Fail("unknown scene '" + o.untilScene + "' for --until-scene", 2);

    bool reached = false;
    if (!o.untilScene.empty())
        SceneManager::AddSceneLoadedListener([&](const std::string& name) {
            if (name == o.untilScene) reached = true;
        });

    // Without --mode a scene run keeps the initial game state.
    if (o.slot) StartInSaveSlot(*o.slot);
    if (!o.mode.empty()) StartGameMode(o.mode, first);
    if (!SceneManager::LoadNow(first, &error)) {
        Trace::Close();
        return Fail(error);
    }
    // A run started at a later scene talks to its host as a full start does.
    HostCallAndroid::EnsureBridge();

    Engine& engine = Engine::Get();
    int64_t lastFrame = 0;
    bool shot = false;
    auto save = [&]() {
        std::string e;
        shot = true;
        return RenderDevice::Get().SavePng(o.screenshot, &e) ? std::string() : e;
    };
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    Clock::time_point clock = Clock::now();
    for (int64_t frame = 1; !reached; ++frame) {
        if (o.frames && frame > *o.frames) break;
        double dt = o.dt;
        if (!o.headless) {
            if (!Window::PumpEvents()) break;
            Clock::time_point now = Clock::now();
            dt = seconds(now - clock);
            clock = now;
            // A window's screenshot is of the same frame as a headless one: frames of --dt.
            if (frame == 1 || dt <= 0 || picture) dt = o.dt;
        } else if (picture) {
            // Headless, only the frame looked at is drawn (every frame when it is the last one).
            RenderDevice::Get().SetDrawing(shotFrame == 0 || frame == shotFrame);
        }
        engine.Frame(dt);
        lastFrame = frame;
        // A trace that stopped being written would leave the run's record short.
        if (!Trace::error().empty()) {
            Trace::Close();
            return Fail(Trace::error(), 2);
        }
        if (!o.headless) Window::Present();
        if (!engine.FatalError().empty()) {
            Trace::Close();
            return Fail(engine.FatalError());
        }
        if (picture && frame == shotFrame) {
            if (auto e = save(); !e.empty()) return Trace::Close(), Fail(e);
        }
        if (engine.QuitRequested()) break;
        if (!o.headless && !display.vSync) {
            // Without vertical sync, hold about 60 frames a second.
            double spent = seconds(Clock::now() - clock);
            if (spent < 1.0 / 60.0) std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60.0 - spent));
        }
    }
    if (picture && !shot) {
        if (shotFrame != 0 || lastFrame == 0) {
            Trace::Close();
            return Fail("no screenshot: the run ended at frame " + std::to_string(lastFrame) + ", before frame " +
                        std::to_string(shotFrame));
        }
        if (auto e = save(); !e.empty()) return Trace::Close(), Fail(e);
    }
    // How often a sprite was drawn as its stand-in shape for want of its art.
    if (RenderDevice::Get().framesDrawn() > 0) Trace::Event("art_fallback").Int("count", SpriteDrawing::fallbackDraws());
    engine.Shutdown();
    // A scene loading behind the last one goes now, while the audio its sources leave still runs.
    SceneManager::DropPendingAsync();
    Trace::Close();
    if (!Trace::error().empty()) return Fail(Trace::error(), 2);
    return 0;
}
