#pragma once
#include <string>

#include "state/ContentRecord.hpp"

// The note shown when the player's game ends in a level.
class DeathNoteData : public ContentRecord {
public:
    std::string id;
    // Translation of "DeathNotes/ID_note", read afresh each time.
    std::string note() const;
    void Fields(Archive& a) { a("id", id); }
};
