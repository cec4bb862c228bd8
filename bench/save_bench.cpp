// Cost of a save with every record of the game unlocked in the selected slot (snapshot, JSON,
// binary wrapping, write and rename), and of reading that file back at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "platform/core/Engine.hpp"
#include "platform/store/Files.hpp"
#include "state/QAVDataManager.hpp"

namespace {
namespace fs = std::filesystem;

fs::path BenchFolder() {
    fs::path dir = fs::temp_directory_path() / ("voviv-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Folders::SetPersistentData(dir.string());
    return dir;
}

// A manager with slot 0 selected and every record unlocked.
QAVDataManager* FullManager() {
    Engine::Get().ResetForTests();
    QAVDataManager* dm = QAVDataManager::Instance();
    dm->InitNewSaveData(0);
    dm->SelectSaveData(0);
    float t = 30;
    for (auto& l : dm->levels) {
        l->totalPlayTime = t * 3.5f;
        l->totalDeaths = 12;
        l->BeatTheLevel(t += 7.25f, 3, false, false);
    }
    for (auto& s : dm->stages) {
        s->isUnlocked = true;
        s->CompareAndSetBestSpeedrunTime(612.75f, 9);
    }
    for (auto& o : dm->obstacles) o->isUnlocked = o->isRead = true;
    for (auto& m : dm->mementos) m->isUnlocked = m->isRead = true;
    for (auto& m : dm->memos) m->isUnlocked = m->isRead = true;
    for (auto& a : dm->achievements) a->isUnlocked = a->isRead = a->isClaimed = true;
    for (auto& a : dm->talents) a->isUnlocked = true;
    for (auto& l : dm->levels) dm->playerData->DoneCutScene("cutscene_" + l->id);
    dm->SetTimePlayed(86400.5f);
    dm->SetNumTotalDeaths(4321);
    return dm;
}

void BM_SaveDataAllUnlocked(benchmark::State& state) {
    fs::path dir = BenchFolder();
    QAVDataManager* dm = FullManager();
    for (auto _ : state) dm->SaveData();
    state.counters["bytes"] = static_cast<double>(fs::file_size(dir / dm->fileName));
    Engine::Get().ResetForTests();
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveDataAllUnlocked)->Unit(benchmark::kMillisecond);

void BM_StartupLoadOfFullFile(benchmark::State& state) {
    fs::path dir = BenchFolder();
    FullManager()->SaveData();
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Get().ResetForTests();
        state.ResumeTiming();
        QAVDataManager* dm = QAVDataManager::Instance();  // builds the lists, resets and reads the file
        benchmark::DoNotOptimize(dm->saves[0].levels.size());
    }
    Engine::Get().ResetForTests();
    fs::remove_all(dir);
}
BENCHMARK(BM_StartupLoadOfFullFile)->Unit(benchmark::kMillisecond);

}  // namespace
