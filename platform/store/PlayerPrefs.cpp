/*
 * Keeps the preferences of one folder in memory as a JSON object and serves typed reads and writes
 * from it. Access goes through Loaded, which reads the file on first use and again when the
 * persistent-data folder has changed. Getters check an entry's stored type and value before using
 * it; changes alter the object and then save the whole of it.
 */
#include "platform/store/PlayerPrefs.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/FileRead.hpp"
#include "platform/core/JsonArchive.hpp"
#include "platform/core/JsonParse.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/Files.hpp"

namespace {
struct Prefs {
    bool loaded = false;
    // The folder the values came from, compared on each access to notice a switch.
    std::string folder;
    Json values = Json::object();  // each entry: {"type": "string"|"int"|"float", "value": ...}
};
Prefs& P() {
    static Prefs p;
    return p;
}

std::string FilePath() { return Files::Join(Folders::persistentDataPath(), "prefs.json"); }

Prefs& Loaded() {
    Prefs& p = P();
    if (p.loaded && p.folder == Folders::persistentDataPath()) return p;
    // Set before reading, so a missing or damaged file is tried once and not on every access.
    p.loaded = true;
    p.folder = Folders::persistentDataPath();
    p.values = Json::object();
    std::string why;
    auto text = Files::Read(FilePath(), FileRead::kSaveBytes, &why);
    // A missing file is normal on a first run and passes without a warning.
    if (!text && !Files::Missing(FilePath()))
        Debug::LogWarning(FilePath() + ": not read (" + why + "); starting with no preferences");
    if (text) {
        Json j;
        if (!JsonParse::Parse(*text, j, &why)) why = "not JSON: " + why;
        else if (!j.is_object()) why = "not a JSON object";
        if (why.empty())
            p.values = std::move(j);
        else
            Debug::LogWarning(FilePath() + ": not a preferences file (" + why + "); starting with no preferences");
    }
    return p;
}

// Returns a pointer into the loaded values, good only until they change, so the getters copy from
// it at once. Null means no entry of that type.
const Json* Entry(std::string_view key, const char* type) {
    Prefs& p = Loaded();
    auto it = p.values.find(std::string(key));
    if (it == p.values.end() || !it->is_object()) return nullptr;
    // Looked at, never converted: the file may hold anything under these keys.
    auto t = it->find("type");
    auto v = it->find("value");
    if (t == it->end() || !t->is_string() || t->get_ref<const std::string&>() != type || v == it->end()) return nullptr;
    return &*v;
}

// Replaces the whole entry, type included: after SetInt on a key that held a string, GetString
// gives its fallback. If saving fails, the value stays in memory and goes out with the next
// successful save.
void Put(std::string_view key, const char* type, Json value) {
    Prefs& p = Loaded();
    Json e = Json::object();
    e["type"] = type;
    e["value"] = std::move(value);
    p.values[std::string(key)] = std::move(e);
    PlayerPrefs::Save();
}
}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    const Json* v = Entry(key, "string");
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    const Json* v = Entry(key, "int");
    if (!v || !v->is_number_integer()) return fallback;
    // A value past int's range is not one this game wrote.
    if (v->is_number_unsigned()) {
        // The parser stores non-negative integers as unsigned, while SetInt stores signed ones, so
        // both forms occur. A file value of 3000000000 exceeds 2147483647 and gives the fallback.
        auto u = v->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : fallback;
    }
    auto i = v->get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i) : fallback;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    const Json* v = Entry(key, "float");
    if (!v || !v->is_number()) return fallback;
    double d = v->get<double>();
    // Checked as a double first, since narrowing 1e300 to float would be undefined.
    return std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()) ? static_cast<float>(d) : fallback;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, "string", std::string(value)); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, "int", value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(key, "float", FloatToJson(value)); }

// Looks at the key alone, whatever the type or shape of its entry.
bool PlayerPrefs::HasKey(std::string_view key) { return Loaded().values.contains(std::string(key)); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    Loaded().values.erase(std::string(key));
    Save();
}

void PlayerPrefs::DeleteAll() {
    Loaded().values = Json::object();
    Save();
}

bool PlayerPrefs::Save() {
    // After a folder switch this loads the new folder's file first, so the old folder's values are
    // not written there.
    Prefs& p = Loaded();
    std::string err;
    if (!Folders::Ensure(p.folder, &err) || !Files::WriteAtomic(FilePath(), p.values.dump(2) + "\n", &err)) {
        Debug::LogError("preferences not saved: " + err);
        return false;
    }
    return true;
}

// Writes nothing; clearing the loaded flag is what triggers the next read.
void PlayerPrefs::Reload() { P() = Prefs{}; }
