#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

// The rich-text subset texts understand: <b>, <i>, <color=#RRGGBB[AA]|#RGB|name>, <size=N>,
// and their closing tags. Tags nest; an unclosed tag lasts to the end (a half-typed line).
// Anything else that looks like a tag (unknown name, bad value, closing tag with nothing
// open, a "<" with no ">") is plain text and is measured and drawn as such.
struct RichRun {
    std::string text;  // UTF-8, no tags
    Color color;
    bool hasColor = false;  // false: the text's own colour
    float size = 0;         // 0: the text's own size
    bool bold = false;
    bool italic = false;
};

namespace RichText {
// Runs in order; adjacent characters with one style share a run. `richText` false gives one
// run holding the text as it stands.
std::vector<RichRun> Parse(std::string_view text, bool richText = true);
// The text with its tags removed.
std::string Strip(std::string_view text);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...).
bool ParseColor(std::string_view value, Color& out);
}  // namespace RichText

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
