/*
 * Moves component fields in and out of JSON through the Archive calls, with a stack that marks the
 * current value. BeginField and BeginElement push a frame or slot, the Value overloads work on the
 * top one, and the matching End call pops it, so the calls must nest exactly. The reader collects
 * its first error or dropped value instead of throwing, and queues object references for its
 * caller to resolve. The writer builds its tree in place and turns object references into path
 * text.
 */
#include "platform/core/JsonArchive.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/GameObject.hpp"

// Stands in for an element past the end of a list. It is a null value, so a typed read of it ends
// in TypeError and Peek gives Null.
const Json JsonReader::kMissing = Json();

JsonReader::JsonReader(const Json& root, bool strict, std::string where)
    : strict_(strict), where_(std::move(where)) {
    // The frames point into the caller's document, which must outlive the reader and stay
    // unchanged while it is read. The root frame has neither label nor index and so adds nothing
    // to a path.
    stack_.reserve(8);
    stack_.push_back({&root});
}

// Joins the open frames into a path: field "items", element 2, field "name" gives "items[2].name",
// preceded by where_ and ": " when that is set.
std::string JsonReader::Where() const {
    std::string path;
    for (auto& f : stack_) {
        if (f.index >= 0) {
            path += '[' + std::to_string(f.index) + ']';
        } else if (!f.label.empty()) {
            if (!path.empty()) path += '.';
            path += f.label;
        }
    }
    if (where_.empty()) return path;
    return path.empty() ? where_ : where_ + ": " + path;
}

void JsonReader::Fail(const std::string& message) {
    if (strict_ && error_.empty()) error_ = Where() + ": " + message;
}

void JsonReader::TypeError(const char* expected) {
    // Marked in both modes, since EndElement passes it on to the list. The field itself is left
    // untouched, so it keeps the value it had.
    stack_.back().wrongType = true;
    if (!strict_ && lost_.empty() && Current() && !Current()->is_null() && Current() != &kMissing)
        lost_ = Where() + ": expects " + expected;
    Fail(std::string("expects ") + expected);
}

Archive::Kind JsonReader::Peek() const {
    const Json* j = Current();
    if (!j) return Kind::Missing;
    switch (j->type()) {
        case Json::value_t::null: return Kind::Null;
        case Json::value_t::boolean: return Kind::Bool;
        case Json::value_t::string: return Kind::String;
        case Json::value_t::array: return Kind::Array;
        case Json::value_t::object: return Kind::Object;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return Kind::Number;
        default: return Kind::Missing;
    }
}

void JsonReader::Value(bool& v) {
    const Json* j = Current();
    if (j && j->is_boolean())
        v = j->get<bool>();
    else
        TypeError("true or false");
}

namespace {
using Read = JsonReader::Read;

template <class I>
Read ReadInteger(const Json& j, I& v) {
    using L = std::numeric_limits<I>;
    // Must come before the signed test: is_number_integer is also true for unsigned values, and
    // one above the int64_t range would turn negative there.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(L::max())) return Read::OutOfRange;
        v = static_cast<I>(u);
        return Read::Ok;
    }
    if (j.is_number_integer()) {
        auto s = j.get<int64_t>();
        // The s > 0 test keeps negatives out of the unsigned comparison: -5 cast to uint64_t is
        // huge and would be refused for an int. For a uint32_t, -1 already fails the lower bound.
        if (s < static_cast<int64_t>(L::min()) || (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(L::max())))
            return Read::OutOfRange;
        v = static_cast<I>(s);
        return Read::Ok;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A float with no fraction counts as whole: 3.0 is read as 3, while 3.5 is a wrong type.
        // NaN also ends here, as it never equals itself.
        if (std::floor(d) != d) return Read::WrongType;
        // [min, 2^digits): the upper bound itself (2^63 for int64_t) does not fit.
        const double hi = std::ldexp(1.0, L::digits);
        if (!(d >= static_cast<double>(L::min()) && d < hi)) return Read::OutOfRange;
        v = static_cast<I>(d);
        return Read::Ok;
    }
    return Read::WrongType;
}
}  // namespace

