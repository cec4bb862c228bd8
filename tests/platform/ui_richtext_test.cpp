#include <gtest/gtest.h>

#include "platform/ui/RichText.hpp"

namespace {
// Runs as "text|flags" strings: b bold, i italic, s<size>, c<r,g,b> colour (0-255).
std::string Describe(const std::vector<RichRun>& runs) {
    std::string out;
    for (auto& r : runs) {
        if (!out.empty()) out += " / ";
        out += r.text + "|";
        if (r.bold) out += "b";
        if (r.italic) out += "i";
        if (r.size > 0) out += "s" + std::to_string(static_cast<int>(r.size));
        if (r.hasColor)
            out += "c" + std::to_string(static_cast<int>(r.color.r * 255 + 0.5f)) + "," +
                   std::to_string(static_cast<int>(r.color.g * 255 + 0.5f)) + "," +
                   std::to_string(static_cast<int>(r.color.b * 255 + 0.5f));
    }
    return out;
}
}  // namespace

TEST(UiRichText, ParsesTheSubsetAndLeavesEverythingElseAsText) {
    struct Case {
        const char* in;
        const char* runs;
    } cases[] = {
        {"plain", "plain|"},
        {"a<b>bold</b>c", "a| / bold|b / c|"},
        {"<color=#FF002F>red</color>", "red|c255,0,47"},
        {"<color=red>x</color>", "x|c255,0,0"},
        {"<color=\"#0f0\">x</color>", "x|c0,255,0"},
        {"<color=#00000080>x</color>", "x|c0,0,0"},
        {"<size=30>big</size>small", "big|s30 / small|"},
        {"<B><i>both</i></B>", "both|bi"},
        // Nested colours restore the outer one.
        {"<color=red>a<color=blue>b</color>c</color>", "a|c255,0,0 / b|c0,0,255 / c|c255,0,0"},
        // Closing out of order closes only its own kind.
        {"<b><size=20>x</b>y</size>", "x|bs20 / y|s20"},
        // A half-typed line: the open tag lasts to the end.
        {"<color=red>hal", "hal|c255,0,0"},
        // Not tags of ours: shown as they stand.
        {"a < b > c", "a < b > c|"},
        {"<u>x</u>", "<u>x</u>|"},
        {"<color=zzz>x", "<color=zzz>x|"},
        {"<size=-3>x", "<size=-3>x|"},
        {"x</b>", "x</b>|"},
        {"1 <2 <b>3</b>", "1 <2 | / 3|b"},
        {"trailing <", "trailing <|"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.in)), c.runs) << c.in;
}

TEST(UiRichText, OffKeepsTagsAsTextAndStripRemovesOnlyRealTags) {
    EXPECT_EQ(Describe(RichText::Parse("<b>host</b>", false)), "<b>host</b>|");
    EXPECT_EQ(RichText::Strip("<color=#FFC500>警告</color> <i>a</i> <x>"), "警告 a <x>");
}

TEST(UiRichText, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE4\xB8\xAD"), U"a\u00E9\u4E2D");
    EXPECT_EQ(DecodeUtf8("\xFF" "b\xE4\xB8"), U"\uFFFDb\uFFFD\uFFFD");
}
