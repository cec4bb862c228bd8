#pragma once
#include <functional>
#include <string>

#include "platform/core/Archive.hpp"

// JSON for plain records that list their fields with Fields(Archive&).
namespace JsonText {
// Overlays `text` onto `record`: a missing key keeps the record's value, an unknown or wrongly
// typed key is ignored. False when `text` is not a JSON object (the record is then untouched)
// or a number is out of its field's range (the record may then be partly overlaid). `lost`,
// when given, names the first value that was ignored for its type (null included).
bool OverlayWith(const std::string& text, const std::function<void(Archive&)>& fields, std::string* error,
                 std::string* lost = nullptr);
// Reads `text` into `record` strictly, as content is read: an unknown key or a wrongly typed
// value is an error, reported with its place after `where`. False with the first error.
bool ReadStrictWith(const std::string& text, const std::function<void(Archive&)>& fields, const std::string& where,
                    std::string* error);
// Pretty text (4-space indent), keys in declaration order, floats in their shortest form.
std::string WriteWith(const std::function<void(Archive&)>& fields, int indent);

template <class T>
bool Overlay(const std::string& text, T& record, std::string* error = nullptr, std::string* lost = nullptr) {
    return OverlayWith(text, [&](Archive& a) { Serialize(a, record); }, error, lost);
}
template <class T>
bool ReadStrict(const std::string& text, T& record, const std::string& where, std::string* error = nullptr) {
    return ReadStrictWith(text, [&](Archive& a) { Serialize(a, record); }, where, error);
}
template <class T>
std::string Write(T& record, int indent = 4) {
    return WriteWith([&](Archive& a) { Serialize(a, record); }, indent);
}
}  // namespace JsonText
