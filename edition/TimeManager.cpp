/*
 * Works out the next local midnight, stores it, and refills the daily video counts through
 * UtlisManager once that moment has passed. Onin loads the counts and the stored deadline, then
 * starts a coroutine that repeats the check each minute. The static helpers convert between epoch
 * seconds and local time; those that need the current time get it through GetTimeStampHaoMiao, so
 * setting clockMs moves them together.
 */
#include "edition/TimeManager.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "edition/GameDataManager.hpp"
#include "edition/UtlisManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(TimeManager);

void TimeManager::Awake() {
    bool carrier = false;
    Engine::Get().ForEachObject([&](GameObject* g) { carrier = carrier || g->name == kCarrierName; });
    if (!carrier) GameObject::Create(kCarrierName);
    DontDestroyOnLoad(gameObject());
}

void TimeManager::Onin() {
    Onint_nextData();
    StartCoroutine("TimeUpdate");
}

void TimeManager::Onint_nextData() {
    UtlisManager::_instance().OnInit();
    Time_NextDayData = GameDataManager::GetLong(kNextDayKey);
    // A stored 0 counts as no deadline yet. OnInit has already loaded or filled the counts, so
    // only the deadline is set.
    if (Time_NextDayData == 0) {
        SetDataTime();
    } else if (Time_NextDayData < GetTimeStamp()) {
        SetDataTime();
        UtlisManager::_instance().ReInit();
    }
}

void TimeManager::SetDataTime() {
    Time_NextDayData = NewDay12Data();
    GameDataManager::SetLong(kNextDayKey, Time_NextDayData);
}

Routine TimeManager::TimeUpdate() {
    for (;;) {
        co_await WaitForSeconds{60};
        if (Time_NextDayData < GetTimeStamp()) {
            // Without a new deadline the next check would refill the counts again.
            SetDataTime();
            UtlisManager::_instance().ReInit();
        }
    }
}

int64_t TimeManager::GetTimeStampHaoMiao() {
    if (clockMs) return clockMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t TimeManager::GetTimeStamp() { return static_cast<int64_t>(std::llround(GetTimeStampHaoMiao() / 1000.0)); }

int64_t TimeManager::GetTimeStamp(const std::tm& local) {
    std::tm t = local;
    // -1 makes mktime work out daylight saving for this date instead of trusting the flag copied
    // in with it.
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

std::tm TimeManager::TimeStampToDateTime(int64_t timeStamp) {
    std::time_t t = static_cast<std::time_t>(timeStamp);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

int64_t TimeManager::NewDay12Data() {
    std::tm day = TimeStampToDateTime(GetTimeStamp());
    // mktime carries the day past the month's and the year's end
    day.tm_mday += 1;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    return GetTimeStamp(day);
}

int64_t TimeManager::GetTimeHoust(TimeTypeEnum enumtime, int Seconds) {
    // Seconds counts units of enumtime: Minutes with 5 adds 300.
    int64_t factor = enumtime == TimeTypeEnum::Hours ? 3600 : enumtime == TimeTypeEnum::Minutes ? 60 : 1;
    return GetTimeStamp() + Seconds * factor;
}

int64_t TimeManager::StampOrStamp(int64_t timeone, int64_t timeTwo) { return std::llabs(timeone - timeTwo); }

std::string TimeManager::timeStamp(int64_t timec) {
    // timec is taken as seconds since midnight: 82415 leaves 3985, shown as 01:06:25, and 0 gives
    // 24:00:00.
    const int32_t r = static_cast<int32_t>(86400 - timec);
    const int32_t hours = r / 3600, minutes = (r - hours * 3600) / 60, seconds = r - hours * 3600 - minutes * 60;
    auto two = [](int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}
