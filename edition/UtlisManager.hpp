#pragma once
#include <map>
#include <string>

#include "edition/SingletonPlain.hpp"
#include "platform/core/Delegate.hpp"

// The purpose of a rewarded video. `None` is unlimited; the others are counted per day.
enum class VideoEumType { None = 0, Shop_Gold = 1, Shop_diamond = 2, Weapon = 3 };
const char* VideoEumTypeName(VideoEumType t);

// The video gate between `UtliData` and the host bridge, with the daily view counters.
class UtlisManager : public SingletonPlain<UtlisManager> {
public:
    static constexpr const char* kVideoDayKey = "Utlis_Video_day";

    std::map<std::string, std::string> video_DayNum;  // defaults per purpose
    std::map<std::string, std::string> Video_day;     // views left today

    // Shows a rewarded video unless `ADType` has no view left today (then `onLimit`, if any).
    void Play_Video(Delegate<> onReward, Delegate<> onLimit, VideoEumType ADType);

    void InitDayNum();
    void OnInit();
    void ReInit();
    bool GetVideoNum(VideoEumType eneT) const;
    void SetVideo(VideoEumType eneT);
};
