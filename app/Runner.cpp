#include "app/Runner.hpp"

#include <cstdio>
#include <memory>

#include "platform/core/Application.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"

#ifndef VOVIV_SOURCE_CONTENT
#define VOVIV_SOURCE_CONTENT "content"
#endif

namespace {
int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "voviv: %s\n", message.c_str());
    return code;
}

// The scripted input of this run, fed at the start of every frame.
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
        Input::BeginFrame();
        VirtualInput::BeginFrame();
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
    if (!o.headless)
        return Fail("windowed play is not there yet; run with --headless (see --help)", 2);

    Application::SetHeadless(o.headless);
    Application::SetLanguageOverride(o.language);
    Content::SetRoot(o.contentDir.empty() ? std::string(VOVIV_SOURCE_CONTENT) : o.contentDir);
    LayerMask::Reload();
    Folders::SetPersistentData(o.dataDir.empty() ? Folders::DefaultPersistentData() : o.dataDir);
    Folders::SetApplicationData(o.appDir.empty() ? Folders::DefaultApplicationData() : o.appDir);
    std::string error;
    if (!Folders::Ensure(Folders::persistentDataPath(), &error)) return Fail(error);
    if (!Folders::Ensure(Folders::applicationDataPath(), &error)) return Fail(error);
    PlayerPrefs::Reload();
    Random::InitState(o.seed);

    Script().reset();
    if (!o.inputFile.empty()) {
        auto script = InputScript::Load(o.inputFile, &error);
        if (!script) return Fail(error, 2);
        Script() = std::make_unique<InputScript>(std::move(*script));
    }
    if (!o.traceFile.empty() && !Trace::Open(o.traceFile)) return Fail(o.traceFile + ": cannot be written");
    HookInput();
    Debug::SetQuiet(false);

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

    if (!SceneManager::LoadNow(first, &error)) {
        Trace::Close();
        return Fail(error);
    }

    Engine& engine = Engine::Get();
    for (int64_t frame = 1; !reached; ++frame) {
        if (o.frames && frame > *o.frames) break;
        engine.Frame(o.dt);
        if (!engine.FatalError().empty()) {
            Trace::Close();
            return Fail(engine.FatalError());
        }
        if (engine.QuitRequested()) break;
    }
    for (auto& root : engine.Roots())
        for (auto& c : root->components()) c->OnApplicationQuit();
    Trace::Close();
    return 0;
}
