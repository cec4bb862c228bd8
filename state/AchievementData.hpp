/*
 * Pairs an achievement record with the small datum that saves its progress. The record's Fields
 * carries the authored type and picture, while GetSaveDatum and SetSaveDatum exchange the flags
 * that change in play.
 */
#pragma once
#include "state/ItemData.hpp"

struct AchievementSaveDatum {
    std::string id;
    bool isUnlocked = false;
    bool isRead = false;
    bool isClaimed = false;
    void Fields(Archive& a) { a("id", id)("isUnlocked", isUnlocked)("isRead", isRead)("isClaimed", isClaimed); }
};

class AchievementData : public ItemData {
public:
    enum class Type { General = 0, Stage = 1, StageSpeedrun = 2 };

    // type belongs to the base class, so it is assigned in the body; an initializer list could not
    // name it.
    AchievementData() { type = DataType::Achievements; }

    Type achievementType = Type::General;
    std::string image;       // picture of the journal panel
    bool isClaimed = false;  // the results scene has shown its badge

    void ResetSaveData() override;
    AchievementSaveDatum GetSaveDatum() const;
    void SetSaveDatum(const AchievementSaveDatum& d);
    void Fields(Archive& a) override;
};
