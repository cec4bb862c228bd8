/*
 * Checks number patterns and composite strings against exact expected text. The cases pin down
 * padding, optional digits and halves rounded away from zero, and show that a float is formatted
 * from its shortest decimal text.
 */
#include <gtest/gtest.h>

#include "platform/i18n/NumberFormat.hpp"

namespace {

struct Case {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(NumberFormat, Patterns) {
    // With "#.0#" the zero before the point is dropped, one decimal is kept and a second shows
    // only if needed. So 9.999 rounds to 10.00 and prints "10.0", while -0.001 rounds to zero and
    // loses its sign.
    const Case cases[] = {
        {5, "00", "05"},       {12, "00", "12"},       {123, "00", "123"},   {0, "00", "00"},
        {7, "000", "007"},     {-3, "00", "-03"},      {0, "#.0#", ".0"},    {0.5, "#.0#", ".5"},
        {12.5, "#.0#", "12.5"}, {1, "#.0#", "1.0"},    {100, "#.0#", "100.0"}, {0.75, "#.0#", ".75"},
        {0.005, "#.0#", ".01"}, {0.004, "#.0#", ".0"}, {9.999, "#.0#", "10.0"}, {-0.001, "#.0#", ".0"},
        {1.5, "#.0#", "1.5"},  {2.5, "0", "3"},        {0.5, "0", "1"},
    };
    for (auto& c : cases) EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(NumberFormat, RoundsTheShortestTextOfAFloat) {
    // 12.345f is 12.3449997... in binary; as written it rounds up
    EXPECT_EQ(NumberFormat::Format(12.345f, "#.0#"), "12.35");
    EXPECT_EQ(NumberFormat::Format(12.345, "#.0#"), "12.35");
    EXPECT_EQ(NumberFormat::Format(0.1f + 0.2f, "#.0#"), ".3");
    EXPECT_EQ(NumberFormat::Format(7, "00"), "07");
}

TEST(NumberFormat, Composite) {
    EXPECT_EQ(NumberFormat::Composite("{0:00}:{1:00}", {1, 5}), "01:05");
    EXPECT_EQ(NumberFormat::Composite("{0}:{1:00}:{2:00}", {1, 2, 5}), "1:02:05");
    EXPECT_EQ(NumberFormat::Composite(".{0:000}", {25}), ".025");
    EXPECT_EQ(NumberFormat::Composite("{0:00}:{1:00} {2}", {0, 7, 3}), "00:07 3");
    // Doubled braces become single literal ones, and {1} has no argument, so it stays as written.
    EXPECT_EQ(NumberFormat::Composite("{{{0}}} {1}", {2.5}), "{2.5} {1}");
    // A float argument is the float it is, not its double widening.
    EXPECT_EQ(NumberFormat::Composite("{0}", {0.1f}), "0.1");
    // 2.675f lies just below 2.675 in binary, yet gives 2.68 because its shortest text is rounded.
    EXPECT_EQ(NumberFormat::Composite("{0} {1} {2:0.00}", {0.1f, 0.1, 2.675f}), "0.1 0.1 2.68");
}

}  // namespace
