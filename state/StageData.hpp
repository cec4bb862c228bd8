#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/AchievementData.hpp"
#include "state/LevelData.hpp"

struct StageSaveDatum {
    std::string id;
    bool isUnlocked = false;
    float speedRunTime = 0;
    uint32_t speedRunDeaths = 0;
    void Fields(Archive& a) {
        a("id", id)("isUnlocked", isUnlocked)("speedRunTime", speedRunTime)("speedRunDeaths", speedRunDeaths);
    }
};

// A stage: its levels in playing order, its achievements and speed-run thresholds, plus the
// progress of the slot in play.
class StageData : public ContentRecord {
public:
    std::string id;
    std::string description;
    int timeHours = 0;
    int timeMinutes = 0;
    std::vector<std::shared_ptr<LevelData>> levels;
    std::vector<std::shared_ptr<AchievementData>> achievements;
    std::vector<float> speedRunThresholds;

    float speedRunTime = 0;  // best speed run in seconds; 0: none yet
    uint32_t speedRunDeaths = 0;
    bool isUnlocked = false;

    virtual ~StageData() = default;
    virtual StageSaveDatum GetSaveDatum() const;
    virtual void SetSaveDatum(const StageSaveDatum& d);
    virtual void CompareAndSetBestSpeedrunTime(float playTime, uint32_t numDeath);

    std::string name() const;
    std::string location() const;
    bool isBeaten() const;  // every level beaten; true without levels
    void ResetSaveData();
    float GetTotalPlayTime() const;
    uint32_t GetTotalDeaths() const;
    void Fields(Archive& a);
};
