// BM_Spawn/<template>: one instance of a template a level makes in its first frame, built and
// activated as ObjectPool::Spawn makes a new one (its Awake and OnEnable included).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Template.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/store/Files.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// The library may call this several times while it settles on an iteration count, so each call
// builds its state from nothing. The temporary folder lives until the function returns and thus
// outlasts the loop that may use it.
void SpawnBench(benchmark::State& state, const std::string& path) {
    TempDir data;
    Folders::SetPersistentData(data.path());
    Folders::SetApplicationData(data.path());
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
    Engine& engine = Engine::Get();
    engine.ResetForTests();
    SceneManager::ResetForTests();
    std::string error;
    Template t = Template::Load(path, &error);
    if (!t) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.Frame(1.0 / 60.0);
    for (auto _ : state) {
        GameObject* go = ObjectPool::Spawn(t, Vector3{});
        // The clock stops right after Spawn, so the null check, the Destroy and the frame that
        // follows are not counted.
        state.PauseTiming();
        if (!go) {
            state.SkipWithError("the template did not instantiate");
            break;
        }
        Destroy(go);
        engine.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
    engine.ResetForTests();
    SceneManager::ResetForTests();
}

// The initialiser runs before main, so the benchmarks are registered by the time main runs them.
const bool kRegistered = [] {
    for (const char* p : {"templates/CharacterDialogue.json", "templates/CharacterBubbleNarrative.json",
                          "templates/GameCesPanel.json"}) {
        std::string name = p;
        // "templates/GameCesPanel.json" loses its folder here and its extension on the next line,
        // leaving "GameCesPanel" for the benchmark's name.
        name = name.substr(name.find('/') + 1);
        name = name.substr(0, name.find('.'));
        benchmark::RegisterBenchmark(("BM_Spawn/" + name).c_str(), SpawnBench, std::string(p))
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
