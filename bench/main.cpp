#include <benchmark/benchmark.h>

#include "platform/core/Content.hpp"
#include "platform/core/Log.hpp"
#include "state/GameIdentity.hpp"

// One main for every benchmark file; log lines are kept out of the figures.
int main(int argc, char** argv) {
    Debug::SetSink([](LogLevel, const std::string&) {});
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
    GameIdentity::Apply();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
