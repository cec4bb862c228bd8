#pragma once
#include <string>
#include <string_view>

// Key/value preferences (string, int, float), kept in "prefs.json" in the persistent-data
// folder. Each change is written through at once.
class PlayerPrefs {
public:
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
    // Drops what is in memory; the next read loads the file of the current folder again.
    static void Reload();
};
