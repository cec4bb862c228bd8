#include "platform/core/JsonParse.hpp"

#include <gtest/gtest.h>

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
    for (auto& c : cases) {
        nlohmann::ordered_json j;
        std::string error;
        EXPECT_FALSE(JsonParse::Parse(c.text, j, &error)) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text.substr(0, 40) << " -> " << error;
    }
}

TEST(JsonParse, NestingUpToTheLimitBracketsInTextAndAByteOrderMarkRead) {
    for (const std::string& text : {Nest(JsonParse::kMaxDepth), std::string("{\"a\": \"]]]]}}}{{{[[[\\\"\"}"),
                                    std::string("\xEF\xBB\xBF{\"a\": 1}")}) {
        nlohmann::json j;
        std::string error;
        EXPECT_TRUE(JsonParse::Parse(text, j, &error)) << text.substr(0, 40) << " -> " << error;
    }
}
