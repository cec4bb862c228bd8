// Drawn frames as a player sees them, and the first frame of a level.
//
// BM_WindowFrame/<scene>: each level and screen scene in a real window at 1280x720 without
// vertical sync (a display, or Xvfb: `make bench-window`), with the floor frame beside it in
// the same run: clearing, one full-screen picture and presenting through the same renderer.
// Figures are CPU time of the whole process (the driver's threads too), medians over the
// timed frames: frame_ms, floor_ms, their ratio, and game_ms, the game's own work in a frame
// (everything but the renderer's calls and the driver).
//
// BM_LevelFirstFrame/<level>: a level loaded as the game loads it, in the background behind
// the scene shown before it, drawn offscreen at 1280x720 with a window's handling of art (a
// picture not yet made at the size drawn is drawn from another size for a few frames). Each
// figure is the median over the timed loads of the main thread's CPU time, which the other
// work on a busy machine does not inflate as it does the wall clock. The first load of the
// process is not timed: it meets cold caches (the glyphs of the interface's texts) that no
// later level meets. Per level:
//   first_ms      the level's first frame (its Start calls, first spawns, first drawing)
//   tenth_ms      its tenth frame, the steady cost
//   extra_ms      the first frame less the tenth of the same load: the hitch a player sees
//                 as the level shows (paired per load, so a load the machine slowed as a
//                 whole counts as little as one it did not)
//   first_art_ms  the part of the first frame spent making pictures from content/art
//   loading_ms    the slowest frame while the level loads behind the scene before it (where
//                 the level is built and its art is made)
//
// BM_HeadlessFrame/<scene>: a plain headless frame (nothing drawn), median.
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/DisplaySettings.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/render/Window.hpp"
#include "platform/store/Files.hpp"
#include "platform/ui/Fonts.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr double kDt = 1.0 / 60.0;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ProcessCpu() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpu() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool IsLevel(const std::string& scene) { return scene.rfind("SceneLevel", 0) == 0; }

// Engine, folders and content as a plain run has them.
struct Session {
    TempDir data;
    Session() {
        static const bool hooked = [] {
            Engine::Get().AddHook(EnginePhase::FrameBegin, [] {
                Input::BeginFrame();
                VirtualInput::BeginFrame();
            });
            return true;
        }();
        (void)hooked;
        Folders::SetPersistentData(data.path());
        Folders::SetApplicationData(data.path());
        Engine::Get().ResetForTests();
        SceneManager::ResetForTests();
        Trace::SetSink(nullptr);
        Input::Reset();
        Content::SetRoot(VOVIV_SOURCE_CONTENT);
        RecordLibrary::Clear();
        Globals::ResetForTests();
    }
    ~Session() {
        Input::Reset();
        Engine::Get().ResetForTests();
        SceneManager::ResetForTests();
        Trace::SetSink(nullptr);
        RecordLibrary::Clear();
    }
};

bool Start(const std::string& scene, std::string& error) {
    Globals::ResetForTests();
    if (IsLevel(scene)) StartGameMode("normal", scene);
    return SceneManager::LoadNow(scene, &error);
}

// One frame as the runner has it in a window: the engine's frame, then the present.
void WindowFrame() {
    Window::PumpEvents();
    Engine::Get().Frame(kDt);
    Window::Present();
}

// The floor: clear, one full-screen picture, present, through the window's renderer.
double FloorFrameSeconds(SDL_Texture* picture) {
    RenderDevice& d = RenderDevice::Get();
    const Vector2 corners[4] = {{0, 0}, {static_cast<float>(d.width()), 0},
                                {static_cast<float>(d.width()), static_cast<float>(d.height())},
                                {0, static_cast<float>(d.height())}};
    double t0 = ProcessCpu();
    SDL_SetRenderDrawColor(d.renderer(), 20, 20, 30, 255);
    SDL_RenderClear(d.renderer());
    d.DrawTexture(picture, corners, Color::white());
    d.Flush();
    Window::Present();
    return ProcessCpu() - t0;
}

bool OpenWindow(std::string& why) {
    if (Window::isOpen()) return true;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        why = "no display: run under Xvfb (make bench-window)";
        return false;
    }
    DisplaySettings s;
    s.vSync = false;  // 1280x720 in a window
    DisplaySettings::SetSource([s] { return s; });
    return Window::Open(s, &why);
}

