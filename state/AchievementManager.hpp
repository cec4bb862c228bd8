#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

class QAVDataManager;
class StageData;

// Decides which achievements the selected slot has earned and mirrors every unlock to the
// Steam client. Added by the data manager to its own object.
class AchievementManager : public Component {
    VOVIV_COMPONENT(AchievementManager, Component)
public:
    Ref<QAVDataManager> dataManager;
    std::string m_GameID;
    bool m_bRequestedStats = false;
    bool m_bStatsValid = false;
    bool m_bStoreStats = false;  // achievements were set; the statistics still wait to be stored
    WaitForSeconds waitFor1Second{1};

    void OnEnable() override;

    void CheckBeatTheGame();
    void CheckDeathAtStage(int stageIndex);
    void CheckDeathAllStages();
    void CheckSpeedrunTimeAtStage(int stageIndex);
    void CheckSpeedrunTimeAllStages();
    void CheckUnlockObstaclesAtStage(int stageIndex);
    void CheckUnlockObstaclesAllStages();
    void CheckUnlockMementosAtStage(int stageIndex);
    void CheckUnlockMementosAllStages();
    void UnlockRealityRun();
    void CheckSteamAchievements();
    void UnlockSteamAchievement(const std::string& achievementId);
    // The client's achievement-stored notification; nothing subscribes it.
    void OnSteamAchievementStored() {}

    // Stores the statistics whenever achievements were set, retrying each second until it works.
    Routine EvaluateAchievements();

    static constexpr int kCheckedStages = 5;  // the per-stage families cover stages 1 to 5

private:
    // Unlocks `id` when it has a record; an id without one earns nothing.
    void Unlock(const std::string& id);
    const StageData* StageAt(int stageIndex) const;
    // True when each of prefix + 1 .. prefix + 5 is unlocked or has no record.
    bool AllStagesDone(const std::string& prefix) const;
};
