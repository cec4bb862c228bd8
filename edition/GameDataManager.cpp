/*
 * Flattens typed values into the string, int and float entries of the player preferences and
 * rebuilds them. A container is split into numbered entries plus a count; its reader takes the
 * count first and then asks for entries 0 to count - 1. Saving a shorter container leaves the old
 * higher entries in the store, but the new count keeps them from being read. Maps whose values are
 * lists go through two shared templates that pick the storage form of key and list by overload, so
 * a writer and its reader must agree on types and suffixes.
 */
#include "edition/GameDataManager.hpp"

#include <cctype>
#include <charconv>

#include "platform/store/PlayerPrefs.hpp"

namespace {
using P = PlayerPrefs;
// The number follows the base with no separator: N("aIntArray", 12) is "aIntArray12". A map of
// lists at base "a" therefore keeps its lists at bases "a0", "a1" and so on, which must not serve
// as base keys for other lists.
std::string N(const std::string& base, size_t n) { return base + std::to_string(n); }
// A stored count; a missing, negative or unreadable one is 0.
size_t CountAt(const std::string& key) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge length for the
    // vectors sized from it.
    int n = P::GetInt(key, 0);
    return n > 0 ? static_cast<size_t>(n) : 0;
}
// Map keys as text or int, lists as text or int, each stored the way its table row says.
void PutKey(const std::string& key, int k) { P::SetInt(key, k); }
void PutKey(const std::string& key, const std::string& k) { P::SetString(key, k); }
// The type of k picks the overload, so GetListMap reads a key from the same kind of entry that
// PutKey wrote.
void TakeKey(const std::string& key, int& k) { k = P::GetInt(key, 0); }
void TakeKey(const std::string& key, std::string& k) { k = P::GetString(key, ""); }
// K already carries the entry number here, so a map entry owns a complete list with its own count.
void PutList(const std::string& K, const std::vector<int>& v) { GameDataManager::SetListInt(K, v); }
void PutList(const std::string& K, const std::vector<std::string>& v) { GameDataManager::SetListString(K, v); }
void TakeList(const std::string& K, std::vector<int>& v) { v = GameDataManager::GetListInt(K); }
void TakeList(const std::string& K, std::vector<std::string>& v) { v = GameDataManager::GetListString(K); }

// With K = "m", the map {5: [7, 8], 9: []} becomes mDicKeyArray0 = 5, m0IntArray0 = 7, m0IntArray1
// = 8, m0IntArray = 2, mDicKeyArray1 = 9, m1IntArray = 0 and mDicArray = 2.
template <class Key, class List>
void SetListMap(const std::string& K, const std::map<Key, List>& v) {
    // n is the key's rank in the map's sorted order, not the key itself, so inserting a smaller
    // key shifts the later entries up by one at the next save.
    size_t n = 0;
    for (auto& [k, list] : v) {
        PutKey(N(K + "DicKeyArray", n), k);
        PutList(N(K, n), list);
        ++n;
    }
    P::SetInt(K + "DicArray", static_cast<int>(v.size()));
}
template <class Key, class List>
std::map<Key, List> GetListMap(const std::string& K) {
    std::map<Key, List> out;
    const size_t count = CountAt(K + "DicArray");
    for (size_t n = 0; n < count; ++n) {
        Key k{};
        TakeKey(N(K + "DicKeyArray", n), k);
        // out[k] creates the entry and the list is filled in place. If two entries read the same
        // key, as two missing int keys both read 0, the later list replaces the earlier and the
        // map ends up smaller than the count.
        TakeList(N(K, n), out[k]);
    }
    return out;
}
}  // namespace

