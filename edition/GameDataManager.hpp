#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

// A typed layout over the player preferences. Every value lives under a base key K plus a
// suffix (see each pair). Some types share suffixes ("Bool" for truth values and 64-bit
// numbers; the maps' "DicKeyInt"/"DicVlueInt"/"DicArray"), so a caller must not reuse one base
// key for two types. Missing or unreadable values read as 0, "", false or empty.
class GameDataManager {
public:
    static void SetBool(const std::string& K, bool v);       // "True"/"False" under K+"Bool"
    static bool GetBool(const std::string& K);
    static void SetLong(const std::string& K, int64_t v);    // decimal text under K+"Bool"
    static int64_t GetLong(const std::string& K);
    static void SetString(const std::string& K, const std::string& v);
    static std::string GetString(const std::string& K);
    static void SetFloat(const std::string& K, float v);
    static float GetFloat(const std::string& K);
    static void SetInt(const std::string& K, int v);
    static int GetInt(const std::string& K);

    static void SetListInt(const std::string& K, const std::vector<int>& v);  // K+"IntArray"+n, count K+"IntArray"
    static std::vector<int> GetListInt(const std::string& K);
    static void SetListFloat(const std::string& K, const std::vector<float>& v);
    static std::vector<float> GetListFloat(const std::string& K);
    static void SetListString(const std::string& K, const std::vector<std::string>& v);
    static std::vector<std::string> GetListString(const std::string& K);
    static void SetListListInt(const std::string& K, const std::vector<std::vector<int>>& v);
    static std::vector<std::vector<int>> GetListListInt(const std::string& K);

    static void SetDiction(const std::string& K, const std::map<int, int>& v);
    static std::map<int, int> GetDicIntInt(const std::string& K);
    static void SetDiction(const std::string& K, const std::map<std::string, std::string>& v);
    static std::map<std::string, std::string> GetDicStrStr(const std::string& K);
    static void SetDiction(const std::string& K, const std::map<int, std::vector<int>>& v);
    static std::map<int, std::vector<int>> GetDictionIntInt(const std::string& K);
    static void SetDiction(const std::string& K, const std::map<std::string, std::vector<int>>& v);
    static std::map<std::string, std::vector<int>> GetDictionStringInt(const std::string& K);
    static void SetDiction(const std::string& K, const std::map<int, std::vector<std::string>>& v);
    static std::map<int, std::vector<std::string>> GetDictionIntString(const std::string& K);
    static void SetDiction(const std::string& K, const std::map<std::string, std::vector<std::string>>& v);
    static std::map<std::string, std::vector<std::string>> GetDictionstringString(const std::string& K);

    static void SetVector2(const std::string& K, Vector2 v);
    static Vector2 GetVector2(const std::string& K);
    static void SetVector3(const std::string& K, Vector3 v);
    static Vector3 GetVector3(const std::string& K);
};
