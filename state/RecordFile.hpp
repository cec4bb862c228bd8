/*
 * Turns the JSON text of one record file into shared records of class T and appends them to a list
 * of base pointers. REGISTER_RECORD hands the reader for its class to RecordLibrary during static
 * initialization, and the library later picks it by the class name found in a file.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/store/Json.hpp"
#include "state/ContentRecord.hpp"
#include "state/RecordLibrary.hpp"

// The shape of one record file of class T (see RecordLibrary).
template <class T>
struct RecordFile {
    std::string recordClass;
    std::vector<std::shared_ptr<T>> records;
};

template <class T>
void Serialize(Archive& a, RecordFile<T>& f) {
    if (!a.BeginObject()) return;
    a("class", f.recordClass);
    if (a.BeginField("records")) {
        size_t n = a.BeginArray(0);
        for (size_t i = 0; i < n; ++i) {
            a.BeginElement(i);
            auto r = std::make_shared<T>();
            if (a.BeginObject()) {
                a("key", r->key);
                r->Fields(a);
                a.EndObject();
            }
            f.records.push_back(std::move(r));
            a.EndElement();
        }
        a.EndArray();
        a.EndField();
    }
    a.EndObject();
}

template <class T>
bool ReadRecordFile(const std::string& text, const std::string& where, std::vector<std::shared_ptr<ContentRecord>>& out,
                    std::string* error) {
    // Records land in this local list first, so a failed read leaves `out` as it was.
    RecordFile<T> file;
    if (!JsonText::ReadStrict(text, file, where, error)) return false;
    for (auto& r : file.records) out.push_back(r);
    return true;
}

// In a record class's .cpp: REGISTER_RECORD(ObstacleData);
#define REGISTER_RECORD(Class) \
    [[maybe_unused]] static const bool registeredRecord_##Class = RecordLibrary::AddClass(#Class, &ReadRecordFile<Class>)
