/*
 * Tests stage and level progress against the achievement rules, unlocks the matching ids through
 * the data manager and passes unlocked ones to Steam. Stage indexes count from 0, while the
 * numbers in the ids count from 1. The all-stages checks run the per-stage ones first, because
 * they then read the records those may have unlocked. Setting a Steam achievement only raises a
 * flag; the coroutine started in OnEnable does the storing.
 */
#include "state/AchievementManager.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/steam/SteamUserStats.hpp"
#include "state/QAVDataManager.hpp"

REGISTER_COMPONENT(AchievementManager);

void AchievementManager::OnEnable() {
    m_bRequestedStats = false;
    m_bStatsValid = false;
    // Stopping the old loop first keeps a second enable from leaving two running. m_bStoreStats is
    // not cleared above, so a store still waiting is picked up by the new loop.
    StopCoroutine("EvaluateAchievements");
    StartCoroutine("EvaluateAchievements", EvaluateAchievements());
}

Routine AchievementManager::EvaluateAchievements() {
    while (true) {
        if (m_bStoreStats) m_bStoreStats = !SteamUserStats::Get().StoreStats();
        co_await waitFor1Second;
    }
}

const StageData* AchievementManager::StageAt(int stageIndex) const {
    if (!dataManager || stageIndex < 0 || stageIndex >= static_cast<int>(dataManager->stages.size())) return nullptr;
    return dataManager->stages[stageIndex].get();
}

void AchievementManager::Unlock(const std::string& id) {
    if (!dataManager) return;
    auto record = dataManager->GetAchievement(id);
    if (!record) return;
    // Read before the unlock below can change it, so that the trace event marks only a first
    // unlock.
    bool fresh = !record->isUnlocked;
    dataManager->UnlockAchievement(id);
    if (fresh) Trace::Event("achievement").Str("id", id);
}

// Uses dataManager without a test, so callers must have checked it.
bool AchievementManager::AllStagesDone(const std::string& prefix) const {
    for (int n = 1; n <= kCheckedStages; ++n) {
        auto record = dataManager->GetAchievement(prefix + std::to_string(n));
        if (record && !record->isUnlocked) return false;
    }
    return true;
}

void AchievementManager::CheckBeatTheGame() {
    if (!dataManager) return;
    // These start true and a single failing level turns them false. Null stages and levels are
    // passed over, and a null stage still uses up its number, so index 2 is "beatstage3" either
    // way.
    bool allStages = true, noNarrative = true, noGoldfish = true;
    auto& stages = dataManager->stages;
    for (size_t i = 0; i < stages.size(); ++i) {
        if (!stages[i]) continue;
        bool stageOk = true;
        for (auto& level : stages[i]->levels) {
            if (!level) continue;
            if (!level->isBeaten || level->isBeatenWithNarrative) stageOk = false;
            noNarrative = noNarrative && !level->isBeatenWithNarrative;
            noGoldfish = noGoldfish && level->isBeatenWithoutGoldfish;
        }
        if (stageOk)
            Unlock("beatstage" + std::to_string(i + 1));
        else
            allStages = false;
    }
    if (allStages && noNarrative) {
        Unlock("qavvoviv");
        if (noGoldfish) Unlock("qavvovivnogoldfish");
    }
}

void AchievementManager::CheckDeathAtStage(int stageIndex) {
    const StageData* stage = StageAt(stageIndex);
    if (!stage) return;
    // Each level's best must be below the limit by itself; deaths are not added up. Bests of 0, 2
    // and 1 earn the tiers for 9 and 3 but not the one for 1, which needs no deaths at all.
    for (uint32_t t : {9u, 3u, 1u}) {
        bool passed = true;
        for (auto& level : stage->levels) {
            if (!level) continue;
            if (!level->isBeaten || level->isBeatenWithNarrative || level->bestDeaths >= t) {
                passed = false;
                break;
            }
        }
        if (passed) Unlock("under" + std::to_string(t) + "deaths" + std::to_string(stageIndex + 1));
    }
}

void AchievementManager::CheckDeathAllStages() {
    if (!dataManager) return;
    for (int i = 0; i < kCheckedStages; ++i) CheckDeathAtStage(i);
    if (AllStagesDone("under1deaths")) Unlock("deathcheater");
}

void AchievementManager::CheckSpeedrunTimeAtStage(int stageIndex) {
    const StageData* stage = StageAt(stageIndex);
    if (!stage || !stage->isBeaten()) return;
    // The tier comes before the stage number in the id: the first threshold at stage index 2 gives
    // "speedrun13". Tiers are tested independently, so one time can earn several, and a time of
    // zero earns none.
    for (size_t k = 1; k <= stage->speedRunThresholds.size(); ++k) {
        if (stage->speedRunTime > Mathf::Epsilon && stage->speedRunTime <= stage->speedRunThresholds[k - 1])
            Unlock("speedrun" + std::to_string(k) + std::to_string(stageIndex + 1));
    }
}

void AchievementManager::CheckSpeedrunTimeAllStages() {
    if (!dataManager) return;
    for (int i = 0; i < kCheckedStages; ++i) CheckSpeedrunTimeAtStage(i);
    // The prefix already ends in tier 3, so this looks at "speedrun31" to "speedrun35".
    if (AllStagesDone("speedrun3")) Unlock("speedrun");
}

void AchievementManager::CheckUnlockObstaclesAtStage(int stageIndex) {
    if (!StageAt(stageIndex)) return;  // a missing stage has no entries but must not qualify
    // One locked entry ends the check, while an existing stage with an empty list passes.
    for (auto& o : dataManager->GetObstaclesAtStage(stageIndex))
        if (o && !o->isUnlocked) return;
    Unlock("allobstacles" + std::to_string(stageIndex + 1));
}

void AchievementManager::CheckUnlockObstaclesAllStages() {
    if (!dataManager) return;
    for (int i = 0; i < kCheckedStages; ++i) CheckUnlockObstaclesAtStage(i);
    if (AllStagesDone("allobstacles")) Unlock("allobstacles");
}

void AchievementManager::CheckUnlockMementosAtStage(int stageIndex) {
    if (!StageAt(stageIndex)) return;
    // Works as for obstacles: null entries don't count against the stage.
    for (auto& m : dataManager->GetMementosAtStage(stageIndex))
        if (m && !m->isUnlocked) return;
    Unlock("allmementos" + std::to_string(stageIndex + 1));
}

void AchievementManager::CheckUnlockMementosAllStages() {
    if (!dataManager) return;
    for (int i = 0; i < kCheckedStages; ++i) CheckUnlockMementosAtStage(i);
    if (AllStagesDone("allmementos")) Unlock("allmementos");
}

void AchievementManager::UnlockRealityRun() { Unlock("realityrun"); }

void AchievementManager::CheckSteamAchievements() {
    if (!dataManager) return;
    // Goes through all the unlocked records on each call, not just new ones.
    for (auto& a : dataManager->achievements)
        if (a && a->isUnlocked) UnlockSteamAchievement(a->id);
}

void AchievementManager::UnlockSteamAchievement(const std::string& achievementId) {
    ISteamUserStats& steam = SteamUserStats::Get();
    // Until Steam is initialised the request is dropped without being queued; a later
    // CheckSteamAchievements makes up for it by sending the unlocked records again.
    if (!steam.IsInitialised()) return;
    steam.SetAchievement(achievementId);
    Debug::Log("UnlockAchievement " + achievementId);
    m_bStoreStats = true;
}
