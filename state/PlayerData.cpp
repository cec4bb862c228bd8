/*
 * Moves the player's totals between the live record, its save datum and an archive. Record and
 * datum share one field list, so both have the same layout. Taking or making a datum copies
 * pointers for the reality run and the two lists, so a change through one side shows in the other
 * until a reset gives the record new objects.
 */
#include "state/PlayerData.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "state/RecordFile.hpp"

namespace {
void Serialize(Archive& a, std::shared_ptr<RealityRunDatum>& v) {
    // A null pointer gets an object first, so the archive has something to fill or write.
    if (!v) v = std::make_shared<RealityRunDatum>();
    ::Serialize(a, *v);
}
void Serialize(Archive& a, std::shared_ptr<StringList>& v) {
    if (!v) v = std::make_shared<StringList>();
    ::Serialize(a, *v);
}
}  // namespace

// The record and its datum have the same six fields.
template <class P>
void PlayerFields(Archive& a, P& p) {
    a("timePlayed", p.timePlayed)("numTotalDeaths", p.numTotalDeaths)("hasCompletedGame", p.hasCompletedGame);
    if (a.BeginField("realityRun")) {
        Serialize(a, p.realityRun);
        a.EndField();
    }
    if (a.BeginField("doneCutScenes")) {
        Serialize(a, p.doneCutScenes);
        a.EndField();
    }
    if (a.BeginField("doneVars")) {
        Serialize(a, p.doneVars);
        a.EndField();
    }
}

void PlayerSaveDatum::Fields(Archive& a) { PlayerFields(a, *this); }
void PlayerData::Fields(Archive& a) { PlayerFields(a, *this); }

PlayerSaveDatum PlayerData::GetSaveDatum() const {
    PlayerSaveDatum d;
    d.timePlayed = timePlayed;
    d.numTotalDeaths = numTotalDeaths;
    d.hasCompletedGame = hasCompletedGame;
    d.realityRun = realityRun;
    d.doneCutScenes = doneCutScenes;
    d.doneVars = doneVars;
    return d;
}

void PlayerData::SetSaveDatum(const PlayerSaveDatum& d) {
    timePlayed = d.timePlayed;
    numTotalDeaths = d.numTotalDeaths;
    hasCompletedGame = d.hasCompletedGame;
    // A datum read from a file always has these; a missing one would leave the record unusable.
    realityRun = d.realityRun ? d.realityRun : std::make_shared<RealityRunDatum>();
    doneCutScenes = d.doneCutScenes ? d.doneCutScenes : std::make_shared<StringList>();
    doneVars = d.doneVars ? d.doneVars : std::make_shared<StringList>();
}

void PlayerData::CompareAndSetRealityRunTime(float playTime) {
    if (!std::isfinite(playTime) || playTime < 0) return;  // a broken clock never becomes the best run
    // A duration below epsilon counts as no run yet. From 0, a run of 95 s is stored; then 100 s
    // changes nothing and 90 s replaces it.
    if (realityRun->duration < std::numeric_limits<float>::epsilon() || playTime < realityRun->duration)
        realityRun->duration = playTime;
}

void PlayerData::ResetSaveData() {
    timePlayed = 0;
    numTotalDeaths = 0;
    // New objects instead of clear(): a save slot may share the old ones, and emptying them in
    // place would wipe that slot's progress too.
    doneCutScenes = std::make_shared<StringList>();
    realityRun = std::make_shared<RealityRunDatum>();
    doneVars = std::make_shared<StringList>();
    hasCompletedGame = false;
}

void PlayerData::DoneCutScene(const std::string& id) {
    // Keeps each id in the list once.
    if (!HasDoneCutScene(id)) doneCutScenes->push_back(id);
}

bool PlayerData::HasDoneCutScene(const std::string& id) const {
    return std::find(doneCutScenes->begin(), doneCutScenes->end(), id) != doneCutScenes->end();
}

REGISTER_RECORD(PlayerData);