void GameDataManager::SetBool(const std::string& K, bool v) { P::SetString(K + "Bool", v ? "True" : "False"); }
bool GameDataManager::GetBool(const std::string& K) {
    std::string s = P::GetString(K + "Bool", "");
    // Lowercasing makes the comparison ignore case, so "True" and "TRUE" both read as true, while
    // "1" or a missing entry reads as false. The unsigned char cast is needed because tolower is
    // undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "true";
}
// Kept as text so that the whole 64-bit range survives, which an int entry could not hold.
void GameDataManager::SetLong(const std::string& K, int64_t v) { P::SetString(K + "Bool", std::to_string(v)); }
int64_t GameDataManager::GetLong(const std::string& K) {
    std::string s = P::GetString(K + "Bool", "");
    int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole text: "12x" stops at the x and gives 0, as do empty text and
    // a value beyond 64 bits.
    return (r.ec == std::errc() && r.ptr == s.data() + s.size()) ? v : 0;
}
// Strings, floats and ints go under K itself with no suffix, so these three types compete for one
// entry.
void GameDataManager::SetString(const std::string& K, const std::string& v) { P::SetString(K, v); }
std::string GameDataManager::GetString(const std::string& K) { return P::GetString(K, ""); }
void GameDataManager::SetFloat(const std::string& K, float v) { P::SetFloat(K, v); }
float GameDataManager::GetFloat(const std::string& K) { return P::GetFloat(K, 0); }
void GameDataManager::SetInt(const std::string& K, int v) { P::SetInt(K, v); }
int GameDataManager::GetInt(const std::string& K) { return P::GetInt(K, 0); }

// The count sits under the element prefix without a number: K = "a" with {4, 9} writes aIntArray0
// = 4, aIntArray1 = 9 and aIntArray = 2. An empty list writes just the count 0.
void GameDataManager::SetListInt(const std::string& K, const std::vector<int>& v) {
    for (size_t n = 0; n < v.size(); ++n) P::SetInt(N(K + "IntArray", n), v[n]);
    P::SetInt(K + "IntArray", static_cast<int>(v.size()));
}
std::vector<int> GameDataManager::GetListInt(const std::string& K) {
    std::vector<int> out(CountAt(K + "IntArray"));
    // A missing element reads as 0 and keeps its place, so the length still matches the count.
    for (size_t n = 0; n < out.size(); ++n) out[n] = P::GetInt(N(K + "IntArray", n), 0);
    return out;
}
// The elements are float entries but the count is an int entry, as CountAt expects.
void GameDataManager::SetListFloat(const std::string& K, const std::vector<float>& v) {
    for (size_t n = 0; n < v.size(); ++n) P::SetFloat(N(K + "FloatArray", n), v[n]);
    P::SetInt(K + "FloatArray", static_cast<int>(v.size()));
}
std::vector<float> GameDataManager::GetListFloat(const std::string& K) {
    std::vector<float> out(CountAt(K + "FloatArray"));
    for (size_t n = 0; n < out.size(); ++n) out[n] = P::GetFloat(N(K + "FloatArray", n), 0);
    return out;
}
void GameDataManager::SetListString(const std::string& K, const std::vector<std::string>& v) {
    for (size_t n = 0; n < v.size(); ++n) P::SetString(N(K + "StringArray", n), v[n]);
    P::SetInt(K + "StringArray", static_cast<int>(v.size()));
}
std::vector<std::string> GameDataManager::GetListString(const std::string& K) {
    std::vector<std::string> out(CountAt(K + "StringArray"));
    for (size_t n = 0; n < out.size(); ++n) out[n] = P::GetString(N(K + "StringArray", n), "");
    return out;
}
// Each inner list is a full int list at its own base: {{1, 2}, {}} at "a" gives
// aListIntint0IntArray = 2, aListIntint1IntArray = 0 and the outer count aListIntint = 2.
void GameDataManager::SetListListInt(const std::string& K, const std::vector<std::vector<int>>& v) {
    for (size_t n = 0; n < v.size(); ++n) SetListInt(N(K + "ListIntint", n), v[n]);
    P::SetInt(K + "ListIntint", static_cast<int>(v.size()));
}
std::vector<std::vector<int>> GameDataManager::GetListListInt(const std::string& K) {
    std::vector<std::vector<int>> out(CountAt(K + "ListIntint"));
    for (size_t n = 0; n < out.size(); ++n) out[n] = GetListInt(N(K + "ListIntint", n));
    return out;
}

