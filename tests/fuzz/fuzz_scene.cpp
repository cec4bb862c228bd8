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
    // The seeds are the game's scenes: the name a file gives itself becomes this target's one,
    // so that a seed loads as far as its content goes.
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto key = text.find("\"scene\""); key != std::string::npos) {
        auto open = text.find('"', text.find(':', key));
        auto close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close != std::string::npos) text.replace(open, close - open + 1, "\"FuzzScene\"");
    }
    fuzz::Write(fuzz::fs::path(root) / "scenes" / "FuzzScene.json", reinterpret_cast<const uint8_t*>(text.data()),
                text.size());
    Engine::Get().ResetForTests();
    SceneManager::ResetForTests();
    Globals::ResetForTests();
    std::string error;
    if (SceneManager::LoadNow("FuzzScene", &error))
        Engine::Get().Frame(1.0 / 60.0);  // the first frame, as a run has: starts, then deferred destroys
    else if (error.empty())
        fuzz::Violated("a failed load said nothing");
    Engine::Get().ResetForTests();
    SceneManager::ResetForTests();
    return 0;
}
