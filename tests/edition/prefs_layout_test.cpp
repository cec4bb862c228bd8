/*
 * Checks how lists, maps, flags and 64-bit numbers are spread over flat PlayerPrefs keys, and how
 * the daily counters and the next-midnight stamp rest on that storage. The fixture gives each test
 * empty preferences, a fixed time zone, empty counter maps and a clock it can set. Layout tests
 * write through GameDataManager and then read either the raw keys or the matching getters. Day
 * tests store a stamp, move the clock past it and expect refilled counters and a new midnight.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "edition/GameDataManager.hpp"
#include "edition/TimeManager.hpp"
#include "edition/UtlisManager.hpp"
#include "platform/store/Files.hpp"
#include "tests/support/HostFixture.hpp"

namespace {

using G = GameDataManager;

// Keeps process-wide state, namely the time zone, the clock hook and the counter singleton, from
// leaking between tests.
class PrefsLayoutTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        PlayerPrefs::DeleteAll();
        const char* tz = std::getenv("TZ");
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        oldTz_ = tz ? tz : "";
        // Tells an unset TZ from one set to an empty text, so that TearDown can restore either
        // case.
        hadTz_ = tz != nullptr;
        setenv("TZ", "CST-8", 1);  // a fixed zone, eight hours east, no summer time
        // Makes the C library take up the changed TZ; conversions such as localtime_r need not
        // look at it themselves.
        tzset();
        // The manager is a single instance for the whole process, so counters from an earlier test
        // would still be in its maps.
        auto& m = UtlisManager::_instance();
        m.Video_day.clear();
        m.video_DayNum.clear();
    }
    void TearDown() override {
        // Removes the test's clock, so that a later test does not run on a frozen time.
        TimeManager::clockMs = nullptr;
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        auto& m = UtlisManager::_instance();
        m.Video_day.clear();
        m.video_DayNum.clear();
        HostTest::TearDown();
    }
    // Local wall time in the fixed zone, as seconds since 1970 UTC.
    static int64_t Local(int y, int mo, int d, int h, int mi, int s) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so January 2026 becomes 126 and 0.
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        return TimeManager::GetTimeStamp(t);
    }
    // Stops the clock at a given second. The hook works in milliseconds, so Now(1000) makes it
    // return 1000000.
    static void Now(int64_t seconds) {
        TimeManager::clockMs = [seconds] { return seconds * 1000; };
    }

private:
    std::string oldTz_;
    bool hadTz_ = false;
};

// Pins the exact key names, odd spellings included: a renamed key would leave values that are
// already stored unreadable.
TEST_F(PrefsLayoutTest, KeyLayoutGolden) {
    // A list uses one key per element plus one for the count: "LIntArray0" is 4, "LIntArray1" is 7
    // and "LIntArray" is 2.
    G::SetListInt("L", {4, 7});
    G::SetListFloat("F", {0.5f});
    G::SetListString("S", {"a", "b"});
    // The outer count is under "LLListIntint". Each inner list is stored like a plain one under
    // that name plus its index, so the 3 ends up in "LLListIntint1IntArray1".
    G::SetListListInt("LL", {{1}, {2, 3}});
    G::SetBool("B", true);
    // Stored as text, since the value does not fit in 32 bits, and under the same "Bool" suffix
    // that SetBool uses. A flag and a long with the same name would overwrite each other.
    G::SetLong("N", 1234567890123);
    G::SetDiction("II", std::map<int, int>{{5, 6}});
    G::SetDiction("SS", std::map<std::string, std::string>{{"k", "v"}});
    // The map's key is under "SIDicKeyArray0", and its list is a plain int list named "SI0", which
    // gives "SI0IntArray0".
    G::SetDiction("SI", std::map<std::string, std::vector<int>>{{"w", {9}}});
    G::SetVector2("V", Vector2(1, 2));
    G::SetVector3("W", Vector3(3, 4, 5));

    struct Int {
        const char* key;
        int value;
    } ints[] = {{"LIntArray0", 4}, {"LIntArray1", 7},   {"LIntArray", 2},     {"FFloatArray", 1},
                {"SStringArray", 2}, {"LLListIntint", 2}, {"LLListIntint1IntArray", 2}, {"LLListIntint1IntArray1", 3},
                {"IIDicKeyInt0", 5}, {"IIDicVlueInt0", 6}, {"IIDicArray", 1},    {"SSDicStrStr", 1},
                {"SIDicArray", 1},   {"SI0IntArray0", 9}};
    // The default of -1 is not among the expected values, so a missing key cannot pass for a
    // stored one.
    for (auto& c : ints) EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.value) << c.key;
    struct Str {
        const char* key;
        const char* value;
    } strs[] = {{"SStringArray0", "a"}, {"SStringArray1", "b"}, {"BBool", "True"}, {"NBool", "1234567890123"},
                {"SSDicKeyInt0", "k"},  {"SSDicVlueInt0", "v"}, {"SIDicKeyArray0", "w"}};
    for (auto& c : strs) EXPECT_EQ(PlayerPrefs::GetString(c.key, "?"), c.value) << c.key;
    struct Flt {
        const char* key;
        float value;
    } flts[] = {{"FFloatArray0", 0.5f}, {"VVector2X", 1}, {"VVector2Y", 2}, {"WVector3X", 3}, {"WVector3Z", 5}};
    for (auto& c : flts) EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1), c.value) << c.key;
}

TEST_F(PrefsLayoutTest, RoundTripsAndMissingValues) {
    G::SetListInt("L", {4, 7});
    EXPECT_EQ(G::GetListInt("L"), (std::vector<int>{4, 7}));
    // The empty list in the middle must come back as an empty list; dropping it would shift the
    // ones after it.
    G::SetListListInt("LL", {{1}, {}, {2, 3}});
    EXPECT_EQ(G::GetListListInt("LL"), (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
    G::SetLong("N", -42);
    EXPECT_EQ(G::GetLong("N"), -42);
    G::SetBool("B", false);
    EXPECT_FALSE(G::GetBool("B"));

    std::map<int, int> ii{{1, 2}, {3, 4}};
    std::map<std::string, std::string> ss{{"a", "x"}, {"b", ""}};
    std::map<int, std::vector<int>> iil{{1, {1, 2}}, {2, {}}};
    std::map<std::string, std::vector<int>> sil{{"p", {3}}, {"q", {4, 5}}};
    std::map<int, std::vector<std::string>> isl{{7, {"s", "t"}}};
    std::map<std::string, std::vector<std::string>> ssl{{"k", {"u"}}};
    G::SetDiction("ii", ii);
    G::SetDiction("ss", ss);
    G::SetDiction("iil", iil);
    G::SetDiction("sil", sil);
    G::SetDiction("isl", isl);
    G::SetDiction("ssl", ssl);
    EXPECT_EQ(G::GetDicIntInt("ii"), ii);
    EXPECT_EQ(G::GetDicStrStr("ss"), ss);
    EXPECT_EQ(G::GetDictionIntInt("iil"), iil);
    EXPECT_EQ(G::GetDictionStringInt("sil"), sil);
    EXPECT_EQ(G::GetDictionIntString("isl"), isl);
    EXPECT_EQ(G::GetDictionstringString("ssl"), ssl);

    // Missing, and stored counts or values that do not read.
    EXPECT_TRUE(G::GetListString("none").empty());
    EXPECT_TRUE(G::GetDicStrStr("none").empty());
    EXPECT_EQ(G::GetLong("none"), 0);
    EXPECT_FALSE(G::GetBool("none"));
    EXPECT_EQ(G::GetString("none"), "");
    // This is the count key of the list "bad". A count that is not a number gives an empty list,
    // and so does the negative count below.
    PlayerPrefs::SetString("badIntArray", "lots");
    EXPECT_TRUE(G::GetListInt("bad").empty());
    PlayerPrefs::SetInt("negIntArray", -3);
    EXPECT_TRUE(G::GetListInt("neg").empty());
    // The same stored text is read once as a long and once as a flag. It starts with a digit, but
    // it must not be read in part: the results are 0 and false.
    PlayerPrefs::SetString("oddBool", "1e9x");
    EXPECT_EQ(G::GetLong("odd"), 0);
    EXPECT_FALSE(G::GetBool("odd"));
}

TEST_F(PrefsLayoutTest, NextLocalMidnightAcrossMonthAndYearEnds) {
    // The first five numbers are the local time now, the last three the day whose midnight must
    // come next. 28 February 2028 at 00:00 gives the 29th: standing exactly on midnight, the next
    // one is a full day away.
    struct Case {
        int y, mo, d, h, mi;
        int ny, nmo, nd;
    } cases[] = {{2026, 1, 31, 13, 5, 2026, 2, 1},
                 {2026, 12, 31, 23, 59, 2027, 1, 1},
                 {2028, 2, 28, 0, 0, 2028, 2, 29},
                 {2026, 6, 15, 0, 30, 2026, 6, 16}};
    for (auto& c : cases) {
        Now(Local(c.y, c.mo, c.d, c.h, c.mi, 0));
        const int64_t next = TimeManager::NewDay12Data();
        EXPECT_EQ(next, Local(c.ny, c.nmo, c.nd, 0, 0, 0)) << c.y << "-" << c.mo << "-" << c.d;
        std::tm t = TimeManager::TimeStampToDateTime(next);
        EXPECT_EQ(t.tm_hour, 0);
    }
    // The zone matters: local midnight on 1 January 2027 is 16:00 UTC the day before.
    EXPECT_EQ(Local(2027, 1, 1, 0, 0, 0), 1798761600 - 8 * 3600);
}

TEST_F(PrefsLayoutTest, TimeHelpers) {
    struct Case {
        int64_t in;
        const char* text;
    } cases[] = {{0, "24:00:00"}, {86399, "00:00:01"}, {86400 - 35999, "09:59:59"}, {86400 - 36000, "10:00:00"}};
    // The text is what is left of 86400 seconds: 86399 leaves one second, and 86400 - 35999 leaves
    // 35999, which is 09:59:59. The last two rows straddle the step to a two-digit hour.
    for (auto& c : cases) EXPECT_EQ(TimeManager::timeStamp(c.in), c.text) << c.in;
    Now(1000);
    // The amount is added to the current second: 1000 + 2 * 60 is 1120, and one hour gives 4600.
    EXPECT_EQ(TimeManager::GetTimeHoust(TimeTypeEnum::Minutes, 2), 1120);
    EXPECT_EQ(TimeManager::GetTimeHoust(TimeTypeEnum::Hours, 1), 4600);
    EXPECT_EQ(TimeManager::StampOrStamp(3, 10), 7);
    TimeManager::clockMs = [] { return int64_t(1499); };
    EXPECT_EQ(TimeManager::GetTimeStamp(), 1);
    EXPECT_EQ(TimeManager::GetTimeStampHaoMiao(), 1499);
}

TEST_F(PrefsLayoutTest, DailyCounters) {
    UtlisManager& m = UtlisManager::_instance();
    m.OnInit();
    EXPECT_TRUE(m.GetVideoNum(VideoEumType::Weapon));
    // The counts are kept as text, and OnInit has already stored the full set before any counter
    // is used.
    EXPECT_EQ(G::GetDicStrStr("Utlis_Video_day"),
              (std::map<std::string, std::string>{{"Shop_Gold", "5"}, {"Shop_diamond", "5"}, {"Weapon", "3"}}));
    for (int i = 0; i < 3; ++i) m.SetVideo(VideoEumType::Weapon);
    EXPECT_FALSE(m.GetVideoNum(VideoEumType::Weapon));
    EXPECT_EQ(G::GetDicStrStr("Utlis_Video_day")["Weapon"], "0");
    // Empties only the memory, as after a restart. OnInit must then find the stored "0" and not
    // hand out a fresh "3".
    m.Video_day.clear();
    m.OnInit();  // reads what is stored
    EXPECT_FALSE(m.GetVideoNum(VideoEumType::Weapon));
    m.ReInit();
    EXPECT_TRUE(m.GetVideoNum(VideoEumType::Weapon));
    EXPECT_EQ(m.Video_day["Weapon"], "3");
}

TEST_F(PrefsLayoutTest, AStoredPastDayResetsTheCounters) {
    UtlisManager& m = UtlisManager::_instance();
    m.OnInit();
    for (int i = 0; i < 3; ++i) m.SetVideo(VideoEumType::Weapon);
    const int64_t day = Local(2026, 3, 10, 9, 0, 0);
    G::SetLong("Time_NextDayData", day);
    // One hour after the stored stamp, so that day counts as past even though the date is still 10
    // March.
    Now(day + 3600);

    TimeManager* t = TimeManager::_instance();
    EXPECT_TRUE(t->gameObject()->keptAcrossLoads());
    // Sees the stored stamp behind the clock, refills the used-up counter, and moves the stamp to
    // the coming midnight.
    t->Onint_nextData();
    EXPECT_TRUE(m.GetVideoNum(VideoEumType::Weapon));
    EXPECT_EQ(t->Time_NextDayData, Local(2026, 3, 11, 0, 0, 0));
    EXPECT_EQ(G::GetLong("Time_NextDayData"), t->Time_NextDayData);
    EXPECT_EQ(PlayerPrefs::GetString("Time_NextDayDataBool", ""), std::to_string(t->Time_NextDayData));

    // The minute check resets again once the next midnight has passed.
    m.SetVideo(VideoEumType::Weapon);
    t->StartCoroutine("TimeUpdate");
    // Thirty seconds past the midnight that was just stored, so the next check has to notice it.
    Now(Local(2026, 3, 11, 0, 0, 30));
    // 185 steps of a third of a second make about 61.7 seconds, enough for one check a minute. The
    // counter had dropped to 2, so the "3" below shows the refill.
    Frames(185, 1.0 / 3);  // a little over 60 s of scaled time
    EXPECT_EQ(m.Video_day["Weapon"], "3");
    EXPECT_EQ(t->Time_NextDayData, Local(2026, 3, 12, 0, 0, 0));
}

}  // namespace
