/*
 * Makes the GameRecords type known to the record files.
 */
#include "state/GameRecords.hpp"

#include "state/RecordFile.hpp"

REGISTER_RECORD(GameRecords);
