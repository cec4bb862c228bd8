/*
 * Checks the wrapper that stores one string as a .NET binary stream: a 22-byte header, a length
 * prefix, the UTF-8 bytes and an end byte. Wrap and Unwrap are tested against fixed bytes, against
 * each other, and with damaged input.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/NrbfString.hpp"
#include "tests/support/Hex.hpp"

namespace {
// By offset: record type at 0, root id at 1, header id at 5, major version at 9, minor version at
// 13, string record type at 17, object id at 18. The numbers are little-endian.
const char* kHeaderHex = "0001000000ffffffff01000000000000000601000000";
}  // namespace

TEST(NrbfString, WrapsOneStringWithHeaderPrefixAndEnd) {
    std::string w = NrbfString::Wrap("{}");
    EXPECT_EQ(Hex(w), std::string(kHeaderHex) + "02" + "7b7d" + "0b");
}

// Low groups come first, and a set high bit means that more follow. For 300 the low seven bits are
// 44, written as 0x2c + 0x80 = ac, and the rest is 300 / 128 = 2, written as 02.
TEST(NrbfString, LengthPrefixUsesSevenBitGroups) {
    struct Case {
        size_t length;
        const char* prefix;
    } cases[] = {{0, "00"}, {127, "7f"}, {128, "8001"}, {300, "ac02"}, {16383, "ff7f"}, {16384, "808001"}};
    for (auto& c : cases) {
        std::string text(c.length, 'x');
        std::string w = NrbfString::Wrap(text);
        std::string p = c.prefix;
        EXPECT_EQ(Hex(w.substr(22, p.size() / 2)), p) << c.length;
        EXPECT_EQ(w.size(), 22 + p.size() / 2 + c.length + 1) << c.length;
        std::string back;
        ASSERT_TRUE(NrbfString::Unwrap(w, back)) << c.length;
        EXPECT_EQ(back, text);
    }
}

TEST(NrbfString, ReadsUtf8AndIgnoresBytesAfterMessageEnd) {
    std::string text = "{\"a\": \"\xe4\xb8\xad\xe6\x96\x87\"}";
    std::string back;
    // The explicit length of 9 is needed because the tail starts with a zero byte, which would end
    // a plain C string.
    ASSERT_TRUE(NrbfString::Unwrap(NrbfString::Wrap(text) + std::string("\x00\x06garbage", 9), back));
    EXPECT_EQ(back, text);
}

// The last four cases are framed correctly, so the UTF-8 check alone can refuse them. A failed
// Unwrap must leave the output as it was and give a reason.
TEST(NrbfString, RejectsEverythingButTheOneStringLayout) {
    const std::string good = NrbfString::Wrap("hello");
    auto with = [&](size_t at, char c) {
        std::string s = good;
        s[at] = c;
        return s;
    };
    std::string header = good.substr(0, 22);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut inside the header", good.substr(0, 10)},
        {"record type not header", with(0, 0x01)},
        {"other root id", with(1, 0x02)},
        {"other header id", with(5, 0x00)},
        {"other major version", with(9, 0x02)},
        {"other minor version", with(13, 0x01)},
        {"root is not a string record", with(17, 0x07)},
        {"other object id", with(18, 0x02)},
        {"no length prefix", header},
        {"prefix runs past the end", header + "\x80\x80"},
        {"prefix of six bytes", header + std::string("\x80\x80\x80\x80\x80\x01", 6) + "x\x0b"},
        {"length beyond int32", header + std::string("\xff\xff\xff\xff\x0f", 5)},
        {"string runs past the end", header + "\x0a" + "short"},
        {"no message end", header + "\x05" + "hello"},
        {"wrong end record", header + "\x05" + "hello" + "\x0c"},
        {"overlong UTF-8", header + "\x02" + "\xc0\xaf" + "\x0b"},
        {"surrogate in UTF-8", header + "\x03" + "\xed\xa0\x80" + "\x0b"},
        {"lone continuation byte", header + "\x01" + "\x80" + "\x0b"},
        {"truncated sequence", header + "\x02" + "\xe4\xb8" + "\x0b"},
    };
    for (auto& c : cases) {
        std::string out = "untouched", error;
        EXPECT_FALSE(NrbfString::Unwrap(c.bytes, out, &error)) << c.what;
        EXPECT_EQ(out, "untouched") << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}
