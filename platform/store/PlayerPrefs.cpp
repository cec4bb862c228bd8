#include "platform/store/PlayerPrefs.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/JsonArchive.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/Files.hpp"

namespace {
struct Prefs {
    bool loaded = false;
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
    p.loaded = true;
    p.folder = Folders::persistentDataPath();
    p.values = Json::object();
    if (auto text = Files::Read(FilePath())) {
        Json j = Json::parse(*text, nullptr, false);
        if (j.is_object())
            p.values = std::move(j);
        else
            Debug::LogWarning(FilePath() + ": not a preferences file; starting with no preferences");
    }
    return p;
}

const Json* Entry(std::string_view key, const char* type) {
    Prefs& p = Loaded();
    auto it = p.values.find(std::string(key));
    if (it == p.values.end() || !it->is_object()) return nullptr;
    if (it->value("type", std::string()) != type || !it->contains("value")) return nullptr;
    return &(*it)["value"];
}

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
    return v && v->is_number_integer() ? v->get<int>() : fallback;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    const Json* v = Entry(key, "float");
    return v && v->is_number() ? v->get<float>() : fallback;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, "string", std::string(value)); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, "int", value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(key, "float", FloatToJson(value)); }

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
    Prefs& p = Loaded();
    std::string err;
    if (!Folders::Ensure(p.folder, &err) || !Files::WriteAtomic(FilePath(), p.values.dump(2) + "\n", &err)) {
        Debug::LogError("preferences not saved: " + err);
        return false;
    }
    return true;
}

void PlayerPrefs::Reload() { P() = Prefs{}; }
