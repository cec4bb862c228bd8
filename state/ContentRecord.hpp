#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Archive.hpp"

// Base of the authored records (stages, levels, collectibles, the player record). Each one is
// an asset of content/records/ named by a unique key, "FILE/NAME"; records and scenes refer to
// one another by that key, so one record can sit in several lists and stays one object.
class ContentRecord {
public:
    virtual ~ContentRecord() = default;
    std::string key;
};

template <class T>
concept ContentRecordType = std::is_base_of_v<ContentRecord, T>;

// A reference to a record by its key (null or "" for none); resolved through RecordLibrary.
template <ContentRecordType T>
void Serialize(Archive& a, std::shared_ptr<T>& v);

#include "state/RecordLibrary.hpp"

template <ContentRecordType T>
void Serialize(Archive& a, std::shared_ptr<T>& v) {
    if (!a.reading()) {
        std::string k = v ? v->key : std::string();
        a.Value(k);
        return;
    }
    Archive::Kind kind = a.Peek();
    if (kind == Archive::Kind::Null) {
        v = nullptr;
        return;
    }
    if (kind != Archive::Kind::String) {
        a.Fail("expects a record key");
        return;
    }
    std::string k;
    a.Value(k);
    if (k.empty()) {
        v = nullptr;
        return;
    }
    std::string error;
    auto found = RecordLibrary::Get<T>(k, &error);
    if (!found) {
        a.Fail(error);
        return;
    }
    v = std::move(found);
}
