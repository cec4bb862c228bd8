#pragma once
#include <string>

#include "state/ContentRecord.hpp"

// Saved forms of the collectibles: the JSON keys of a save slot, in this order.
struct MemoSaveDatum {
    std::string id;
    bool isUnlocked = false;
    bool isRead = false;
    void Fields(Archive& a) { a("id", id)("isUnlocked", isUnlocked)("isRead", isRead); }
};
struct MementoSaveDatum : MemoSaveDatum {};
struct TalentSaveDatum : MemoSaveDatum {};
struct ObstacleSaveDatum : MemoSaveDatum {};

// Base of the collectible records and of talents: authored id and pictures, plus the
// progress of the slot in play.
class ItemData : public ContentRecord {
public:
    enum class DataType { Memos = 0, Mementos = 1, Achievements = 2, Obstacles = 3 };

    DataType type = DataType::Memos;
    std::string id;
    std::string icon;  // sprite name
    bool isUnlocked = false;
    bool isRead = false;
    int oderID = 0;  // position in the journal list that shows it; run time only

    // Translations of "TYPE/ID_title" and "TYPE/ID_desc", read afresh each time.
    std::string name() const;
    std::string description() const;
    std::string TermKey(const std::string& suffix) const;

    virtual void ResetSaveData();
    virtual void Fields(Archive& a);

protected:
    // Copies the progress of `d` when its id is this record's.
    template <class D>
    bool TakeIfSame(const D& d) {
        if (d.id != id) return false;
        isUnlocked = d.isUnlocked;
        isRead = d.isRead;
        return true;
    }
    template <class D>
    D MakeDatum() const {
        D d;
        d.id = id;
        d.isUnlocked = isUnlocked;
        d.isRead = isRead;
        return d;
    }
};

const char* DataTypeName(ItemData::DataType t);

// A collectible text; memos unlocked over memos authored is the completion ratio.
class MemoData : public ItemData {
public:
    MemoData() { type = DataType::Memos; }
    MemoSaveDatum GetSaveDatum() const { return MakeDatum<MemoSaveDatum>(); }
    void SetSaveDatum(const MemoSaveDatum& d) { TakeIfSame(d); }
};

// A memento picked up in a level.
class MementoData : public ItemData {
public:
    MementoData() { type = DataType::Mementos; }
    std::string image;  // picture of the journal panel
    MementoSaveDatum GetSaveDatum() const { return MakeDatum<MementoSaveDatum>(); }
    void SetSaveDatum(const MementoSaveDatum& d) { TakeIfSame(d); }
    void Fields(Archive& a) override;
};

// An ability shown on the statistics panel.
class TalentData : public ItemData {
public:
    TalentSaveDatum GetSaveDatum() const { return MakeDatum<TalentSaveDatum>(); }
    void SetSaveDatum(const TalentSaveDatum& d) { TakeIfSame(d); }
};
