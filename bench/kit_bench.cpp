// Cost of the platformer kit: one frame holding exactly one physics step, with every
// character's behaviour and raycast controller, among 2,000 static colliders.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"

namespace {

GameObject* StaticBox(float x, float y, float w, float h) {
    GameObject* go = GameObject::Create("Box");
    go->layer = 8;
    go->transform().SetPosition({x, y, 0});
    go->AddComponent<BoxCollider2D>()->size = {w, h};
    return go;
}

// A ground of 1,000 one-unit tiles and 1,000 ledges above it, with `characters` walking
// and jumping along it.
std::vector<CharacterBehaviour*> BuildLevel(int characters) {
    for (int i = 0; i < 1000; ++i) StaticBox(i + 0.5f, -0.5f, 1, 1);
    for (int i = 0; i < 1000; ++i) StaticBox(i + 0.5f, 3.f + (i % 3), 0.8f, 0.3f);
    std::vector<CharacterBehaviour*> out;
    for (int i = 0; i < characters; ++i) {
        GameObject* go = GameObject::Create("Character");
        go->layer = 9;
        go->transform().SetPosition({5.f * i + 2.5f, 0.7f, 0});
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        go->AddComponent<RaycastController>();
        auto* c = go->AddComponent<CharacterBehaviour>();
        c->SetHorizontalMove(i % 2 ? 1.f : -1.f);
        out.push_back(c);
    }
    return out;
}

void BM_KitFrameWithCharacters(benchmark::State& state) {
    Engine& engine = Engine::Get();
    engine.ResetForTests();
    Time::SetFixedDeltaTime(0.02f);
    auto characters = BuildLevel(static_cast<int>(state.range(0)));
    Physics2D::IgnoreLayerCollision(9, 9);
    for (int i = 0; i < 5; ++i) engine.Frame(0.02);  // first starts, landing
    int64_t frame = 0;
    for (auto _ : state) {
        // Turn now and then, jump now and then, so every path of the controller runs.
        if (frame % 60 == 0)
            for (auto* c : characters) c->SetHorizontalMove(-c->HorizontalMove());
        if (frame % 45 == 0)
            for (auto* c : characters) c->JumpStart();
        engine.Frame(0.02);  // exactly one physics step
        ++frame;
    }
    state.counters["characters"] = static_cast<double>(characters.size());
    Physics2D::IgnoreLayerCollision(9, 9, false);
    engine.ResetForTests();
}
BENCHMARK(BM_KitFrameWithCharacters)->Arg(0)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
