#pragma once
// Shared set-up of the fuzz targets: a quiet engine over a scratch folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Application.hpp"

#ifndef VOVIV_SOURCE_CONTENT
#define VOVIV_SOURCE_CONTENT "content"
#endif

namespace fuzz {
namespace fs = std::filesystem;

// A scratch folder of this process, emptied at exit.
inline const fs::path& Scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("voviv-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        std::atexit([] { std::error_code ec; fs::remove_all(Scratch(), ec); });
        return d;
    }();
    return dir;
}

inline void Write(const fs::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Headless and silent; content from `root`.
inline void Quiet(const std::string& root) {
    Application::SetHeadless(true);
    Debug::SetSink([](LogLevel, const std::string&) {});
    Trace::SetSink([](const std::string&) {});
    Content::SetRoot(root);
    LayerMask::Reload();
}

// A copy of the game's content that a target may add files to.
inline std::string ContentCopy() {
    fs::path dst = Scratch() / "content";
    if (!fs::exists(dst)) fs::copy(VOVIV_SOURCE_CONTENT, dst, fs::copy_options::recursive);
    return dst.string();
}

// A broken promise of the code under test: libFuzzer reports the input.
[[noreturn]] inline void Violated(const char* what) {
    std::fprintf(stderr, "fuzz oracle: %s\n", what);
    std::abort();
}
}  // namespace fuzz