void WindowFrameBench(benchmark::State& state, const std::string& scene) {
    std::string error;
    if (!OpenWindow(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Session session;
    Fonts::Available();
    RenderDevice& d = RenderDevice::Get();
    d.SetDrawing(true);
    // A full-screen picture for the floor, made on the window's renderer.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, d.width(), d.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(pic, nullptr, 0xFF4A6080u);
    SDL_Texture* picture = SDL_CreateTextureFromSurface(d.renderer(), pic);
    SDL_FreeSurface(pic);
    if (!Start(scene, error)) {
        SDL_DestroyTexture(picture);
        state.SkipWithError(error.c_str());
        return;
    }
    if (IsLevel(scene)) Input::SetKey(KeyCode::RightArrow, true);
    for (int i = 0; i < 20; ++i) WindowFrame();  // the first frames out of the figures
    std::vector<double> frames, floors, game;
    for (auto _ : state) {
        if (SceneManager::ActiveSceneName() != scene) {
            state.PauseTiming();
            Start(scene, error);
            for (int i = 0; i < 5; ++i) WindowFrame();
            state.ResumeTiming();
        }
        floors.push_back(FloorFrameSeconds(picture));
        Window::PumpEvents();
        // The game's side: an undrawn frame of the engine, then the drawn frame's collecting
        // and sorting of its items.
        d.SetDrawing(false);
        double g0 = ThreadCpu();
        Engine::Get().Frame(kDt);
        double update = ThreadCpu() - g0;
        d.SetDrawing(true);
        double t0 = ProcessCpu();
        Engine::Get().Frame(kDt);
        Window::Present();
        double t = ProcessCpu() - t0;
        frames.push_back(t);
        game.push_back(update + d.collectSeconds());
        state.SetIterationTime(t);
    }
    SDL_DestroyTexture(picture);
    Input::Reset();
    const double frame = Median(frames), floor = Median(floors);
    state.counters["frame_ms"] = frame * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = floor > 0 ? frame / floor : 0;
    state.counters["game_ms"] = Median(game) * 1e3;
}

// A level loaded in the background behind an empty scene, drawn offscreen, then its frames.
constexpr int kFirstFrameLoads = 7;
void FirstFrameBench(benchmark::State& state, const std::string& level) {
    if (Window::isOpen()) {
        state.SkipWithError("a window is open: run the first frames apart from the window's (make bench-window does)");
        return;
    }
    static bool warm = false;  // the process's first load, untimed
    std::vector<double> first, tenth, extra, firstArt, loading;
    for (auto _ : state) {
        const int loads = warm ? 1 : 2;
        warm = true;
        for (int n = 0; n < loads; ++n) {
            const bool timed = n == loads - 1;
            Session session;
            Fonts::Available();  // as the runner does at start
            ArtCache::Clear();
            RenderDevice& d = RenderDevice::Get();
            if (!d.Open(1280, 720)) {
                state.SkipWithError("no drawing surface");
                return;
            }
            d.SetDrawing(true);
            d.SetDeferArt(true);  // as a window draws
            Globals::ResetForTests();
            StartGameMode("normal", level);
            SceneManager::LoadSceneAsync(level);
            double slowest = 0;  // the loading frame that builds the level and makes its art
            for (int i = 0; i < 10 && SceneManager::ActiveSceneName() != level; ++i) {
                const double t0 = ThreadCpu();
                Engine::Get().Frame(kDt);
                slowest = std::max(slowest, ThreadCpu() - t0);
            }
            if (SceneManager::ActiveSceneName() != level) {
                state.SkipWithError("the level did not load");
                return;
            }
            std::vector<double> t;
            double art = 0;
            for (int i = 0; i < 10; ++i) {
                ArtCache::ResetStats();
                const double t0 = ThreadCpu();
                Engine::Get().Frame(kDt);
                t.push_back(ThreadCpu() - t0);
                if (i == 0) art = ArtCache::loadSeconds();
            }
            d.Close();
            ArtCache::Clear();
            if (!timed) continue;
            loading.push_back(slowest);
            firstArt.push_back(art);
            first.push_back(t.front());
            tenth.push_back(t.back());
            extra.push_back(t.front() - t.back());
            state.SetIterationTime(t.front());
        }
    }
    state.counters["first_ms"] = Median(first) * 1e3;
    state.counters["tenth_ms"] = Median(tenth) * 1e3;
    state.counters["extra_ms"] = Median(extra) * 1e3;
    state.counters["first_art_ms"] = Median(firstArt) * 1e3;
    state.counters["loading_ms"] = Median(loading) * 1e3;
}

void HeadlessFrameBench(benchmark::State& state, const std::string& scene) {
    Session session;
    RenderDevice::Get().Close();
    std::string error;
    if (!Start(scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (IsLevel(scene)) Input::SetKey(KeyCode::RightArrow, true);
    for (int i = 0; i < 30; ++i) Engine::Get().Frame(kDt);
    std::vector<double> frames;
    for (auto _ : state) {
        if (SceneManager::ActiveSceneName() != scene) {
            state.PauseTiming();
            Start(scene, error);
            for (int i = 0; i < 5; ++i) Engine::Get().Frame(kDt);
            state.ResumeTiming();
        }
        double t0 = ThreadCpu();
        Engine::Get().Frame(kDt);
        double t = ThreadCpu() - t0;
        frames.push_back(t);
        state.SetIterationTime(t);
    }
    Input::Reset();
    state.counters["median_us"] = Median(frames) * 1e6;
}

std::vector<std::string> Scenes() {
    std::string error;
    std::vector<std::string> out;
    for (const std::string& s : Content::SceneList(&error))
        if (s.rfind("SceneTest", 0) != 0) out.push_back(s);  // developers' test scenes are neither
    return out;
}

[[maybe_unused]] const bool registered = [] {
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
    for (const std::string& s : Scenes()) {
        benchmark::RegisterBenchmark(("BM_WindowFrame/" + s).c_str(), WindowFrameBench, s)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(60)
            ->UseManualTime();
        if (IsLevel(s))
            benchmark::RegisterBenchmark(("BM_LevelFirstFrame/" + s).c_str(), FirstFrameBench, s)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kFirstFrameLoads)
                ->UseManualTime();
    }
    for (const char* s : {"SceneLevel1a", "SceneMap"})
        benchmark::RegisterBenchmark((std::string("BM_HeadlessFrame/") + s).c_str(), HeadlessFrameBench, std::string(s))
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(2000)
            ->UseManualTime();
    return true;
}();

}  // namespace
