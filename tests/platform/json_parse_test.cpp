/*
 * Runs JsonParse over broken, borderline and very large texts. The failing texts must return false
 * with a message giving the place or the cause, and the good ones must fill either nlohmann type.
 * Nest builds bracket runs measured against JsonParse::kMaxDepth, so the texts sit exactly on the
 * limit or one level past it.
 */
#include "platform/core/JsonParse.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {
std::string Nest(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }
}  // namespace

TEST(JsonParse, BadTextIsPlacedByLineAndColumnAndNeverThrows) {
    struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": x\n}", "line 3, column 8"},
        {"{\"a\": [1, 2", "line 1, column 12"},
        {"", "line 1, column 1"},
        {"{\"a\": 1e400}", "overflow"},
        {"{\"a\": \"\x01\"}", "line 1"},
        {Nest(JsonParse::kMaxDepth + 1), "nested more than 256"},
        {"{\"a\": \"[[[[\", \"b\": " + Nest(JsonParse::kMaxDepth + 1) + "}", "line 1, column 275"},  // the object is the first level
    };
    // An unclosed text is reported just past its end: the 11 characters of the second case give
    // column 12. In the last case 19 characters precede the brackets and the object is level 1, so
    // level 257 is the 256th bracket, at column 275.
    for (auto& c : cases) {
        nlohmann::ordered_json j;
        std::string error;
        EXPECT_FALSE(JsonParse::Parse(c.text, j, &error)) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text.substr(0, 40) << " -> " << error;
    }
}

TEST(JsonParse, NestingUpToTheLimitBracketsInTextAndAByteOrderMarkRead) {
    // The brackets inside the string must not count as nesting, and the escaped quote must not end
    // that string early.
    for (const std::string& text : {Nest(JsonParse::kMaxDepth), std::string("{\"a\": \"]]]]}}}{{{[[[\\\"\"}"),
                                    std::string("\xEF\xBB\xBF{\"a\": 1}")}) {
        nlohmann::json j;
        std::string error;
        EXPECT_TRUE(JsonParse::Parse(text, j, &error)) << text.substr(0, 40) << " -> " << error;
    }
}

TEST(JsonParse, ManyKeysParseInLinearTimeInTheirOrderAndTheLastOfATwiceGivenKeyWins) {
    // 200,000 keys took minutes when each was looked up in the ordered object.
    std::string text = "{\"z\": 0";
    for (int i = 0; i < 200000; ++i) text += ",\"k" + std::to_string(i) + "\": " + std::to_string(i);
    text += ",\"z\": 9, \"nested\": {\"b\": 1, \"a\": 2, \"b\": 3}}";
    nlohmann::ordered_json j;
    std::string error;
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(JsonParse::Parse(text, j, &error)) << error;
#if defined(__SANITIZE_ADDRESS__)
    constexpr double kLinear = 15.0;  // the sanitizer build on a loaded machine
#else
    constexpr double kLinear = 3.0;
#endif
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), kLinear);
    // z, nested and k0 to k199999 make 200,002 keys; the second z adds none.
    ASSERT_EQ(j.size(), 200002u);
    auto it = j.begin();
    EXPECT_EQ(it.key(), "z");  // the first place, the last value
    EXPECT_EQ(*it, 9);
    EXPECT_EQ((++it).key(), "k0");
    EXPECT_EQ(j["k199999"], 199999);
    EXPECT_EQ(j["nested"].dump(), "{\"b\":3,\"a\":2}");
    // The b in nested is repeated as well, but the second z comes earlier in the text.
    EXPECT_EQ(JsonParse::FindDuplicateKey(text), "z");

    // The ordered reader takes the same text as the library's own: a small one compared whole.
    const std::string small = "{\"s\": \"x\", \"n\": null, \"t\": [true, false, 1.5, -2, 18446744073709551615], \"o\": {}}";
    nlohmann::ordered_json ours;
    ASSERT_TRUE(JsonParse::Parse(small, ours, &error)) << error;
    EXPECT_EQ(ours, nlohmann::ordered_json::parse(small));
}
