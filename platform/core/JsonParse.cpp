#include "platform/core/JsonParse.hpp"

#include <algorithm>
#include <vector>

namespace JsonParse {
namespace {
std::string At(int line, int column) { return "line " + std::to_string(line) + ", column " + std::to_string(column); }

// Finds nesting past the limit without building anything.
bool CheckDepth(std::string_view text, std::string* error) {
    int depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') line += 1, column = 0;
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                if (error) *error = At(line, column) + ": nested more than " + std::to_string(kMaxDepth) + " levels deep";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The library's message without its "[json.exception...] parse error at line L, column C: " prefix.
std::string Reason(const std::string& what) {
    std::string s = what;
    if (s.starts_with("[json.exception.")) {
        auto close = s.find("] ");
        if (close != std::string::npos) s = s.substr(close + 2);
    }
    auto colon = s.find(": ");
    if (s.starts_with("parse error") && colon != std::string::npos) s = s.substr(colon + 2);
    return s;
}

template <class J>
bool ParseAs(std::string_view text, J& out, std::string* error) {
    if (!CheckDepth(text, error)) return false;
    try {
        out = J::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // Place the error by the byte the parser stopped at.
        int line = 1, column = 0;
        size_t end = std::min(text.size(), e.byte == 0 ? size_t{0} : e.byte - 1);
        for (size_t i = 0; i < end; ++i) {
            ++column;
            if (text[i] == '\n') line += 1, column = 0;
        }
        if (error) *error = At(line, column + 1) + ": " + Reason(e.what());
    } catch (const std::exception& e) {
        if (error) *error = Reason(e.what());
    }
    return false;
}
// Keeps the keys seen in each open object.
struct KeyTracker : nlohmann::json_sax<nlohmann::json> {
    std::vector<std::vector<std::string>> open;
    std::string duplicate;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open.emplace_back(), true; }
    bool end_object() override { return open.pop_back(), true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool key(string_t& k) override {
        auto& keys = open.back();
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) {
            duplicate = k;
            return false;  // stops the walk
        }
        keys.push_back(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};
}  // namespace

std::string FindDuplicateKey(std::string_view text) {
    if (!CheckDepth(text, nullptr)) return {};
    KeyTracker tracker;
    nlohmann::json::sax_parse(text.begin(), text.end(), &tracker, nlohmann::json::input_format_t::json, false);
    return tracker.duplicate;
}

bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string* error) { return ParseAs(text, out, error); }
bool Parse(std::string_view text, nlohmann::json& out, std::string* error) { return ParseAs(text, out, error); }
}  // namespace JsonParse
