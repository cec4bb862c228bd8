#pragma once
#include <string>

// Wraps text into lines of a character budget; lines are joined by "\n". Lengths count UTF-16
// code units, so one per character of the game's texts, Chinese and Korean included.
class StringUtil {
public:
    // Word wrap: the word that makes a line too long stays on it.
    static std::string WrapText(const std::string& text, int charWidth);
    static std::string WrapText(const std::string& text, int charWidth, bool isChinese);
    // Phrase wrap: a line breaks before the phrase that would make it too long; a phrase ends
    // after a run of end characters.
    static std::string WrapTextChinese(const std::string& text, int charWidth);
    static std::string WrapTextKorean(const std::string& text, int charWidth);
    static std::string WrapText(const std::string& text, int charWidth, const std::string& endChars);
    static std::string WrapText(const std::string& text, int charWidth, const char* endChars) {
        return WrapText(text, charWidth, std::string(endChars));
    }
    // Word wrap as above, with the longest line's length and the number of lines.
    static std::string WrapTextMonologue(const std::string& text, int charWidth, int& pMaxNumChars, int& pNumLines);
    static std::string WrapText(const std::string& text, int charWidth, int& pMaxNumChars, int& pNumLines);
    // Word wrap that breaks before the word that would make a line too long.
    static std::string WrapText2(const std::string& text, int charWidth, int& pMaxNumChars, int& pNumLines);

    static constexpr const char* kChineseEndChars = "\u2014\uFF01\uFF0C\u3002\u2026\uFF1F\u2026";
    static constexpr const char* kKoreanEndChars = " .,!? ";

    static std::u16string ToUtf16(const std::string& text);
    static std::string ToUtf8(const std::u16string& text);
};
