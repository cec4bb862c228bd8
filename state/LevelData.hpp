#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/DeathNoteData.hpp"
#include "state/ItemData.hpp"
#include "state/ObstacleData.hpp"

struct LevelSaveDatum {
    std::string id;
    bool isBeaten = false;
    bool isBeatenWithoutGoldfish = false;
    bool isBeatenWithNarrative = false;
    float bestPlayTime = 0;
    float totalPlayTime = 0;
    uint32_t bestDeaths = 0;
    uint32_t totalDeaths = 0;
    void Fields(Archive& a) {
        a("id", id)("isBeaten", isBeaten)("isBeatenWithoutGoldfish", isBeatenWithoutGoldfish)(
            "isBeatenWithNarrative", isBeatenWithNarrative)("bestPlayTime", bestPlayTime)("totalPlayTime", totalPlayTime)(
            "bestDeaths", bestDeaths)("totalDeaths", totalDeaths);
    }
};

// A level: authored scene, clock time and contents, plus the progress of the slot in play.
class LevelData : public ContentRecord {
public:
    std::string id;
    std::string sceneName;
    int timeHours = 0;
    int timeMinutes = 0;
    std::string description;
    std::shared_ptr<DeathNoteData> deathNote;
    // What the death screen's video offer adds to the lives: "" nothing, "invincibility" a spell
    // of it at each respawn, "stage4" the stage's special buff; and the offer's prompt term.
    std::string deathAid;
    std::string deathAidPrompt;
    std::string snapshot;  // sprite name
    std::vector<std::shared_ptr<ObstacleData>> obstacles;
    std::vector<std::shared_ptr<MementoData>> mementos;

    bool isBeaten = false;
    bool isBeatenWithoutGoldfish = false;
    bool isBeatenWithNarrative = false;  // finished only in narrative runs so far
    float bestPlayTime = 0;
    float totalPlayTime = 0;
    uint32_t bestDeaths = 0;
    uint32_t totalDeaths = 0;

    virtual ~LevelData() = default;
    virtual LevelSaveDatum GetSaveDatum() const;
    virtual void SetSaveDatum(const LevelSaveDatum& d);
    // Records one completion; the two totals are the caller's.
    virtual void BeatTheLevel(float playTime, uint32_t deaths, bool withGoldfish, bool withNarrative);

    // Translations of "StageLevels/ID_name" and "StageLevels/ID_location".
    std::string name() const;
    std::string location() const;
    void ResetSaveData();
    void Fields(Archive& a);
};
