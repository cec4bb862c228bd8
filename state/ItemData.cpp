/*
 * Builds the translation keys of collectibles from their type and id, and names their authored
 * fields to the archive. The progress flags are not among those fields; they travel in the save
 * datums instead.
 */
#include "state/ItemData.hpp"

#include "platform/i18n/Localization.hpp"
#include "state/RecordFile.hpp"

const char* DataTypeName(ItemData::DataType t) {
    switch (t) {
        case ItemData::DataType::Memos: return "Memos";
        case ItemData::DataType::Mementos: return "Mementos";
        case ItemData::DataType::Achievements: return "Achievements";
        case ItemData::DataType::Obstacles: return "Obstacles";
    }
    return "";
}

std::string ItemData::TermKey(const std::string& suffix) const {
    // A memo with id "m1" and suffix "_title" gives "Memos/m1_title".
    return std::string(DataTypeName(type)) + "/" + id + suffix;
}
std::string ItemData::name() const { return Localization::Translate(TermKey("_title")); }
std::string ItemData::description() const { return Localization::Translate(TermKey("_desc")); }

// Clears only the slot's progress; the authored fields and the journal position stay.
void ItemData::ResetSaveData() {
    isUnlocked = false;
    isRead = false;
}

void ItemData::Fields(Archive& a) { a("type", type)("id", id)("icon", icon); }

void MementoData::Fields(Archive& a) {
    ItemData::Fields(a);
    a("image", image);
}

REGISTER_RECORD(MemoData);
REGISTER_RECORD(MementoData);
REGISTER_RECORD(TalentData);
