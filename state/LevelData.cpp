/*
 * Holds the rules for a level's progress: clearing it, copying it to and from a save datum, and
 * folding one completion into the best figures. BeatTheLevel reads the flags left by earlier
 * completions, so it updates them only after the bests are worked out.
 */
#include "state/LevelData.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/i18n/Localization.hpp"
#include "state/RecordFile.hpp"

std::string LevelData::name() const { return Localization::Translate("StageLevels/" + id + "_name"); }
std::string LevelData::location() const { return Localization::Translate("StageLevels/" + id + "_location"); }

void LevelData::ResetSaveData() {
    isBeatenWithNarrative = false;
    isBeaten = false;
    isBeatenWithoutGoldfish = false;
    bestPlayTime = 0;
    totalPlayTime = 0;
    bestDeaths = 0;
    totalDeaths = 0;
}

LevelSaveDatum LevelData::GetSaveDatum() const {
    LevelSaveDatum d;
    d.id = id;
    d.isBeaten = isBeaten;
    d.isBeatenWithoutGoldfish = isBeatenWithoutGoldfish;
    d.isBeatenWithNarrative = isBeatenWithNarrative;
    d.bestPlayTime = bestPlayTime;
    d.totalPlayTime = totalPlayTime;
    d.bestDeaths = bestDeaths;
    d.totalDeaths = totalDeaths;
    return d;
}

void LevelData::SetSaveDatum(const LevelSaveDatum& d) {
    // A datum of another level changes nothing.
    if (d.id != id) return;
    isBeaten = d.isBeaten;
    isBeatenWithoutGoldfish = d.isBeatenWithoutGoldfish;
    isBeatenWithNarrative = d.isBeatenWithNarrative;
    bestPlayTime = d.bestPlayTime;
    totalPlayTime = d.totalPlayTime;
    bestDeaths = d.bestDeaths;
    totalDeaths = d.totalDeaths;
}

void LevelData::BeatTheLevel(float playTime, uint32_t deaths, bool withGoldfish, bool withNarrative) {
    if (withNarrative) {
        // A narrative finish after a counted one leaves both the mark and the bests alone.
        if (!isBeaten) isBeatenWithNarrative = true;
    } else {
        // True when no earlier completion set the bests: the level was never beaten, or only in
        // narrative runs.
        bool firstCounted = !isBeaten || isBeatenWithNarrative;
        // A broken clock (NaN, negative) never becomes a best time.
        if (std::isfinite(playTime) && playTime >= 0) {
            // A stored 0 means no time yet, and min would keep it for good. A first finish of 62.5
            // is therefore stored directly; a later 58 replaces it and a later 70 does not.
            if (firstCounted && bestPlayTime < std::numeric_limits<float>::denorm_min())
                bestPlayTime = playTime;
            else
                bestPlayTime = std::min(bestPlayTime, playTime);
        }
        // Here 0 is also a real best, so the flag has to tell the two apart: after a first counted
        // finish with 0 deaths, one with 5 goes to min and keeps 0.
        if (firstCounted && bestDeaths == 0)
            bestDeaths = deaths;
        else
            bestDeaths = std::min(bestDeaths, deaths);
        isBeatenWithNarrative = false;
    }
    // Applies to narrative finishes as well.
    if (!withGoldfish) isBeatenWithoutGoldfish = true;
    isBeaten = true;
}

void LevelData::Fields(Archive& a) {
    a("id", id)("sceneName", sceneName)("timeHours", timeHours)("timeMinutes", timeMinutes)("description", description)(
        "deathNote", deathNote)("snapshot", snapshot)("obstacles", obstacles)("mementos", mementos)(
        "deathAid", deathAid)("deathAidPrompt", deathAidPrompt);
}

REGISTER_RECORD(LevelData);
