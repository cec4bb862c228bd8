/*
 * Adds a claimed flag to the base item's saved state: a reset clears it, and a load takes it only
 * when TakeIfSame accepts the datum.
 */
#include "state/AchievementData.hpp"

#include "state/RecordFile.hpp"

void AchievementData::ResetSaveData() {
    ItemData::ResetSaveData();
    isClaimed = false;
}

AchievementSaveDatum AchievementData::GetSaveDatum() const {
    AchievementSaveDatum d = MakeDatum<AchievementSaveDatum>();
    d.isClaimed = isClaimed;
    return d;
}

void AchievementData::SetSaveDatum(const AchievementSaveDatum& d) {
    if (TakeIfSame(d)) isClaimed = d.isClaimed;
}

void AchievementData::Fields(Archive& a) {
    ItemData::Fields(a);
    // isClaimed is left out because it travels in the save datum.
    a("achievementType", achievementType)("image", image);
}

REGISTER_RECORD(AchievementData);
