#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ContentRecord;

// The authored records of content/records/. A record file is one JSON object:
//   { "class": "ObstacleData", "records": [ { "key": "spikes1", ...fields }, ... ] }
// and a record's key is "FILE/NAME" ("obstacles/spikes1"). A file is read once, at the first
// request for one of its records; every record then stays one shared object for the run.
class RecordLibrary {
public:
    template <class T>
    static std::shared_ptr<T> Get(const std::string& key, std::string* error = nullptr) {
        auto any = GetAny(key, error);
        if (!any) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(any);
        if (!typed && error) *error = "record '" + key + "' is not of the kind this field needs";
        return typed;
    }
    static std::shared_ptr<ContentRecord> GetAny(const std::string& key, std::string* error = nullptr);
    // Every record of content/records/FILE.json, in file order; empty with the error on failure.
    static std::vector<std::shared_ptr<ContentRecord>> LoadFile(const std::string& file, std::string* error = nullptr);
    // Forgets every record read so far (tests; the next request reads the files again).
    static void Clear();

    // Record classes by name, so a file can name its class.
    using Reader = std::function<bool(const std::string& text, const std::string& where,
                                      std::vector<std::shared_ptr<ContentRecord>>& out, std::string* error)>;
    static bool AddClass(std::string name, Reader reader);
};
