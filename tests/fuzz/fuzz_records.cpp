// A record file, read as the record library reads content/records/. Oracle: a load gives
// records or an error that names the file, and a second request answers the same without
// reading it again.
#include "state/RecordLibrary.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = [] {
        std::string r = fuzz::ContentCopy();
        fuzz::Quiet(r);
        return r;
    }();
    const fuzz::fs::path file = fuzz::fs::path(root) / "records" / "fuzz.json";
    fuzz::Write(file, data, size);
    RecordLibrary::Clear();
    std::string error;
    auto records = RecordLibrary::LoadFile("fuzz", &error);
    if (records.empty() && !error.empty() && error.find("records/") == std::string::npos)
        fuzz::Violated("a record error does not name its file");
    fuzz::fs::remove(file);
    std::string again;
    auto second = RecordLibrary::LoadFile("fuzz", &again);
    if (second.size() != records.size() || again != error) fuzz::Violated("a second request answered differently");
    return 0;
}
