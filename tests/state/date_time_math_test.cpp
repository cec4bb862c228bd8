/*
 * Checks how time spans, Unix times and dates become text or calendar fields, and checks the
 * angle, winding and convex hull helpers. Tables of input and expected result run through one loop
 * each. The date text tests use a fixture that points preferences and localization at a temporary
 * folder, because month names and date forms depend on the current language.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/i18n/Localization.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/MathUtil.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

TEST(DateTimeUtils, TimeSpans) {
    struct Row {
        float seconds;
        bool ms, hours;
        const char* text;
    };
    // Comes to 90061.5 s: 1 day, 1 hour, 1 minute and 1.5 s. The expected 1:01:01.500 shows that
    // whole days are dropped, not added to the hours.
    const float dayHourMinute = 86400 + 3600 + 60 + 1.5f;
    const Row rows[] = {
        {0, false, false, "00:00"},
        {65.25f, false, false, "01:05"},
        {65.25f, true, false, "01:05.250"},
        {3725, false, false, "1:02:05"},
        {30, false, true, "0:00:30"},
        {dayHourMinute, true, false, "1:01:01.500"},
        {59.9996f, true, false, "01:00.000"},
        {0.0004f, true, false, "00:00.000"},
        {-5, true, false, "00:00.000"},
        {std::numeric_limits<float>::quiet_NaN(), false, false, "00:00"},
        {std::numeric_limits<float>::infinity(), false, true, "0:00:00"},
    };
    for (auto& r : rows) EXPECT_EQ(DateTimeUtils::TimeSpanToString(r.seconds, r.ms, r.hours), r.text) << r.seconds;
}

TEST(DateTimeUtils, UnixTime) {
    EXPECT_EQ(DateTimeUtils::FromUnixTime(0), DateTimeUtils::epoch);
    DateTime d = DateTimeUtils::FromUnixTime(910742400123);  // 1998-11-11 00:00:00.123 UTC
    EXPECT_EQ(d, (DateTime{1998, 11, 11, 0, 0, 0, 123}));
    // One millisecond before the epoch must borrow through every field; division that truncates
    // toward zero would give negative parts.
    EXPECT_EQ(DateTimeUtils::FromUnixTime(-1), (DateTime{1969, 12, 31, 23, 59, 59, 999}));
    int64_t now = DateTimeUtils::GetUnixTime();
    EXPECT_GT(now, 1700000000000);
    EXPECT_LE(std::llabs(DateTimeUtils::GetUnixTime() - now), 1000);
}

class DateStrings : public EngineTest {
protected:
    // Preferences of its own: the user's stored language must not decide the test.
    void SetUp() override {
        EngineTest::SetUp();
        savedData = Folders::persistentDataPath();
        // The folder changes before the two reloads, which would otherwise read the old one again.
        // TearDown keeps the same order on the way back.
        Folders::SetPersistentData(data.path());
        PlayerPrefs::Reload();
        Localization::Reload();
    }
    void TearDown() override {
        Folders::SetPersistentData(savedData);
        PlayerPrefs::Reload();
        Localization::Reload();
        EngineTest::TearDown();
    }
    TempDir data;
    std::string savedData;
};

TEST_F(DateStrings, MonthsComeFromTheTerms) {
    ASSERT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(DateTimeUtils::GetDateString(DateTime{1998, 11, 11}), "November 11, 1998");
    EXPECT_EQ(DateTimeUtils::GetDateString(DateTime{2001, 1, 5}), "January 5, 2001");
    // The year is worked out for a fixed age of 27: the evening before the birthday in 2025 gives
    // 1997, the birthday itself 1998. The call also stores it in vovivBornYear, so each check of
    // that field must follow its own call.
    EXPECT_EQ(DateTimeUtils::GetVovivBornDateString(DateTime{2025, 11, 10, 23, 59}), "November 11, 1997");
    EXPECT_EQ(DateTimeUtils::vovivBornYear, 1997);
    EXPECT_EQ(DateTimeUtils::GetVovivBornDateString(DateTime{2025, 11, 11}), "November 11, 1998");
    EXPECT_EQ(DateTimeUtils::vovivBornYear, 1998);
    EXPECT_EQ(Localization::Translate("General/december", "Chinese (Simplified)"), "十二月");
    for (const char* m : DateTimeUtils::monthNames) EXPECT_TRUE(Localization::HasTerm(std::string("General/") + m)) << m;
    EXPECT_FALSE(DateTimeUtils::GetTodayDateString().empty());
}

// Each language writes a date in its own form, never an English order with a translated month.
TEST_F(DateStrings, EachLanguageWritesDatesInItsOwnForm) {
    const struct {
        const char* language;
        DateTime date;
        const char* text;
    } cases[] = {
        {"English", {1999, 11, 11}, "November 11, 1999"},
        {"English", {2026, 1, 5}, "January 5, 2026"},
        {"Chinese (Simplified)", {1999, 11, 11}, "1999年11月11日"},
        {"Chinese (Simplified)", {2026, 1, 5}, "2026年1月5日"},
        {"Chinese (Simplified)", {2026, 13, 0}, "2026年12月0日"},  // the month clamps as before
    };
    for (auto& c : cases) {
        ASSERT_TRUE(Localization::SetCurrentLanguage(c.language));
        EXPECT_EQ(DateTimeUtils::GetDateString(c.date), c.text) << c.language;
    }
    Localization::SetCurrentLanguage("English");
}

TEST(MathUtil, Angles) {
    EXPECT_NEAR(MathUtil::GetShortestRotationAngle(350, 10), 20, 1e-3);
    EXPECT_NEAR(MathUtil::GetShortestRotationAngle(10, 350), -20, 1e-3);
    EXPECT_NEAR(std::fabs(MathUtil::GetShortestRotationAngle(0, 180)), 180, 1e-3);
    EXPECT_NEAR(MathUtil::RotationTo(0, 0, 0, 1), 90, 1e-4);
    EXPECT_NEAR(MathUtil::RotationToVector2({1, 1}, {0, 1}), 180, 1e-4);
    Vector2 p = MathUtil::Polar(2, 90);
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // The sign is that of the cross product of the edges: 1*1 - 0*1 = 1 for a left turn, -1 for a
    // right turn, 0 on one line.
    EXPECT_GT(MathUtil::Winding({0, 0}, {1, 0}, {1, 1}), 0);
    EXPECT_LT(MathUtil::Winding({0, 0}, {1, 0}, {1, -1}), 0);
    EXPECT_EQ(MathUtil::Winding({0, 0}, {1, 1}, {2, 2}), 0);
}

// The hull is a list of indices into the input, counterclockwise, starting in these rows at the
// greatest x and, on a tie, the lower y. The first row starts at (1,0), index 1, and leaves out
// the inner point, index 4.
TEST(MathUtil, GrahamScan) {
    struct Row {
        std::vector<Vector2> in;
        std::vector<int> hull;
    };
    const Row rows[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}}, {1, 2, 3, 0}},
        {{{2, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}}, {0, 1, 4, 2}},
        {{}, {}},
        {{{3, 4}}, {0}},
        {{{1, 1}, {1, 1}}, {0}},          // all equal: the one point
        {{{1, 1}, {1, 1}, {1, 1}}, {0}},
        {{{0, 0}, {2, 0}}, {1, 0}},
    };
    for (auto& r : rows) EXPECT_EQ(MathUtil::GrahamScan(r.in), r.hull) << r.in.size();
}

}  // namespace
