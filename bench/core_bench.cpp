// Cost of the engine core: one frame of many scripted objects, and messages up a hierarchy.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

namespace {

// Gives an object two kinds of per-frame work, an Update call and a coroutine resume, each just a
// counter increment, so the time measured is mostly engine dispatch.
class BenchStepper : public Behaviour {
    VOVIV_COMPONENT(BenchStepper, Behaviour)
public:
    int frames = 0, resumes = 0;
    void Start() override { StartCoroutine("TickCo", TickCo()); }
    void Update() override { ++frames; }
    Routine TickCo() {
        // Never finishes by itself; without the co_await the loop would spin forever inside one
        // resume.
        for (;;) {
            ++resumes;
            co_await NextFrame{};
        }
    }
};

class BenchReceiver : public Behaviour {
    VOVIV_COMPONENT(BenchReceiver, Behaviour)
public:
    // The text must match the one passed to SendMessageUpwards below.
    static void DeclareMessages(MessageBinder<BenchReceiver>& m) { m("ObjectTouched", &BenchReceiver::Touched); }
    int count = 0;
    void Touched() { ++count; }
};

void BM_FrameOf1000SteppingObjects(benchmark::State& state) {
    Engine& engine = Engine::Get();
    // The engine is one shared instance, so objects left from another benchmark would add to these
    // frames.
    engine.ResetForTests();
    for (int i = 0; i < 1000; ++i) GameObject::Create("Stepper")->AddComponent<BenchStepper>();
    engine.Frame(1.0 / 60.0);  // first starts
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    engine.ResetForTests();
}
BENCHMARK(BM_FrameOf1000SteppingObjects)->Unit(benchmark::kMicrosecond);

void BM_100kMessagesUpFiveLevels(benchmark::State& state) {
    Engine& engine = Engine::Get();
    engine.ResetForTests();
    GameObject* parent = GameObject::Create("Level0");
    parent->AddComponent<BenchReceiver>();
    // Each child becomes the next parent, so the chain runs from Level0 to Level4 and parent ends
    // at the deepest.
    for (int depth = 1; depth < 5; ++depth) {
        GameObject* child = GameObject::Create("Level" + std::to_string(depth));
        child->transform().SetParent(&parent->transform());
        child->AddComponent<BenchReceiver>();
        parent = child;
    }
    GameObject* sender = parent;
    // One iteration is the whole batch: 50 ms reported would mean 500 ns per send.
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i) sender->SendMessageUpwards("ObjectTouched", {}, true);
    engine.ResetForTests();
}
BENCHMARK(BM_100kMessagesUpFiveLevels)->Unit(benchmark::kMillisecond);

}  // namespace
