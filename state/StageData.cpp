/*
 * Holds a stage's authored fields and the progress of the slot in play, and sums time and deaths
 * over its levels. Fields covers only the authored part; progress goes in and out through the save
 * datum. Empty level pointers are skipped throughout.
 */
#include "state/StageData.hpp"

#include <cmath>
#include <limits>

#include "platform/i18n/Localization.hpp"
#include "state/RecordFile.hpp"

std::string StageData::name() const { return Localization::Translate("StageLevels/" + id + "_name"); }
std::string StageData::location() const { return Localization::Translate("StageLevels/" + id + "_location"); }

bool StageData::isBeaten() const {
    for (auto& l : levels)
        if (l && !l->isBeaten) return false;
    return true;
}

void StageData::ResetSaveData() {
    speedRunTime = 0;
    speedRunDeaths = 0;
    isUnlocked = false;
}

StageSaveDatum StageData::GetSaveDatum() const {
    StageSaveDatum d;
    d.id = id;
    d.isUnlocked = isUnlocked;
    d.speedRunTime = speedRunTime;
    d.speedRunDeaths = speedRunDeaths;
    return d;
}

void StageData::SetSaveDatum(const StageSaveDatum& d) {
    // A datum with another stage's id changes nothing, so a mismatched list can't overwrite this
    // stage's progress.
    if (d.id != id) return;
    isUnlocked = d.isUnlocked;
    speedRunTime = d.speedRunTime;
    speedRunDeaths = d.speedRunDeaths;
}

float StageData::GetTotalPlayTime() const {
    float sum = 0;
    for (auto& l : levels)
        if (l) sum += l->totalPlayTime;
    return sum;
}

uint32_t StageData::GetTotalDeaths() const {
    uint32_t sum = 0;
    for (auto& l : levels)
        if (l) sum += l->totalDeaths;
    return sum;
}

void StageData::CompareAndSetBestSpeedrunTime(float playTime, uint32_t numDeath) {
    if (!std::isfinite(playTime) || playTime < 0) return;  // a broken clock never becomes the best run
    // denorm_min is the smallest positive float, so the first test means "no run yet". From 0, a
    // run of 95.5 is stored with its deaths; a later one of 100, or an equal 95.5, leaves both as
    // they are.
    if (speedRunTime < std::numeric_limits<float>::denorm_min() || playTime < speedRunTime) {
        speedRunDeaths = numDeath;
        speedRunTime = playTime;
    }
}

void StageData::Fields(Archive& a) {
    a("id", id)("description", description)("timeHours", timeHours)("timeMinutes", timeMinutes)("levels", levels)(
        "achievements", achievements)("speedRunThresholds", speedRunThresholds);
}

REGISTER_RECORD(StageData);
