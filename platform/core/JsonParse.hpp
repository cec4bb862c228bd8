#pragma once
// Platform-internal: the one way content, save and preference files are parsed.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace JsonParse {
// Deeper nesting than this is refused before anything is built: no file we write comes close,
// and the library copies and compares nested values recursively.
constexpr int kMaxDepth = 256;

// Parses `text` (a leading byte-order mark is skipped) in time linear in its size; an ordered
// value keeps the keys in the order of the text. False with "line L, column C: what" in
// `error` when it is not JSON or nests too deeply; never throws.
bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string* error);
bool Parse(std::string_view text, nlohmann::json& out, std::string* error);

// The first key that appears twice in one object of `text` (which parses: the later one would
// silently win), or "" when there is none.
std::string FindDuplicateKey(std::string_view text);
}  // namespace JsonParse