// Out of range is an error even for a lenient reader: the value was meant for this field and
// cannot be kept, so the file is not what it claims to be.
void JsonReader::Number(Read r, const char* expected) {
    if (r == Read::Ok) return;
    if (r == Read::OutOfRange) {
        // Set directly rather than through Fail, which drops messages when the reader is lenient.
        if (error_.empty()) error_ = Where() + ": out of range: expects " + expected;
        return;
    }
    TypeError(expected);
}

void JsonReader::Value(int& v) {
    const Json* j = Current();
    Number(j ? ReadInteger(*j, v) : Read::WrongType, "a whole number");
}
void JsonReader::Value(int64_t& v) {
    const Json* j = Current();
    Number(j ? ReadInteger(*j, v) : Read::WrongType, "a whole number");
}
void JsonReader::Value(uint32_t& v) {
    const Json* j = Current();
    Number(j ? ReadInteger(*j, v) : Read::WrongType, "a whole number of 0 or more");
}
void JsonReader::Value(float& v) {
    const Json* j = Current();
    if (!j || !j->is_number()) return TypeError("a number");
    double d = j->get<double>();
    // Up to the largest double that rounds to the largest float (its shortest text reads above it).
    static const double kLimit = std::ldexp(1.0, 128) * (1 - std::ldexp(1.0, -25));
    // The limit is 2^128 - 2^103, halfway between the largest float and 2^128, where rounding
    // would give infinity. So 3.4028235e38 is accepted and 3.5e38 refused. The negated comparison
    // refuses NaN too.
    if (!(std::fabs(d) < kLimit)) return Number(Read::OutOfRange, "a number within the range of a float");
    v = static_cast<float>(d);
}
void JsonReader::Value(double& v) {
    const Json* j = Current();
    if (j && j->is_number())
        v = j->get<double>();
    else
        TypeError("a number");
}
void JsonReader::Value(std::string& v) {
    const Json* j = Current();
    if (j && j->is_string())
        v = j->get<std::string>();
    else
        TypeError("a string");
}

bool JsonReader::BeginObject() {
    const Json* j = Current();
    if (j && j->is_object()) {
        // The frame of this object is the current one; its consumed keys track our fields.
        return true;
    }
    TypeError("an object");
    return false;
}

void JsonReader::EndObject() {
    if (!strict_) return;
    const Frame& f = stack_.back();
    if (!f.node->is_object()) return;
    // Compares key addresses, not text: consumed holds pointers to the keys inside this same node.
    // Only the first unknown key is reported.
    for (auto it = f.node->begin(); it != f.node->end(); ++it)
        if (std::find(f.consumed.begin(), f.consumed.end(), &it.key()) == f.consumed.end()) {
            Fail("unknown field '" + it.key() + "'");
            return;
        }
}

size_t JsonReader::BeginArray(size_t) {
    const Json* j = Current();
    if (j && j->is_array()) return j->size();
    TypeError("a list");
    return 0;
}

void JsonReader::BeginElement(size_t index) {
    const Json* j = Current();
    const Json* e = (j && j->is_array() && index < j->size()) ? &(*j)[index] : &kMissing;
    stack_.push_back({e, {}, static_cast<long>(index)});
}

void JsonReader::EndElement() {
    // Read before the pop discards the frame. Only the element's own type counts: a wrong field
    // inside an object element does not mark the list, because EndField passes nothing up.
    bool wrong = stack_.back().wrongType;
    stack_.pop_back();
    if (wrong) stack_.back().wrongElement = true;
}
void JsonReader::EndArray() {}

bool JsonReader::BeginField(const char* key) {
    Frame& f = stack_.back();
    if (!f.node->is_object()) {
        // Reading fields of something that is not an object: BeginObject reported it.
        return false;
    }
    auto it = f.node->find(key);
    // No frame is pushed when this returns false, so EndField may follow only a true result.
    if (it == f.node->end()) return false;
    // Done before the push below, which may reallocate stack_ and leave f dangling. A null value
    // counts as consumed as well.
    f.consumed.push_back(&it.key());
    if (!strict_ && it->is_null()) {
        if (lost_.empty()) {
            std::string place = Where();
            // The key is appended by hand because this field's frame is not on the stack.
            lost_ = place + (place.empty() ? "" : ".") + key + ": null";
        }
        return false;
    }
    stack_.push_back({&*it, it.key()});
    return true;
}

