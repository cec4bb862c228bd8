/*
 * Reads record files on demand and keeps the outcome, good or bad, in one Library shared by the
 * whole program. A lookup by key goes through GetAny, which on a miss has LoadFile read the file
 * named before the slash. LoadFile takes the class from the file's head and lets the reader
 * registered for it build the records. A class must be registered before a file naming it is
 * requested, because an unknown class is remembered as a failure too.
 */
#include "state/RecordLibrary.hpp"

#include <map>
#include <set>

#include "platform/core/Content.hpp"
#include "platform/store/Json.hpp"
#include "state/ContentRecord.hpp"

namespace {
struct Library {
    std::map<std::string, RecordLibrary::Reader> readers;
    std::map<std::string, std::vector<std::shared_ptr<ContentRecord>>> files;
    std::map<std::string, std::shared_ptr<ContentRecord>> byKey;
    std::map<std::string, std::string> failed;  // file -> its error: a broken file is read once
    // Files whose reader is running now, so that a file can't start loading itself through its own
    // records.
    std::set<std::string> loading;
};
// Built at the first call, so AddClass can run from the static initializers of other source files
// in whatever order they come.
Library& Lib() {
    static Library lib;
    return lib;
}

struct FileHead {
    std::string recordClass;
    void Fields(Archive& a) { a("class", recordClass); }
};

bool ValidName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c == '/' || c == '\\' || c == '.') return false;
    return true;
}
}  // namespace

bool RecordLibrary::AddClass(std::string name, Reader reader) {
    Lib().readers[std::move(name)] = std::move(reader);
    return true;
}

void RecordLibrary::Clear() {
    // The readers stay: they are registered during static initialization, and reading a file again
    // needs them.
    Lib().files.clear();
    Lib().byKey.clear();
    Lib().failed.clear();
}

std::vector<std::shared_ptr<ContentRecord>> RecordLibrary::LoadFile(const std::string& file, std::string* error) {
    Library& lib = Lib();
    auto done = lib.files.find(file);
    if (done != lib.files.end()) return done->second;
    if (auto bad = lib.failed.find(file); bad != lib.failed.end()) {
        if (error) *error = bad->second;
        return {};
    }
    std::string where = "records/" + file + ".json";
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        lib.failed[file] = why;
        return std::vector<std::shared_ptr<ContentRecord>>{};
    };
    if (!ValidName(file)) return fail("'" + file + "' is not a record file name");
    if (lib.loading.count(file)) {
        // Not cached: the outer load of this file reports its own outcome.
        if (error) *error = where + ": its records refer back to it";
        return {};
    }
    std::string unread;
    auto text = Content::ReadText(where, &unread);
    if (!text) return fail(where + ": cannot be read (" + unread + ")");
    FileHead head;
    std::string headError;
    // The class has to be known before its records can be built, so the text is parsed twice: here
    // for the head, then by the reader.
    if (!JsonText::Overlay(*text, head, &headError)) return fail(where + ": " + headError);
    auto reader = lib.readers.find(head.recordClass);
    if (reader == lib.readers.end()) return fail(where + ": unknown record class '" + head.recordClass + "'");

    std::vector<std::shared_ptr<ContentRecord>> records;
    std::string why;
    lib.loading.insert(file);
    bool ok = reader->second(*text, where, records, &why);
    lib.loading.erase(file);
    if (!ok) return fail(why);

    std::set<std::string> seen;
    for (auto& r : records) {
        if (!ValidName(r->key)) return fail(where + ": a record has no usable \"key\" ('" + r->key + "')");
        if (!seen.insert(r->key).second) return fail(where + ": the key '" + r->key + "' is used twice");
        // "spikes1" in the file "obstacles" becomes "obstacles/spikes1". ValidName keeps slashes
        // out of both parts, so GetAny can cut a key at its first slash.
        r->key = file + "/" + r->key;
    }
    // Reached only when every key has passed, so a rejected file leaves nothing in byKey.
    for (auto& r : records) lib.byKey[r->key] = r;
    lib.files[file] = records;
    return records;
}

std::shared_ptr<ContentRecord> RecordLibrary::GetAny(const std::string& key, std::string* error) {
    Library& lib = Lib();
    auto it = lib.byKey.find(key);
    if (it != lib.byKey.end()) return it->second;
    size_t slash = key.find('/');
    if (slash == std::string::npos) {
        if (error) *error = "'" + key + "' is not a record key (FILE/NAME)";
        return nullptr;
    }
    std::string file = key.substr(0, slash);
    if (!lib.files.count(file)) {
        std::string why;  // a failed file answers from its cached error
        LoadFile(file, &why);
        if (!why.empty()) {
            if (error) *error = why;
            return nullptr;
        }
    }
    it = lib.byKey.find(key);
    if (it == lib.byKey.end()) {
        if (error) *error = "no record '" + key + "' in records/" + file + ".json";
        return nullptr;
    }
    return it->second;
}
