// The save file through the data manager's whole load path. Oracle: a file the manager cannot
// read is set aside byte for byte; any other file is loaded into three slots. Either way the
// game goes on and a readable save file is in place afterwards.
#include "platform/core/GameObject.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/QAVDataManager.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::Quiet(VOVIV_SOURCE_CONTENT);
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    // The first byte picks the file kind: the wrapped (binary) file or the plain text one.
    const bool binary = data[0] & 1;
    ++data, --size;

    const fuzz::fs::path dir = fuzz::Scratch() / "data";
    fuzz::fs::remove_all(dir);
    fuzz::fs::create_directories(dir);
    Folders::SetPersistentData(dir.string());
    Engine::Get().ResetForTests();
    Globals::ResetForTests();

    GameObject* go = GameObject::Create("QAVDataManager");
    go->SetActive(false);
    auto* dm = go->AddComponent<QAVDataManager>();
    dm->isFileTypeBinary = binary;
    dm->isLoadData = true;
    const fuzz::fs::path file = dir / (binary ? dm->fileName : dm->fileName + "_txt");
    fuzz::Write(file, data, size);
    go->SetActive(true);
    dm->EnsureStarted();

    const fuzz::fs::path aside = file.string() + ".unreadable";
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (fuzz::fs::exists(aside)) {
        if (fuzz::Read(aside) != input) fuzz::Violated("the file set aside differs from the damaged one");
    } else if (dm->saves.size() != 3) {
        fuzz::Violated("a file that was not set aside did not load into three slots");
    }
    if (!fuzz::fs::exists(file)) fuzz::Violated("no save file in place after the load");
    Engine::Get().ResetForTests();
    return 0;
}
