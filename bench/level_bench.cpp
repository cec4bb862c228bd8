// Frames per second of whole levels, headless on one core: the intro level and the fixture
// level, with the boy walking right into the level loop (death, respawn) as a player would.
// The drawn run also renders every frame at 1280x720 and reports the time its art took to
// load; VOVIV_BENCH_CONTENT points it at another content folder (to compare art).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "app/GameModeStart.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/ArtCache.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/render/SpriteDrawing.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/FixtureLevelContent.hpp"
#include "tests/support/TempDir.hpp"

namespace {

double MaxRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void RunLevel(benchmark::State& state, const std::string& contentRoot, const std::string& scene, bool drawn = false) {
    TempDir data;
    Folders::SetPersistentData(data.path());
    Folders::SetApplicationData(data.path());
    Engine& engine = Engine::Get();
    engine.ResetForTests();
    SceneManager::ResetForTests();
    Trace::SetSink(nullptr);  // no trace, as a plain headless run
    Input::Reset();
    Content::SetRoot(contentRoot);
    RecordLibrary::Clear();
    Globals::ResetForTests();
    if (drawn && !RenderDevice::Get().Open(1280, 720)) {
        state.SkipWithError("no drawing surface");
        return;
    }
    RenderDevice::Get().SetDrawing(drawn);
    ArtCache::ResetStats();
    SpriteDrawing::ResetFallbackDraws();
    StartGameMode("normal", scene);
    std::string error;
    if (!SceneManager::LoadNow(scene, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr double kDt = 1.0 / 60.0;
    if (drawn) {
        // The first drawn frame rasterises the level's art.
        engine.Frame(kDt);
        state.counters["art_load_ms"] = ArtCache::loadSeconds() * 1000.0;
        state.counters["art_pictures"] = static_cast<double>(ArtCache::rasterised());
    }
    Input::SetKey(KeyCode::RightArrow, true);
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(kDt);
        // The intro level leaves for its cinematic after the first death: start it again.
        if (SceneManager::ActiveSceneName() != scene) {
            state.PauseTiming();
            Globals::ResetForTests();
            StartGameMode("normal", scene);
            SceneManager::LoadNow(scene, &error);
            state.ResumeTiming();
        }
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["maxrss_MB"] = MaxRssMB();
    if (drawn) {
        state.counters["art_fallback"] = static_cast<double>(SpriteDrawing::fallbackDraws());
        ArtCache::Clear();
        RenderDevice::Get().Close();
    }
    Input::Reset();
    engine.ResetForTests();
    SceneManager::ResetForTests();
    Trace::SetSink(nullptr);
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
}

void BM_LevelFramesSceneLevel0(benchmark::State& state) { RunLevel(state, VOVIV_SOURCE_CONTENT, "SceneLevel0"); }

void BM_LevelFramesSceneLevel0Drawn(benchmark::State& state) {
    const char* other = std::getenv("VOVIV_BENCH_CONTENT");
    RunLevel(state, other && *other ? other : VOVIV_SOURCE_CONTENT, "SceneLevel0", true);
}

void BM_LevelFramesFixtureLevel(benchmark::State& state) {
    FixtureLevelContent content(std::string(VOVIV_SOURCE_CONTENT) + "/../tests/fixtures/level/LevelFixture.json");
    RunLevel(state, content.root(), FixtureLevelContent::kScene);
}

}  // namespace

BENCHMARK(BM_LevelFramesSceneLevel0)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_LevelFramesSceneLevel0Drawn)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_LevelFramesFixtureLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
