// How the cost of a frame grows with what a level holds. The intro level is grown by
// generated units (a ground tile with its collider and sprite, an obstacle with a trigger and
// three stencil spikes), placed either in the camera's view or far away from it, and played
// headless as a person would (the boy walks right into the level loop). Beside it: a physics
// step of 2,000 resting static colliders against plain Box2D with the same bodies, and drawn
// frames of the intro level and of the death screen.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <system_error>

#include "app/GameModeStart.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/detail/World.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/store/Files.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenDead.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/FixtureLevelContent.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kScene = "SceneLevel0";

// The game's content with the intro level replaced by a grown copy.
class CrowdContent {
public:
    CrowdContent(int units, bool inView) {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("voviv-crowd-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root_ / "scenes");
        const fs::path source = VOVIV_SOURCE_CONTENT;
        for (auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "scenes")
                fs::create_symlink(fs::absolute(entry.path()), root_ / entry.path().filename());
        const std::string own = std::string(kScene) + ".json";
        for (auto& entry : fs::directory_iterator(source / "scenes"))
            if (entry.path().filename() != own)
                fs::create_symlink(fs::absolute(entry.path()), root_ / "scenes" / entry.path().filename());
        std::ifstream in(source / "scenes" / own);
        json scene = json::parse(in);
        json pit;
        for (auto& o : scene["objects"])
            if (o["name"] == "Pit") pit = o;
        for (int i = 0; i < units; ++i) {
            // In view: a grid above the boy's path, inside the camera and the level bounds.
            // Far away: a row well outside both.
            float x = inView ? -6.f + static_cast<float>(i % 40) * 0.55f : 2000.f + static_cast<float>(i) * 4.f;
            float y = inView ? 5.f + static_cast<float>(i / 40 % 10) * 0.45f : 500.f;
            json tile = {{"name", "CrowdGround" + std::to_string(i)},
                         {"layer", "Platforms"},
                         {"position", {x, y}},
                         {"components",
                          {{{"type", "BoxCollider2D"}, {"size", {1, 1}}},
                           {{"type", "SpriteRenderer"}, {"sprite", "ground"}, {"sortingLayerName", "Platforms"}}}}};
            json obstacle = pit;
            obstacle["name"] = "CrowdPit" + std::to_string(i);
            obstacle["position"] = {x, y + 1.f};
            scene["objects"].push_back(tile);
            scene["objects"].push_back(obstacle);
        }
        std::ofstream(root_ / "scenes" / own) << scene.dump();
    }
    ~CrowdContent() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string root() const { return root_.string(); }

private:
    fs::path root_;
};

void StartLevel(const std::string& scene, std::string& error) {
    Globals::ResetForTests();
    StartGameMode("normal", scene);
    SceneManager::LoadNow(scene, &error);
}

// Engine, folders and content as a plain headless run has them; `content` stays in force
// until the returned guard goes.
struct Session {
    TempDir data;
    explicit Session(const std::string& content) {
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
        Content::SetRoot(content);
        RecordLibrary::Clear();
    }
    ~Session() {
        Input::Reset();
        Engine::Get().ResetForTests();
        SceneManager::ResetForTests();
        Trace::SetSink(nullptr);
        RenderDevice::Get().Close();
        Content::SetRoot(VOVIV_SOURCE_CONTENT);
        RecordLibrary::Clear();
    }
};

// Frames of the level with the boy walking right; the level is started again, untimed,
// whenever it leaves for another scene. A frame's time is its own: the frame that leaves the
// level (which drops every object) and the first frame after a start (every first start, the
// first physics step of every collider) are not per-frame costs; they are reported apart, per
// restart, and folded back in by "all_frames_us".
void PlayFrames(benchmark::State& state, const std::string& scene) {
    std::string error;
    StartLevel(scene, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Input::SetKey(KeyCode::RightArrow, true);
    Engine& engine = Engine::Get();
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);  // first starts out of the figures
    using Clock = std::chrono::steady_clock;
    double restartSeconds = 0, allSeconds = 0;
    int64_t restarts = 0, frames = 0;
    bool fresh = false;
    for (auto _ : state) {
        for (;;) {
            auto t0 = Clock::now();
            engine.Frame(1.0 / 60.0);
            double t = std::chrono::duration<double>(Clock::now() - t0).count();
            allSeconds += t;
            ++frames;
            if (SceneManager::ActiveSceneName() != scene) {
                restartSeconds += t;
                ++restarts;
                StartLevel(scene, error);
                fresh = true;
                continue;
            }
            if (fresh) {
                restartSeconds += t;
                fresh = false;
                continue;
            }
            state.SetIterationTime(t);
            break;
        }
    }
    if (restarts) state.counters["restart_ms"] = restartSeconds * 1e3 / static_cast<double>(restarts);
    state.counters["all_frames_us"] = allSeconds * 1e6 / static_cast<double>(std::max<int64_t>(frames, 1));
}

void BM_CrowdFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const bool inView = state.range(1) != 0;
    CrowdContent content(units, inView);
    Session session(content.root());
    PlayFrames(state, kScene);
    state.SetLabel(inView ? "in view" : "far away");
}
BENCHMARK(BM_CrowdFrame)
    ->ArgsProduct({{0, 10, 100, 1000}, {1, 0}})
    ->ArgNames({"units", "inView"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->UseManualTime();

// ---- physics step: 2,000 resting static colliders --------------------------------------------

constexpr int kStatics = 2000;

void BM_PhysicsStepStatics(benchmark::State& state) {
    Engine::Get().ResetForTests();
    Time::SetFixedDeltaTime(0.02f);
    for (int i = 0; i < kStatics; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition({(i % 100) * 1.5f, (i / 100) * 1.5f, 0});
        go->AddComponent<BoxCollider2D>()->size = {1, 1};
    }
    auto& world = physics_detail::World::Get();
    for (int i = 0; i < 3; ++i) Engine::Get().Frame(0.02);  // built and settled
    for (auto _ : state) world.Step(0.02f);
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_PhysicsStepStatics)->Unit(benchmark::kMicrosecond);

// The same world as the engine builds it: colliders that never moved share a few static bodies.
void BM_PhysicsStepStaticsPlainBox2D(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef def;
    b2Body* ground = nullptr;
    for (int i = 0; i < kStatics; ++i) {
        if (i % 64 == 0) ground = world.CreateBody(&def);  // as the engine spreads its ground
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f, b2Vec2((i % 100) * 1.5f, (i / 100) * 1.5f), 0);
        ground->CreateFixture(&box, 0);
    }
    for (int i = 0; i < 3; ++i) world.Step(0.02f, 8, 3);
    for (auto _ : state) world.Step(0.02f, 8, 3);
}
BENCHMARK(BM_PhysicsStepStaticsPlainBox2D)->Unit(benchmark::kMicrosecond);

// ---- drawn frames ----------------------------------------------------------------------------

void BM_DrawnFrameIntroLevel(benchmark::State& state) {
    Session session(VOVIV_SOURCE_CONTENT);
    if (!RenderDevice::Get().Open(1280, 720)) {
        state.SkipWithError("no drawing surface");
        return;
    }
    RenderDevice::Get().SetDrawing(true);
    PlayFrames(state, kScene);
    RenderDevice::Get().SetDrawing(false);
}
BENCHMARK(BM_DrawnFrameIntroLevel)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseManualTime();

// The death screen over the fixture level, once its showing animation has settled.
void BM_DrawnFrameDeathScreen(benchmark::State& state) {
    FixtureLevelContent content(std::string(VOVIV_SOURCE_CONTENT) + "/../tests/fixtures/level/LevelFixture.json");
    Session session(content.root());
    std::string error;
    StartLevel(FixtureLevelContent::kScene, error);
    if (!error.empty() || !RenderDevice::Get().Open(1280, 720)) {
        state.SkipWithError(error.empty() ? "no drawing surface" : error.c_str());
        return;
    }
    Input::SetKey(KeyCode::RightArrow, true);
    Engine& engine = Engine::Get();
    auto shown = [] {
        QAVGUIManager* gui = QAVGUIManager::Instance();
        return gui && gui->screenDead && gui->screenDead->isShown();
    };
    for (int i = 0; i < 3000 && !shown(); ++i) engine.Frame(1.0 / 60.0);
    if (!shown()) {
        state.SkipWithError("the death screen never showed");
        return;
    }
    Input::SetKey(KeyCode::RightArrow, false);
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60.0);
    RenderDevice::Get().SetDrawing(true);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    RenderDevice::Get().SetDrawing(false);
}
BENCHMARK(BM_DrawnFrameDeathScreen)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

// One screenshot of a drawn frame of the intro level.
void BM_Screenshot(benchmark::State& state) {
    Session session(VOVIV_SOURCE_CONTENT);
    std::string error;
    StartLevel(kScene, error);
    RenderDevice& device = RenderDevice::Get();
    if (!error.empty() || !device.Open(1280, 720)) {
        state.SkipWithError(error.empty() ? "no drawing surface" : error.c_str());
        return;
    }
    device.SetDrawing(true);
    Engine::Get().Frame(1.0 / 60.0);
    TempDir dir;
    const std::string path = dir.path() + "/shot.png";
    for (auto _ : state)
        if (!device.SavePng(path, &error)) state.SkipWithError(error.c_str());
    device.SetDrawing(false);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
