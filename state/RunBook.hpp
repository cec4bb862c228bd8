#pragma once

class LevelData;

// What the run keeps of its deaths: the lives and counters, the journal entry and the save's
// total, the level's totals and a reality run's record. It is the first owner of every death
// report (state/DeathReport.hpp) and says what follows a death.
namespace RunBook {
// The level attempt's time and deaths added to the record's totals; nothing without a record.
void AddLevelTotals(LevelData* level);
// Whether `level` is one of a stage's levels; the intro level's record belongs to none. True
// without a record or data.
bool BelongsToAStage(const LevelData* level);
}  // namespace RunBook
