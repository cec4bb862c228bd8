/*
 * Gates rewarded videos by a daily count per purpose and hands the allowed ones to the host
 * bridge. OnInit must run before a counted purpose is asked for, since an empty table reads as no
 * views left. After that SetVideo lowers a count when a reward has been given and ReInit refills
 * the counts; both save the table at once.
 */
#include "edition/UtlisManager.hpp"

#include <charconv>

#include "edition/GameDataManager.hpp"
#include "edition/HostCallAndroid.hpp"
#include "platform/core/Log.hpp"

namespace {
// A stored count; text that is not a whole number reads as 0.
int Count(const std::string& text) {
    // Overflow, a leading space or trailing text gives 0; -1 is read as it stands and also means
    // none left.
    int n = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    return (r.ec == std::errc() && r.ptr == text.data() + text.size()) ? n : 0;
}
}  // namespace

// These names are keys in the stored table, so they must match InitDayNum and stay the same
// between saves.
const char* VideoEumTypeName(VideoEumType t) {
    switch (t) {
        case VideoEumType::None: return "None";
        case VideoEumType::Shop_Gold: return "Shop_Gold";
        case VideoEumType::Shop_diamond: return "Shop_diamond";
        case VideoEumType::Weapon: return "Weapon";
    }
    return "None";
}

void UtlisManager::Play_Video(Delegate<> onReward, Delegate<> onLimit, VideoEumType ADType) {
    if (ADType != VideoEumType::None && !GetVideoNum(ADType)) {
        if (onLimit) onLimit();
        return;
    }
    Delegate<> reward = onReward;
    // The wrapper counts the view after the reward is given, so a video that pays nothing costs no
    // view.
    if (ADType != VideoEumType::None)
        reward = Delegate<>(std::function<void()>([onReward, ADType] {
            if (!onReward) return;  // its owner is gone: nothing granted, nothing used up
            onReward();
            UtlisManager::_instance().SetVideo(ADType);
        }));
    HostCallAndroid* bridge = HostCallAndroid::Instance.get();
    if (!bridge) {
        // A scene run without the start-up scene: no advert, no reward.
        Debug::LogWarning("Play_Video: no host bridge, no video");
        return;
    }
    bridge->ShowRewardVideoAd(std::move(reward));
}

void UtlisManager::InitDayNum() {
    video_DayNum["Shop_Gold"] = "5";
    video_DayNum["Shop_diamond"] = "5";
    video_DayNum["Weapon"] = "3";
}

void UtlisManager::OnInit() {
    InitDayNum();
    Video_day = GameDataManager::GetDicStrStr(kVideoDayKey);
    // Defaults apply only to an empty table; stored counts survive a restart.
    if (Video_day.empty()) Video_day = video_DayNum;
    GameDataManager::SetDiction(kVideoDayKey, Video_day);
}

void UtlisManager::ReInit() {
    for (auto& [purpose, left] : Video_day) {
        // A purpose without a default keeps its count.
        auto d = video_DayNum.find(purpose);
        if (d != video_DayNum.end()) left = d->second;
    }
    GameDataManager::SetDiction(kVideoDayKey, Video_day);
}

bool UtlisManager::GetVideoNum(VideoEumType eneT) const {
    auto it = Video_day.find(VideoEumTypeName(eneT));
    return it != Video_day.end() && Count(it->second) > 0;
}

void UtlisManager::SetVideo(VideoEumType eneT) {
    auto it = Video_day.find(VideoEumTypeName(eneT));
    if (it == Video_day.end()) return;
    it->second = std::to_string(Count(it->second) - 1);
    GameDataManager::SetDiction(kVideoDayKey, Video_day);
}
