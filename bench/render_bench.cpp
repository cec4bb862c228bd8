/*
 * Times RenderDevice::RenderFrame alone over a fixed scene: the engine's own Frame is never
 * called, so component updates stay out of the figure. The device is opened first, because without
 * a drawing surface the run is skipped before any object is made. One untimed draw comes before
 * the loop, and the engine is reset at both ends so that no objects pass between benchmarks.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Camera.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/TextMesh.hpp"

// One drawn frame of 2,000 sprites and 200 world texts at 1280x720 into the offscreen target.
// Texts are rasterised once, on the first frame; the timed frames reuse their textures.
static void BM_RenderFrame2000Sprites200Texts(benchmark::State& state) {
    Engine::Get().ResetForTests();
    RenderDevice& device = RenderDevice::Get();
    if (!device.Open(1280, 720)) {
        state.SkipWithError("no drawing surface");
        return;
    }
    device.SetDrawing(true);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 10;
    // A fixed seed gives the same positions and angles on each run, so two figures compare the
    // same picture.
    Random::InitState(3);
    const char* sprites[] = {"ground", "spike", "boy", "platform", "saw", "memento"};
    for (int i = 0; i < 2000; ++i) {
        GameObject* g = GameObject::Create("s");
        g->transform().SetPosition({Random::Range(-18.f, 18.f), Random::Range(-10.f, 10.f), 0});
        // One sprite in four, 500 in all, is turned by up to 90 degrees; the rest keep their
        // default rotation.
        if (i % 4 == 0) g->transform().localEulerAngles = {0, 0, Random::Range(0.f, 90.f)};
        auto* r = g->AddComponent<SpriteRenderer>();
        r->SetSprite(sprites[i % 6]);
        // Orders run from 0 to 6, below the texts' 10. As 6 and 7 share no factor, each picture
        // occurs in each order: sprite 0 and sprite 6 are both "ground", with orders 0 and 6.
        r->sortingOrder = i % 7;
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* g = GameObject::Create("t");
        g->transform().SetPosition({Random::Range(-18.f, 14.f), Random::Range(-9.f, 10.f), 0});
        auto* t = g->AddComponent<TextMesh>();
        t->text = "Text number " + std::to_string(i);
        t->characterSize = 0.5f;
        t->sortingOrder = 10;
    }
    device.RenderFrame();
    for (auto _ : state) device.RenderFrame();
    device.Close();
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_RenderFrame2000Sprites200Texts)->Unit(benchmark::kMillisecond);
