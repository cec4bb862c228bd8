#include "state/RunBook.hpp"

#include "platform/core/Log.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/DeathReport.hpp"
#include "state/Globals.hpp"
#include "state/LevelData.hpp"
#include "state/ObstacleData.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StageData.hpp"

namespace {
// A life fewer, and the journal entry and the total when the obstacle counts; a narrative
// run counts nothing.
void Count(DeathReport& death) {
    if (death.narrative) return;
    Globals::LoseALife();
    if (!death.obstacleCounts) return;
    death.counted = true;
    // The obstacle framework has already logged an obstacle without a record.
    if (death.obstacleRecord) death.obstacleRecord->isUnlocked = true;
    QAVDataManager* data = QAVDataManager::Instance();
    data->SetNumTotalDeaths(data->numTotalDeaths() + 1);
}

// First match wins. The intro level belongs to no stage: its only way out is the boy's
// scripted death, so a reality run does not end there.
DeathReport::Outcome Decide(const DeathReport& death) {
    using Outcome = DeathReport::Outcome;
    if (death.realityRun && RunBook::BelongsToAStage(death.level.get())) return Outcome::RealityRunEnds;
    if (death.narrative) return Outcome::NarrativeRestart;
    if (Globals::gameNumDeaths <= 0) return Outcome::DeathScreen;
    return Outcome::Restart;
}

void KeepRealityRun(const DeathReport& death) {
    Globals::realityRun_obstacle = death.obstacleRecord;
    Globals::realityRun_level = death.level;
    RunBook::AddLevelTotals(death.level.get());
    QAVDataManager* data = QAVDataManager::Instance();
    if (!data->playerData || !data->playerData->realityRun) return;
    auto& run = *data->playerData->realityRun;
    run.lastTimeStamp = DateTimeUtils::GetUnixTime();
    run.lastDuration = Globals::gameTimer;
    run.lastLevel = death.level ? death.level->id : std::string();
    // An obstacle without a record ends the run all the same, with no obstacle named.
    if (!death.obstacleRecord) Debug::LogError("RealityRunKilled: the obstacle has no record");
    run.lastObstacle = death.obstacleRecord ? death.obstacleRecord->id : std::string();
}

const bool kTakesDeaths = [] {
    DeathReport::Receive(DeathReport::Owner::Run, [](DeathReport& death) {
        if (death.step == DeathReport::Step::Died) {
            Count(death);
            death.outcome = Decide(death);
        } else if (death.step == DeathReport::Step::RunEnds) {
            KeepRealityRun(death);
        }
    });
    return true;
}();
}  // namespace

void RunBook::AddLevelTotals(LevelData* level) {
    if (!level) {
        Debug::LogError("QAVLevelManager: the level has no record; its time and deaths are not kept");
        return;
    }
    level->totalPlayTime += Globals::levelTimer;
    level->totalDeaths += Globals::levelNumDeaths;
}

bool RunBook::BelongsToAStage(const LevelData* level) {
    QAVDataManager* data = QAVDataManager::Instance();
    if (!level || !data) return true;
    for (const auto& stage : data->stages)
        if (stage)
            for (const auto& l : stage->levels)
                if (l.get() == level) return true;
    return false;
}
