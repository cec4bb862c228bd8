/*
 * Breaks text into lines of about charWidth characters and converts between UTF-8 and UTF-16. The
 * public wrappers decode the text, split it into paragraphs at line feeds, and let one of three
 * wrappers hand finished lines to Lines::Place, whose result is encoded again. Widths count UTF-16
 * units, so a character beyond U+FFFF counts as two.
 */
#include "state/StringUtil.hpp"

#include <vector>

#include "platform/core/Log.hpp"

namespace {

bool IsWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::u16string Trim(const std::u16string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsWhiteSpace(s[b])) ++b;
    while (e > b && IsWhiteSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Neighbouring separators give empty pieces, and an empty string gives one empty piece: "a  b"
// split at spaces is "a", "" and "b".
std::vector<std::u16string> Split(const std::u16string& s, const std::u16string& separators) {
    std::vector<std::u16string> out(1);
    for (char16_t c : s) {
        if (separators.find(c) != std::u16string::npos)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The result being built, with its line counts.
struct Lines {
    std::u16string text;
    // Starts at 1, so text without a visible line still reports one line.
    int numLines = 1;
    int maxChars = 0;
    // Adds a line without its outer white space. Lines left empty are dropped, so blank lines in
    // the source text vanish and aren't counted.
    void Place(const std::u16string& line) {
        std::u16string t = Trim(line);
        if (t.empty()) return;
        if (!text.empty()) {
            text += u'\n';
            ++numLines;
        }
        text += t;
        if (static_cast<int>(t.size()) > maxChars) maxChars = static_cast<int>(t.size());
    }
};

// Tests the width after adding a word, so the word that crosses the limit stays on its line and
// lines may be longer than charWidth. "aaa bbb ccc" at width 5 becomes "aaa bbb" and "ccc", with
// maxChars 7.
Lines WordWrapKeep(const std::string& text, int charWidth) {
    Lines out;
    for (auto& paragraph : Split(StringUtil::ToUtf16(text), u"\n")) {
        auto words = Split(paragraph, u" \t");
        std::u16string line;
        for (size_t i = 0; i < words.size(); ++i) {
            if (!line.empty()) line += u' ';
            line += words[i];
            if (static_cast<int>(line.size()) > charWidth || i + 1 == words.size()) {
                out.Place(line);
                line.clear();
            }
        }
    }
    return out;
}

// Breaks before the word that would cross the limit: "aaa bbb ccc" at width 5 becomes three lines.
// A single word longer than charWidth is not cut and gets a line to itself.
Lines WordWrapBreakBefore(const std::string& text, int charWidth) {
    Lines out;
    for (auto& paragraph : Split(StringUtil::ToUtf16(text), u"\n")) {
        auto words = Split(paragraph, u" \t");
        std::u16string line;
        for (size_t i = 0; i < words.size(); ++i) {
            std::u16string candidate = line.empty() ? words[i] : line + u' ' + words[i];
            if (static_cast<int>(candidate.size()) > charWidth) {
                out.Place(line);
                candidate = words[i];
            }
            if (i + 1 == words.size()) {
                out.Place(candidate);
                line.clear();
            } else {
                line = candidate;
            }
        }
    }
    return out;
}

// Wraps text by phrases, which end at one of endChars, and joins them without adding spaces. With
// a comma as end character and width 4, "ab,cd,e" becomes "ab," and "cd,e".
Lines PhraseWrap(const std::string& text, int charWidth, const std::u16string& endChars) {
    Debug::Log(text);
    auto isEnd = [&](char16_t c) { return endChars.find(c) != std::u16string::npos; };
    Lines out;
    for (auto& paragraph : Split(StringUtil::ToUtf16(text), u"\n")) {
        std::vector<std::u16string> phrases;
        std::u16string phrase;
        for (size_t i = 0; i < paragraph.size(); ++i) {
            phrase += paragraph[i];
            bool last = i + 1 == paragraph.size();
            // A run of end characters stays with its phrase, so "!!" is never split. Testing
            // `last` first keeps paragraph[i + 1] inside the string.
            if (last || (isEnd(paragraph[i]) && !isEnd(paragraph[i + 1]))) {
                phrases.push_back(std::move(phrase));
                phrase.clear();
            }
        }
        std::u16string line;
        for (size_t i = 0; i < phrases.size(); ++i) {
            std::u16string candidate = line + phrases[i];
            if (static_cast<int>(candidate.size()) > charWidth) {
                out.Place(line);
                candidate = phrases[i];
            }
            if (i + 1 == phrases.size()) {
                out.Place(candidate);
                line.clear();
            } else {
                line = candidate;
            }
        }
    }
    return out;
}

}  // namespace

std::string StringUtil::WrapText(const std::string& text, int charWidth) {
    return ToUtf8(WordWrapKeep(text, charWidth).text);
}

std::string StringUtil::WrapText(const std::string& text, int charWidth, bool isChinese) {
    return isChinese ? WrapTextChinese(text, charWidth) : WrapText(text, charWidth);
}

std::string StringUtil::WrapTextChinese(const std::string& text, int charWidth) {
    // The explicit std::string picks the overload with end characters; a plain char pointer would
    // convert to bool and pick the isChinese one.
    return WrapText(text, charWidth, std::string(kChineseEndChars));
}

std::string StringUtil::WrapTextKorean(const std::string& text, int charWidth) {
    return WrapText(text, charWidth, std::string(kKoreanEndChars));
}

std::string StringUtil::WrapText(const std::string& text, int charWidth, const std::string& endChars) {
    return ToUtf8(PhraseWrap(text, charWidth, ToUtf16(endChars)).text);
}

std::string StringUtil::WrapTextMonologue(const std::string& text, int charWidth, int& pMaxNumChars, int& pNumLines) {
    Lines l = WordWrapKeep(text, charWidth);
    pMaxNumChars = l.maxChars;
    pNumLines = l.numLines;
    return ToUtf8(l.text);
}

std::string StringUtil::WrapText(const std::string& text, int charWidth, int& pMaxNumChars, int& pNumLines) {
    return WrapTextMonologue(text, charWidth, pMaxNumChars, pNumLines);
}

std::string StringUtil::WrapText2(const std::string& text, int charWidth, int& pMaxNumChars, int& pNumLines) {
    Lines l = WordWrapBreakBefore(text, charWidth);
    pMaxNumChars = l.maxChars;
    pNumLines = l.numLines;
    return ToUtf8(l.text);
}

// Decodes UTF-8 and never fails: what can't be decoded becomes U+FFFD, and decoding goes on at the
// next byte.
std::u16string StringUtil::ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
        } else if ((c >> 4) == 0xE) {
            len = 3;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= s.size();
            // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for
            // three and 0x07 for four.
            char32_t v = c & (0x7F >> len);
            for (size_t k = 1; ok && k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                if ((cc >> 6) != 0x2) ok = false;
                v = (v << 6) | (cc & 0x3F);
            }
            // The smallest code point that needs each length. It rejects overlong forms: C0 80
            // decodes to 0, below 0x80, and so yields two replacement characters.
            static const char32_t minOf[] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= minOf[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                cp = v;
            else
                len = 1;  // a bad sequence: one replacement character per bad byte
        }
        i += len;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string StringUtil::ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // Joins a high surrogate with the low one after it, undoing the split in ToUtf16. A
        // surrogate without its partner becomes U+FFFD, since UTF-8 has no valid form for it.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}
