/*
 * Splits marked-up text into styled runs, parses colours and decodes UTF-8. Parse looks for tag
 * candidates and hands each to ApplyTag, which changes the current Style and the stack of open
 * tags. When a tag is accepted, the text before it becomes a run in the style that held before the
 * tag; a rejected candidate stays in the plain text. Strip joins the text of those runs, so it
 * removes just the tags that Parse accepts.
 */
#include "platform/ui/RichText.hpp"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace {
// Gives -1 for a character that is no hex digit; ParseColor rules that out before it computes with
// the digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, so a byte above 0x7F has to
    // pass through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The size test keeps a single quote character from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Bold, Italic, Color, Size };

struct Style {
    Color color;
    bool hasColor = false;
    float size = 0;
    bool bold = false, italic = false;
};

// An open tag with the whole style in force just before it, from which its closing tag takes the
// old value.
struct Open {
    TagKind kind;
    Style before;
};

// Applies the tag at `tag` (without the angle brackets); false when it is no tag of ours.
bool ApplyTag(std::string_view tag, Style& style, std::vector<Open>& stack) {
    bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    std::string_view name = tag, value;
    if (auto eq = tag.find('='); eq != std::string_view::npos) {
        name = tag.substr(0, eq);
        value = Unquote(tag.substr(eq + 1));
    }
    // Names match in either case but are not trimmed: "B" is bold, "b " is no tag.
    std::string n = Lower(name);
    TagKind kind;
    if (n == "b")
        kind = TagKind::Bold;
    else if (n == "i")
        kind = TagKind::Italic;
    else if (n == "color")
        kind = TagKind::Color;
    else if (n == "size")
        kind = TagKind::Size;
    else
        return false;

    if (closing) {
        // The search for "=" also refuses "/size=", whose value is empty.
        if (!value.empty() || tag.find('=') != std::string_view::npos) return false;
        // Finds the newest open tag of this kind, which need not be on top: with b then i open,
        // "/b" removes b and leaves i on the stack.
        for (size_t i = stack.size(); i-- > 0;)
            if (stack[i].kind == kind) {
                // Restores only this tag's property; later tags of other kinds stay open.
                Style restored = stack[i].before;
                switch (kind) {
                    case TagKind::Bold: style.bold = restored.bold; break;
                    case TagKind::Italic: style.italic = restored.italic; break;
                    case TagKind::Color: style.color = restored.color; style.hasColor = restored.hasColor; break;
                    case TagKind::Size: style.size = restored.size; break;
                }
                stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }

    // Changes go to a copy, so a refused value leaves both style and stack as they were.
    Style next = style;
    switch (kind) {
        case TagKind::Bold:
        case TagKind::Italic:
            if (tag.find('=') != std::string_view::npos) return false;
            (kind == TagKind::Bold ? next.bold : next.italic) = true;
            break;
        case TagKind::Color: {
            Color c;
            if (!RichText::ParseColor(value, c)) return false;
            next.color = c;
            next.hasColor = true;
            break;
        }
        case TagKind::Size: {
            std::string v(value);
            char* end = nullptr;
            float s = std::strtof(v.c_str(), &end);
            // The whole value must be a number, so "20px" is refused. !(s > 0) also catches NaN,
            // and the upper limit catches infinity.
            if (v.empty() || end != v.c_str() + v.size() || !(s > 0) || s > 1000) return false;
            next.size = s;
            break;
        }
    }
    stack.push_back({kind, style});
    style = next;
    return true;
}

void Append(std::vector<RichRun>& runs, const Style& s, std::string_view text) {
    if (text.empty()) return;
    if (!runs.empty()) {
        RichRun& last = runs.back();
        // Colours are compared only when set. Merging makes "a<b></b>c" a single run "ac", since
        // the empty bold text is dropped and both letters have the same style.
        if (last.hasColor == s.hasColor && (!s.hasColor || last.color == s.color) && last.size == s.size &&
            last.bold == s.bold && last.italic == s.italic) {
            last.text += text;
            return;
        }
    }
    runs.push_back({std::string(text), s.color, s.hasColor, s.size, s.bold, s.italic});
}
}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 3 && v.size() != 6 && v.size() != 8) return false;
        for (char c : v)
            if (HexDigit(c) < 0) return false;
        // Two digits make one byte: "80" gives 128 / 255, about 0.5.
        auto at = [&](size_t i) { return (HexDigit(v[i]) * 16 + HexDigit(v[i + 1])) / 255.f; };
        if (v.size() == 3) {
            // One digit stands for itself doubled, and d * 17 equals d * 16 + d: "F" gives 255 and
            // "8" gives 136.
            out = {HexDigit(v[0]) * 17 / 255.f, HexDigit(v[1]) * 17 / 255.f, HexDigit(v[2]) * 17 / 255.f, 1};
        } else {
            out = {at(0), at(2), at(4), v.size() == 8 ? at(6) : 1.f};
        }
        return true;
    }
    static const struct {
        const char* name;
        Color c;
    } names[] = {
        {"black", {0, 0, 0, 1}},          {"white", {1, 1, 1, 1}},        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},       {"lime", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},         {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},  {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    };
    std::string n = Lower(v);
    for (auto& e : names)
        if (n == e.name) {
            out = e.c;
            return true;
        }
    return false;
}

std::vector<RichRun> RichText::Parse(std::string_view text, bool richText) {
    std::vector<RichRun> runs;
    Style style;
    if (!richText) {
        Append(runs, style, text);
        return runs;
    }
    std::vector<Open> stack;
    size_t plainStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        // Another "<" before the next ">" makes this one plain text: in "a < <b>" the first is
        // passed over and the second is tried as a tag.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;
            continue;
        }
        // Copied because ApplyTag changes style, while the pending text still belongs to the old
        // one.
        Style before = style;
        if (ApplyTag(text.substr(i + 1, close - i - 1), style, stack)) {
            Append(runs, before, text.substr(plainStart, i - plainStart));
            plainStart = i = close + 1;
        } else {
            // plainStart stays put, so the refused tag remains part of the pending text.
            ++i;
        }
    }
    Append(runs, style, text.substr(plainStart));
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (auto& r : Parse(text)) out += r.text;
    return out;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
            // U+00E9.
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips only the lead byte, so a character right after a broken sequence is still
            // read: C3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}
