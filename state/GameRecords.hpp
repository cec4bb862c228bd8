/*
 * Groups the authored content under one record: the player data, the lists of stages,
 * achievements, talents and memos, and one level and one obstacle entry for completion. Everything
 * is held by shared pointer.
 */
#pragma once
#include <memory>
#include <vector>

#include "state/AchievementData.hpp"
#include "state/ItemData.hpp"
#include "state/LevelData.hpp"
#include "state/ObstacleData.hpp"
#include "state/PlayerData.hpp"
#include "state/StageData.hpp"

// The data manager's authored lists as one record, for a manager that no scene set up.
class GameRecords : public ContentRecord {
public:
    static constexpr const char* kDefaultKey = "game/main";

    std::shared_ptr<PlayerData> playerData;
    std::vector<std::shared_ptr<StageData>> stages;
    std::vector<std::shared_ptr<AchievementData>> achievements;
    std::vector<std::shared_ptr<TalentData>> talents;
    std::vector<std::shared_ptr<MemoData>> memos;
    std::shared_ptr<LevelData> levelCompleted;
    std::shared_ptr<ObstacleData> obstacleCompleted;

    // The strings are the record's keys, so renaming one cuts off content written under it; a new
    // member needs an entry here to take part.
    void Fields(Archive& a) {
        a("playerData", playerData)("stages", stages)("achievements", achievements)("talents", talents)("memos", memos)(
            "levelCompleted", levelCompleted)("obstacleCompleted", obstacleCompleted);
    }
};