void JsonReader::EndField() { stack_.pop_back(); }

void JsonReader::Consume(const std::string& key) {
    Frame& f = stack_.back();
    if (!f.node->is_object()) return;  // no keys to check
    if (auto it = f.node->find(key); it != f.node->end()) f.consumed.push_back(&it.key());
}

// Null and an empty string both mean no reference. Anything else is queued, not resolved: assign
// is not called here, and the place is captured now because the stack will have moved on by then.
void JsonReader::Reference(std::string& path, std::function<bool(GameObject*)> assign) {
    const Json* j = Current();
    if (!j || j->is_null()) return;
    if (!j->is_string()) {
        TypeError("an object path");
        return;
    }
    path = j->get<std::string>();
    if (path.empty()) return;
    refs_.push_back({path, std::move(assign), owner, scopeRoot, Where()});
}

// Goes through the float's shortest text so that the double prints just as short: 0.1f becomes
// 0.1, not 0.10000000149011612. Infinity and NaN have no JSON form and become null.
Json FloatToJson(float v) {
    if (!std::isfinite(v)) return Json(nullptr);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr = '\0';
    return Json(std::strtod(buf, nullptr));
}

JsonWriter::JsonWriter(const GameObject* scopeRoot) : root_(std::make_unique<Json>()), scopeRoot_(scopeRoot) {
    stack_.push_back(root_.get());
}
// Defaulted here, where Json is a complete type; the header sees only its forward declaration,
// which unique_ptr cannot delete.
JsonWriter::~JsonWriter() = default;

void JsonWriter::Value(bool& v) { *stack_.back() = v; }
void JsonWriter::Value(int& v) { *stack_.back() = v; }
void JsonWriter::Value(int64_t& v) { *stack_.back() = v; }
void JsonWriter::Value(uint32_t& v) { *stack_.back() = v; }
void JsonWriter::Value(float& v) { *stack_.back() = FloatToJson(v); }
void JsonWriter::Value(double& v) { *stack_.back() = v; }
void JsonWriter::Value(std::string& v) { *stack_.back() = v; }

bool JsonWriter::BeginObject() {
    // An object already in the slot is kept, along with the keys it holds; BeginArray, by
    // contrast, starts afresh.
    if (!stack_.back()->is_object()) *stack_.back() = Json::object();
    return true;
}
void JsonWriter::EndObject() {}

size_t JsonWriter::BeginArray(size_t count) {
    *stack_.back() = Json::array();
    return count;
}
void JsonWriter::BeginElement(size_t) {
    Json& arr = *stack_.back();
    arr.push_back(Json());
    // The pointer holds until the next push_back on this list, which may move its elements, so
    // EndElement must come first. BeginField's slots follow the same rule.
    stack_.push_back(&arr.back());
}
void JsonWriter::EndElement() { stack_.pop_back(); }
void JsonWriter::EndArray() {}

bool JsonWriter::BeginField(const char* key) {
    Json& obj = *stack_.back();
    if (!obj.is_object()) obj = Json::object();
    stack_.push_back(&obj[key]);
    return true;
}
void JsonWriter::EndField() { stack_.pop_back(); }

void JsonWriter::Reference(std::string& path, std::function<bool(GameObject*)>) {
    if (path.empty())
        *stack_.back() = nullptr;
    else
        *stack_.back() = path;
}

// With scope root Robot, its descendant Hand under Arm gives "Arm/Hand" and Robot itself "~". An
// object outside the scope, or any object when no scope is set, gets its full path with a leading
// "/". Null gives an empty path, which Reference writes as null.
std::string JsonWriter::PathOf(const GameObject* go) const {
    if (!go) return {};
    if (scopeRoot_) {
        if (go == scopeRoot_) return "~";
        std::string rel;
        for (const GameObject* g = go; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr) {
            if (g == scopeRoot_) return rel;
            rel = rel.empty() ? g->name : g->name + "/" + rel;
        }
    }
    return "/" + go->Path();
}
