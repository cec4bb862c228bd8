#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "edition/SingletonComponent.hpp"

enum class TimeTypeEnum { Seconds = 0, Minutes = 1, Hours = 2 };

// Resets the daily video counters at every local midnight. Nothing starts it (`Onin` has no
// caller); only its creation step runs when it is present.
class TimeManager : public SingletonComponent<TimeManager> {
public:
    VOVIV_COMPONENT(TimeManager, SingletonComponent<TimeManager>)
public:
    static constexpr const char* kNextDayKey = "Time_NextDayData";

    int64_t Time_NextDayData = 0;  // start of the next local day, seconds since 1970 UTC

    void Onin();
    void Onint_nextData();
    void SetDataTime();
    Routine TimeUpdate();

    // Time helpers. Local time follows the process's time zone (TZ).
    static int64_t GetTimeStamp();                     // now, whole seconds since 1970 UTC
    static int64_t GetTimeStamp(const std::tm& local);  // a local date and time as such
    static int64_t NewDay12Data();                     // next local 00:00
    static int64_t GetTimeStampHaoMiao();              // now, milliseconds since 1970 UTC
    static int64_t GetTimeHoust(TimeTypeEnum enumtime, int Seconds);
    static int64_t StampOrStamp(int64_t timeone, int64_t timeTwo);
    static std::tm TimeStampToDateTime(int64_t timeStamp);
    static std::string timeStamp(int64_t timec);  // time left until midnight, "HH:MM:SS"

    // The wall clock in milliseconds since 1970 UTC; tests replace it.
    static inline std::function<int64_t()> clockMs;

    void Awake() override;
    static void DeclareMessages(MessageBinder<TimeManager>& m) { m.Routine("TimeUpdate", &TimeManager::TimeUpdate); }
};
