#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/ContentRecord.hpp"

// The reality-run record: best completed run and where the last failed one ended.
struct RealityRunDatum {
    bool isSuccessful = false;
    float duration = 0;  // shortest completed run in seconds; 0: none yet
    int64_t timeStamp = 0;
    int64_t lastTimeStamp = 0;
    std::string lastLevel;
    float lastDuration = 0;
    std::string lastObstacle;
    void Fields(Archive& a) {
        a("isSuccessful", isSuccessful)("duration", duration)("timeStamp", timeStamp)("lastTimeStamp", lastTimeStamp)(
            "lastLevel", lastLevel)("lastDuration", lastDuration)("lastObstacle", lastObstacle);
    }
};

using StringList = std::vector<std::string>;

// Saved form of the player record. The reality-run record and the lists are objects shared
// with the record that made the datum (and the record that takes it). They are never null:
// a new datum holds empty lists.
struct PlayerSaveDatum {
    float timePlayed = 0;
    int numTotalDeaths = 0;
    bool hasCompletedGame = false;
    std::shared_ptr<RealityRunDatum> realityRun = std::make_shared<RealityRunDatum>();
    std::shared_ptr<StringList> doneCutScenes = std::make_shared<StringList>();
    std::shared_ptr<StringList> doneVars = std::make_shared<StringList>();
    void Fields(Archive& a);
};

// The player's totals: one authored record whose every field is progress.
class PlayerData : public ContentRecord {
public:
    float timePlayed = 0;
    int numTotalDeaths = 0;
    bool hasCompletedGame = false;
    std::shared_ptr<RealityRunDatum> realityRun = std::make_shared<RealityRunDatum>();
    std::shared_ptr<StringList> doneCutScenes = std::make_shared<StringList>();
    std::shared_ptr<StringList> doneVars = std::make_shared<StringList>();

    virtual PlayerSaveDatum GetSaveDatum() const;
    virtual void SetSaveDatum(const PlayerSaveDatum& d);
    virtual void CompareAndSetRealityRunTime(float playTime);
    virtual ~PlayerData() = default;

    void ResetSaveData();
    void DoneCutScene(const std::string& id);
    bool HasDoneCutScene(const std::string& id) const;
    // Authored initial values, read from content.
    void Fields(Archive& a);
};
