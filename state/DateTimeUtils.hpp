#pragma once
#include <array>
#include <cstdint>
#include <string>

// A calendar date and time of day; month and day count from 1.
struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    auto operator<=>(const DateTime&) const = default;
};

class DateTimeUtils {
public:
    static inline const DateTime epoch{1970, 1, 1};
    static inline int vovivBornDay = 11;
    static inline int vovivBornMonth = 11;
    static inline int vovivBornYear = 0;  // the year of the last GetVovivBornDateString
    static inline const std::array<const char*, 12> monthNames{"january", "february", "march",     "april",
                                                               "may",     "june",     "july",      "august",
                                                               "september", "october", "november", "december"};

    // Milliseconds since the epoch, rounded to the nearest one.
    static int64_t GetUnixTime();
    static DateTime FromUnixTime(int64_t unixTime);  // UTC
    static DateTime LocalNow();
    // A date in the current language's own form (the term kDateFormatTerm).
    static constexpr const char* kDateFormatTerm = "General/date_format";
    static std::string GetDateString(const DateTime& date);
    static std::string GetTodayDateString();
    // The hero's birth date: he is always 27 on the date given.
    static std::string GetVovivBornDateString(const DateTime& now);
    static std::string GetVovivBornDateString();
    // "01:05", "1:02:05", with ".250" for the milliseconds; whole days are dropped.
    static std::string TimeSpanToString(float seconds, bool withMilis, bool forceHours);
};