// A key and its value are tied together by the shared number n alone, so both must be written in
// the same pass.
void GameDataManager::SetDiction(const std::string& K, const std::map<int, int>& v) {
    size_t n = 0;
    for (auto& [k, x] : v) {
        P::SetInt(N(K + "DicKeyInt", n), k);
        P::SetInt(N(K + "DicVlueInt", n), x);
        ++n;
    }
    P::SetInt(K + "DicArray", static_cast<int>(v.size()));
}
std::map<int, int> GameDataManager::GetDicIntInt(const std::string& K) {
    std::map<int, int> out;
    const size_t count = CountAt(K + "DicArray");
    // Entries that read the same key collapse into one, and the last value wins.
    for (size_t n = 0; n < count; ++n) out[P::GetInt(N(K + "DicKeyInt", n), 0)] = P::GetInt(N(K + "DicVlueInt", n), 0);
    return out;
}
// The entries use the same suffixes as the int map, but the count has its own, "DicStrStr", which
// GetDicStrStr must read.
void GameDataManager::SetDiction(const std::string& K, const std::map<std::string, std::string>& v) {
    size_t n = 0;
    for (auto& [k, x] : v) {
        P::SetString(N(K + "DicKeyInt", n), k);
        P::SetString(N(K + "DicVlueInt", n), x);
        ++n;
    }
    P::SetInt(K + "DicStrStr", static_cast<int>(v.size()));
}
std::map<std::string, std::string> GameDataManager::GetDicStrStr(const std::string& K) {
    std::map<std::string, std::string> out;
    const size_t count = CountAt(K + "DicStrStr");
    for (size_t n = 0; n < count; ++n)
        out[P::GetString(N(K + "DicKeyInt", n), "")] = P::GetString(N(K + "DicVlueInt", n), "");
    return out;
}
// The count suffix "DicArray" is shared with the int-to-int map, while the keys go under
// "DicKeyArray" instead of "DicKeyInt".
void GameDataManager::SetDiction(const std::string& K, const std::map<int, std::vector<int>>& v) { SetListMap(K, v); }
std::map<int, std::vector<int>> GameDataManager::GetDictionIntInt(const std::string& K) {
    // The types are spelled out because they cannot be deduced from K; they must match the map
    // type that was saved.
    return GetListMap<int, std::vector<int>>(K);
}
void GameDataManager::SetDiction(const std::string& K, const std::map<std::string, std::vector<int>>& v) {
    SetListMap(K, v);
}
std::map<std::string, std::vector<int>> GameDataManager::GetDictionStringInt(const std::string& K) {
    return GetListMap<std::string, std::vector<int>>(K);
}
void GameDataManager::SetDiction(const std::string& K, const std::map<int, std::vector<std::string>>& v) {
    SetListMap(K, v);
}
std::map<int, std::vector<std::string>> GameDataManager::GetDictionIntString(const std::string& K) {
    return GetListMap<int, std::vector<std::string>>(K);
}
void GameDataManager::SetDiction(const std::string& K, const std::map<std::string, std::vector<std::string>>& v) {
    SetListMap(K, v);
}
std::map<std::string, std::vector<std::string>> GameDataManager::GetDictionstringString(const std::string& K) {
    return GetListMap<std::string, std::vector<std::string>>(K);
}

// The dimension is part of the suffix, so a Vector2 and a Vector3 at one base do not overlap. A
// missing component reads as 0 without affecting the others.
void GameDataManager::SetVector2(const std::string& K, Vector2 v) {
    P::SetFloat(K + "Vector2X", v.x);
    P::SetFloat(K + "Vector2Y", v.y);
}
Vector2 GameDataManager::GetVector2(const std::string& K) {
    return Vector2(P::GetFloat(K + "Vector2X", 0), P::GetFloat(K + "Vector2Y", 0));
}
void GameDataManager::SetVector3(const std::string& K, Vector3 v) {
    P::SetFloat(K + "Vector3X", v.x);
    P::SetFloat(K + "Vector3Y", v.y);
    P::SetFloat(K + "Vector3Z", v.z);
}
Vector3 GameDataManager::GetVector3(const std::string& K) {
    return Vector3(P::GetFloat(K + "Vector3X", 0), P::GetFloat(K + "Vector3Y", 0), P::GetFloat(K + "Vector3Z", 0));
}
