#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "state/AchievementData.hpp"
#include "state/ItemData.hpp"
#include "state/LevelData.hpp"
#include "state/PlayerData.hpp"
#include "state/StageData.hpp"

// One save slot: the saved forms of every record, in the record lists' order.
struct SaveData {
    int64_t timeStampCreated = 0;
    int64_t timeStampLastUpdated = 0;
    bool isActive = false;
    uint32_t storyMode = 0;
    PlayerSaveDatum playerData;
    std::vector<TalentSaveDatum> talents;
    std::vector<AchievementSaveDatum> achievements;
    std::vector<StageSaveDatum> stages;
    std::vector<LevelSaveDatum> levels;
    std::vector<MemoSaveDatum> memos;
    std::vector<MementoSaveDatum> mementos;
    std::vector<ObstacleSaveDatum> obstacles;

    int GetUnlockedMementoNum() const;
    int GetUnlockedMemoNum() const;
    // Memos unlocked in the slot over the memo records of the data manager; 0 without memos.
    float GetLevelCompletion() const;
    bool IsAchievementUnlocked(const std::string& id) const;
    // The last beaten level's id, else the first level's; "" for a slot without levels.
    std::string GetLastLevelId() const;

    void Fields(Archive& a) {
        a("timeStampCreated", timeStampCreated)("timeStampLastUpdated", timeStampLastUpdated)("isActive", isActive)(
            "storyMode", storyMode)("playerData", playerData)("talents", talents)("achievements", achievements)(
            "stages", stages)("levels", levels)("memos", memos)("mementos", mementos)("obstacles", obstacles);
    }
};

// The save file's root.
struct SaveDataFile {
    int64_t timestamp = 0;
    std::vector<SaveData> saves;

    // Reading: false when the text is not this shape (no "saves" list of slot objects).
    bool shapeOk = true;
    void Fields(Archive& a);
};
