#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Singleton.hpp"
#include "state/AchievementData.hpp"
#include "state/ItemData.hpp"
#include "state/LevelData.hpp"
#include "state/ObstacleData.hpp"
#include "state/PlayerData.hpp"
#include "state/SaveData.hpp"
#include "state/StageData.hpp"

class AchievementManager;
class IPersistance;

// Owns every content record and the three save slots, and is the only reader and writer of
// the save file. Lives from the first scene to the end of the run.
class QAVDataManager : public PersistentSingleton<QAVDataManager> {
    VOVIV_COMPONENT(QAVDataManager, PersistentSingleton<QAVDataManager>)
public:
    static constexpr int kSlotCount = 3;

    QAVDataManager();
    ~QAVDataManager() override;

    // Finds or creates the manager; one made here holds the game's authored records and has
    // read the save file before this returns.
    static QAVDataManager* Instance();

    std::string fileName = "vorlanquist_1.dat";
    bool isFileTypeBinary = true;
    int currentSaveDataId = -1;
    std::vector<::SaveData> saves;
    bool isLoadData = true;
    std::shared_ptr<PlayerData> playerData;
    std::vector<std::shared_ptr<StageData>> stages;
    std::vector<std::shared_ptr<AchievementData>> achievements;
    std::vector<std::shared_ptr<TalentData>> talents;
    std::vector<std::shared_ptr<MemoData>> memos;
    std::shared_ptr<LevelData> levelCompleted;
    std::shared_ptr<ObstacleData> obstacleCompleted;
    // Built at start from `stages`.
    std::vector<std::shared_ptr<LevelData>> levels;
    std::vector<std::shared_ptr<ObstacleData>> obstacles;  // each object once
    std::vector<std::shared_ptr<MementoData>> mementos;    // level by level, repeats kept
    Ref<AchievementManager> achievementManager;

    void Fields(Archive& a) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first-start steps; they run once, at the first of Start and Instance().
    void EnsureStarted();

    // Snapshots the selected slot (if any) and writes the file; nothing when `isLoadData` is off.
    void SaveData();
    // Writes the slots as they are; false (logged) when the file was not written.
    bool SaveDataToFile();
    bool LoadDataFromFile();
    ::SaveData GetSaveDataFromCurrentState() const;
    void SetSaveDataToCurrentState(int index);
    void SelectSaveData(int index) { SetSaveDataToCurrentState(index); }
    void InitNewSaveData(int index);
    void DeleteSaveData(int index);
    void ResetData();

    void UnlockAchievement(const std::string& id);
    void UnlockTalent(const std::string& id);
    void UnlockMemo(const std::string& id);
    float timePlayed() const;
    void SetTimePlayed(float v);
    int numTotalDeaths() const;
    void SetNumTotalDeaths(int v);

    std::shared_ptr<LevelData> GetLevel(const std::string& id) const;
    // The record of the level played in `scene`, or null.
    std::shared_ptr<LevelData> GetLevelOfScene(const std::string& scene) const;
    std::shared_ptr<StageData> GetStage(const LevelData* levelData) const;
    std::shared_ptr<AchievementData> GetAchievement(const std::string& id) const;
    std::shared_ptr<MemoData> GetMemo(const std::string& id) const;
    int GetMaxStageUnlockedIndex() const;
    int GetStageMaxLevelIndex(int index) const;
    int GetStageMaxLevelIndex(const StageData* stage) const;
    float GetTotalPlayTimeAtStage(const StageData* stage) const;
    std::vector<std::shared_ptr<MementoData>> GetMementosAtStage(int stageIndex) const;
    std::vector<std::shared_ptr<MementoData>> GetMementosAtStage(const StageData* stage) const;
    std::vector<std::shared_ptr<MementoData>> GetUnlockedMementosAtStage(int stageIndex) const;
    std::vector<std::shared_ptr<MementoData>> GetUnlockedMementosAtStage(const StageData* stage) const;
    std::vector<std::shared_ptr<ObstacleData>> GetObstaclesAtStage(int stageIndex) const;
    std::vector<std::shared_ptr<ObstacleData>> GetObstaclesAtStage(const StageData* stage) const;
    std::vector<std::shared_ptr<ObstacleData>> GetUnlockedObstaclesAtStage(int stageIndex) const;
    std::vector<std::shared_ptr<ObstacleData>> GetUnlockedObstaclesAtStage(const StageData* stage) const;
    int numMemosUnlocked() const;
    int numMementosUnlocked() const;
    float levelCompletion() const;  // 0 without memo records

    // The back end in use (tests).
    IPersistance* persistance() const { return persistanceManager.get(); }

private:
    bool HasAuthoredRecords() const;
    void LoadDefaultRecords();
    void BuildFlatLists();
    // Moves an unreadable save file aside under a name that says so; false when it could not.
    bool SetAside(const std::string& problem);
    const StageData* StageAt(int index) const;

    std::unique_ptr<IPersistance> persistanceManager;
    bool started_ = false;
    bool fileBlocked_ = false;  // an unreadable file could not be moved aside: never write over it
};
