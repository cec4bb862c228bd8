#include "platform/core/JsonParse.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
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

// Where the parser stopped, as "line L, column C: what".
std::string PlaceError(std::string_view text, size_t byte, const std::string& what) {
    int line = 1, column = 0;
    size_t end = std::min(text.size(), byte == 0 ? size_t{0} : byte - 1);
    for (size_t i = 0; i < end; ++i) {
        ++column;
        if (text[i] == '\n') line += 1, column = 0;
    }
    return At(line, column + 1) + ": " + Reason(what);
}

// Objects at most this big are searched key by key; larger ones get an index.
constexpr size_t kLinearKeys = 16;

// Builds an ordered value in time linear in its size: the library's own builder looks each
// key up in the ordered object, which made a file of many keys quadratic. A key given twice
// keeps its first place and its last value, as the library does.
struct OrderedBuilder {
    using J = nlohmann::ordered_json;
    using number_integer_t = J::number_integer_t;
    using number_unsigned_t = J::number_unsigned_t;
    using number_float_t = J::number_float_t;
    using string_t = J::string_t;
    using binary_t = J::binary_t;
    using Base = J::object_t::Container;

    struct Open {
        J* value;
        std::unique_ptr<std::unordered_map<std::string_view, size_t>> index;  // keys of a large object
    };
    J& root;
    std::vector<Open> open;
    J* slot = nullptr;  // where the next value of an object goes
    bool started = false;
    std::string error;
    size_t errorByte = 0;

    explicit OrderedBuilder(J& r) : root(r) {}

    J* Place(J&& v) {
        if (!started) {
            started = true;
            root = std::move(v);
            return &root;
        }
        J& parent = *open.back().value;
        if (parent.is_array()) {
            parent.get_ref<J::array_t&>().push_back(std::move(v));
            return &parent.get_ref<J::array_t&>().back();
        }
        *slot = std::move(v);
        return slot;
    }
    bool null() { return Place(J()), true; }
    bool boolean(bool b) { return Place(J(b)), true; }
    bool number_integer(number_integer_t n) { return Place(J(n)), true; }
    bool number_unsigned(number_unsigned_t n) { return Place(J(n)), true; }
    bool number_float(number_float_t n, const string_t&) { return Place(J(n)), true; }
    bool string(string_t& s) { return Place(J(std::move(s))), true; }
    bool binary(binary_t& b) { return Place(J::binary(std::move(b))), true; }
    bool start_object(std::size_t) {
        open.push_back({Place(J::object()), nullptr});
        return true;
    }
    bool end_object() { return open.pop_back(), true; }
    bool start_array(std::size_t) {
        open.push_back({Place(J::array()), nullptr});
        return true;
    }
    bool end_array() { return open.pop_back(), true; }
    bool key(string_t& k) {
        Open& o = open.back();
        Base& items = o.value->get_ref<J::object_t&>();
        // The index holds views of keys in the object: they stay put while the object grows
        // only if its items do not move, so it is rebuilt when the vector reallocates.
        auto reindex = [&] {
            o.index = std::make_unique<std::unordered_map<std::string_view, size_t>>();
            o.index->reserve(items.capacity());
            for (size_t i = 0; i < items.size(); ++i) o.index->emplace(items[i].first, i);
        };
        if (o.index) {
            if (auto it = o.index->find(k); it != o.index->end()) return slot = &items[it->second].second, true;
        } else {
            for (auto& item : items)
                if (item.first == k) return slot = &item.second, true;
        }
        const bool moves = items.size() == items.capacity();
        items.emplace_back(std::move(k), J());
        if (items.size() > kLinearKeys) {
            if (!o.index || moves) reindex();
            else o.index->emplace(items.back().first, items.size() - 1);
        }
        slot = &items.back().second;
        return true;
    }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        errorByte = byte;
        error = e.what();
        return false;
    }
};

template <class J>
bool ParseAs(std::string_view text, J& out, std::string* error) {
    if (!CheckDepth(text, error)) return false;
    try {
        out = J::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = PlaceError(text, e.byte, e.what());
    } catch (const std::exception& e) {
        if (error) *error = Reason(e.what());
    }
    return false;
}

bool ParseOrdered(std::string_view text, nlohmann::ordered_json& out, std::string* error) {
    if (!CheckDepth(text, error)) return false;
    nlohmann::ordered_json built;
    OrderedBuilder b(built);
    try {
        if (!nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &b)) {
            if (error) *error = PlaceError(text, b.errorByte, b.error);
            return false;
        }
    } catch (const std::exception& e) {
        if (error) *error = Reason(e.what());
        return false;
    }
    out = std::move(built);
    return true;
}
// Keeps the keys seen in each open object.
struct KeyTracker : nlohmann::json_sax<nlohmann::json> {
    std::vector<std::unordered_set<std::string>> open;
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
        if (!open.back().insert(k).second) {
            duplicate = k;
            return false;  // stops the walk
        }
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

bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string* error) { return ParseOrdered(text, out, error); }
bool Parse(std::string_view text, nlohmann::json& out, std::string* error) { return ParseAs(text, out, error); }
}  // namespace JsonParse
