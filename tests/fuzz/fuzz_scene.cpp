// A scene file, read and built as a scene load does, over a copy of the game's content (its
// templates, records, sprites and clips). Oracle: a load succeeds or fails with a message.
#include "platform/core/SceneManager.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = [] {
        std::string r = fuzz::ContentCopy();
        fuzz::Quiet(r);
        Folders::SetPersistentData((fuzz::Scratch() / "data").string());
        return r;
    }();
    fuzz::Write(fuzz::fs::path(root) / "scenes" / "FuzzScene.json", data, size);
    Engine::Get().ResetForTests();
    SceneManager::ResetForTests();
    Globals::ResetForTests();
    std::string error;
    if (!SceneManager::LoadNow("FuzzScene", &error) && error.empty()) fuzz::Violated("a failed load said nothing");
    Engine::Get().ResetForTests();
    SceneManager::ResetForTests();
    return 0;
}
