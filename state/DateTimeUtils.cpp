/*
 * Turns clock readings into calendar dates and display text. FromUnixTime splits a UTC millisecond
 * count, LocalNow takes the system's local time, and GetDateString fills a translated template
 * that the other date strings go through. The birth date functions also write the shared
 * vovivBornYear, so it holds the latest result. Durations are formatted separately, from a number
 * of seconds.
 */
#include "state/DateTimeUtils.hpp"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <utility>

#include "platform/i18n/Localization.hpp"
#include "platform/i18n/NumberFormat.hpp"

using namespace std::chrono;

int64_t DateTimeUtils::GetUnixTime() {
    double ms = duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
    // The cast cuts off the fraction, so the added half makes it round: 1000.6 becomes 1001.1 and
    // then 1001.
    return static_cast<int64_t>(ms + 0.5);
}

DateTime DateTimeUtils::FromUnixTime(int64_t unixTime) {
    sys_time<milliseconds> t{milliseconds(unixTime)};
    // Rounding down, not toward zero, keeps times before 1970 right: -1 falls on 31 December 1969
    // with 23:59:59.999 left as the time of day.
    auto dayPoint = floor<days>(t);
    year_month_day ymd{dayPoint};
    auto rest = t - dayPoint;  // within the day
    hh_mm_ss<milliseconds> hms{duration_cast<milliseconds>(rest)};
    DateTime d;
    d.year = static_cast<int>(ymd.year());
    d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    d.hour = static_cast<int>(hms.hours().count());
    d.minute = static_cast<int>(hms.minutes().count());
    d.second = static_cast<int>(hms.seconds().count());
    d.millisecond = static_cast<int>(hms.subseconds().count());
    return d;
}

DateTime DateTimeUtils::LocalNow() {
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    // Fills the local tm above, where plain localtime would return a buffer shared with other
    // callers. Its years count from 1900 and its months from 0, hence the corrections below.
    localtime_r(&t, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return d;
}

// The language's own form of a date: its term's {month} (the month's name), {m} (its number),
// {day} and {year}; without the term, "November 11, 1999".
std::string DateTimeUtils::GetDateString(const DateTime& date) {
    // Clamped because it indexes monthNames below; a month of 13 reads as december.
    int m = date.month < 1 ? 1 : (date.month > 12 ? 12 : date.month);
    std::string form = Localization::HasTerm(kDateFormatTerm) ? Localization::Translate(kDateFormatTerm) : "";
    if (form.empty()) form = "{month} {day}, {year}";
    const std::pair<const char*, std::string> fields[] = {
        {"{month}", Localization::Translate(std::string("General/") + monthNames[m - 1])},
        {"{m}", std::to_string(m)},
        {"{day}", std::to_string(date.day)},
        {"{year}", std::to_string(date.year)}};
    std::string out;
    // A single pass from left to right, so inserted text is never searched for fields itself, and
    // an unknown field is copied as it stands. For 5 March 2020, "{day}.{m}.{year}" gives
    // "5.3.2020".
    for (size_t i = 0; i < form.size();) {
        bool matched = false;
        for (auto& [key, value] : fields) {
            const size_t n = std::char_traits<char>::length(key);
            if (form.compare(i, n, key) == 0) {
                out += value;
                i += n;
                matched = true;
                break;
            }
        }
        if (!matched) out += form[i++];
    }
    return out;
}

std::string DateTimeUtils::GetTodayDateString() { return GetDateString(LocalNow()); }

std::string DateTimeUtils::GetVovivBornDateString(const DateTime& now) {
    DateTime birthday{now.year, vovivBornMonth, vovivBornDay};
    // Before this year's birthday one more year is taken off: 10 November 2024 gives 1996, and the
    // next day gives 1997.
    vovivBornYear = now >= birthday ? now.year - 27 : now.year - 28;
    return GetDateString(DateTime{vovivBornYear, vovivBornMonth, vovivBornDay});
}

std::string DateTimeUtils::GetVovivBornDateString() { return GetVovivBornDateString(LocalNow()); }

std::string DateTimeUtils::TimeSpanToString(float seconds, bool withMilis, bool forceHours) {
    // a broken clock value reads as no time rather than as garbage
    double s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    // The cap keeps the product at 1e18 or less, which fits in 64 bits. Rounding once, before the
    // split, lets carries work: 59.9996 seconds becomes 60000 and reads "01:00".
    int64_t ms = std::llround(std::min(s, 1e15) * 1000.0);
    // For 90061.5 seconds the 25 hours wrap to 1, giving "1:01:01", or "1:01:01.500" with
    // milliseconds. Exactly 24 hours wraps to 0, so the hours show only when forced.
    int64_t hours = ms / 3600000 % 24;
    int64_t minutes = ms / 60000 % 60;
    int64_t secs = ms / 1000 % 60;
    std::string out;
    if (hours > 0 || forceHours) out = std::to_string(hours) + ":";
    out += NumberFormat::Composite("{0:00}:{1:00}", {static_cast<double>(minutes), static_cast<double>(secs)});
    if (withMilis) out += NumberFormat::Composite(".{0:000}", {static_cast<double>(ms % 1000)});
    return out;
}
