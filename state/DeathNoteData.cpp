/*
 * Derives a death note's translation key from its id and registers the record type.
 */
#include "state/DeathNoteData.hpp"

#include "platform/i18n/Localization.hpp"
#include "state/RecordFile.hpp"

std::string DeathNoteData::note() const { return Localization::Translate("DeathNotes/" + id + "_note"); }

REGISTER_RECORD(DeathNoteData);
