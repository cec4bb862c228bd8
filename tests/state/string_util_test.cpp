/*
 * Checks where StringUtil breaks lines, what it counts and how it converts between UTF-8 and
 * UTF-16. The wrappers differ in what they do with a piece that overflows: some keep it and break
 * after it, others break ahead of it. The phrase variants break after punctuation and not inside a
 * phrase.
 */
#include <gtest/gtest.h>

#include "state/StringUtil.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

TEST(StringUtil, WordWraps) {
    struct Row {
        const char* text;
        int width;
        const char* keep;   // the overflowing word stays
        const char* before; // breaks before it
    };
    // In the first row "aaa bbb" has 7 characters, over the width of 5. Keeping the overflowing
    // word gives "aaa bbb" and then "ccc"; breaking before it gives three lines. A word longer
    // than the width is not split.
    const Row rows[] = {
        {"aaa bbb ccc", 5, "aaa bbb\nccc", "aaa\nbbb\nccc"},
        {"one\n\ntwo", 20, "one\ntwo", "one\ntwo"},
        {"a  b", 10, "a  b", "a  b"},
        {"  lead trail  ", 20, "lead trail", "lead trail"},
        {"averyverylongword x", 4, "averyverylongword\nx", "averyverylongword\nx"},
        {"tab\tsep", 20, "tab sep", "tab sep"},
        {"", 10, "", ""},
        {"\u3000全角\u3000", 10, "全角", "全角"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(StringUtil::WrapText(r.text, r.width), r.keep);
        int maxChars = -1, lines = -1;
        EXPECT_EQ(StringUtil::WrapText2(r.text, r.width, maxChars, lines), r.before);
    }
}

TEST(StringUtil, LineCounts) {
    // No count can be -1, so a value the call failed to write would show.
    int maxChars = -1, lines = -1;
    EXPECT_EQ(StringUtil::WrapText2("aaa bbb ccc", 5, maxChars, lines), "aaa\nbbb\nccc");
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(maxChars, 3);
    EXPECT_EQ(StringUtil::WrapTextMonologue("aaa bbb ccc", 5, maxChars, lines), "aaa bbb\nccc");
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(maxChars, 7);
    EXPECT_EQ(StringUtil::WrapText("", 5, maxChars, lines), "");
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(maxChars, 0);
    // lengths are characters, not bytes
    EXPECT_EQ(StringUtil::WrapTextMonologue("日本語 中文", 20, maxChars, lines), "日本語 中文");
    // 3 + 1 + 2 characters; in bytes it would be 16.
    EXPECT_EQ(maxChars, 6);
}

TEST(StringUtil, PhraseWraps) {
    const std::string korean = "안녕하세요. 반갑습니다요!";  // 5 + ". " and 6 + "!"
    EXPECT_EQ(StringUtil::WrapTextKorean(korean, 20), korean);
    // The whole text has 14 characters, too many for 8, and the space at the break is dropped.
    EXPECT_EQ(StringUtil::WrapTextKorean(korean, 8), "안녕하세요.\n반갑습니다요!");

    // "……" stays with the text before it; no break inside a phrase
    EXPECT_EQ(StringUtil::WrapTextChinese("我不知道……也许吧。好的", 6), "我不知道……\n也许吧。好的");
    EXPECT_EQ(StringUtil::WrapTextChinese("这是一个很长的句子没有标点", 4), "这是一个很长的句子没有标点");
    EXPECT_EQ(StringUtil::WrapText("短句，再来\n下一段", 3, true), "短句，\n再来\n下一段");
    // "ab|" and "cd|" would make 6, over 5, so the break comes after the first bar; "cd|ef" fits
    // exactly.
    EXPECT_EQ(StringUtil::WrapText("ab|cd|ef", 5, "|"), "ab|\ncd|ef");
    EXPECT_EQ(StringUtil::WrapText("ab cd ef", 3, false), "ab cd\nef");
}

TEST(StringUtil, Utf16RoundTrip) {
    const std::string s = "a\u00e9\u4e2d\U0001F600";
    EXPECT_EQ(StringUtil::ToUtf16(s).size(), 5u);  // the emoji takes two units
    EXPECT_EQ(StringUtil::ToUtf8(StringUtil::ToUtf16(s)), s);
    // 0xff can never start a character, and 0xe4 0xb8 is a three-byte character cut short. Each of
    // the three bytes becomes its own replacement character.
    EXPECT_EQ(StringUtil::ToUtf8(StringUtil::ToUtf16("\xff\xe4\xb8")), "\uFFFD\uFFFD\uFFFD");
}

}  // namespace
