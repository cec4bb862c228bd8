// The preferences file. Oracle: any file reads without harm, and a value set afterwards is
// saved and read back.
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

// Each input becomes prefs.json, is loaded by Reload and queried under four keys through typed
// getters whose results are dropped; then a set and a second Reload test the round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::Quiet(VOVIV_SOURCE_CONTENT);
        Folders::SetPersistentData((fuzz::Scratch() / "prefs").string());
        fuzz::fs::create_directories(fuzz::Scratch() / "prefs");
        return true;
    }();
    (void)ready;
    fuzz::Write(fuzz::Scratch() / "prefs" / "prefs.json", data, size);
    PlayerPrefs::Reload();
    for (const char* key : {"Language", "a", "volume", "Resolution"}) {
        (void)PlayerPrefs::HasKey(key);
        (void)PlayerPrefs::GetString(key, "");
        (void)PlayerPrefs::GetInt(key, 0);
        (void)PlayerPrefs::GetFloat(key, 0);
    }
    PlayerPrefs::SetInt("fuzz", 7);
    PlayerPrefs::Reload();
    // The fallback is 0, not 7, so a value that was lost on the way cannot pass by default.
    if (PlayerPrefs::GetInt("fuzz", 0) != 7) fuzz::Violated("a preference set was not read back");
    return 0;
}
