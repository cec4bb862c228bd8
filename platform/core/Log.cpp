#include "platform/core/Log.hpp"

#include <cstdio>

namespace {
Debug::Sink& TheSink() {
    static Debug::Sink sink;
    return sink;
}
bool quietInfo = false;
}  // namespace

void Debug::Log(std::string_view m) { Write(LogLevel::Info, m); }
void Debug::LogWarning(std::string_view m) { Write(LogLevel::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogLevel::Error, m); }

void Debug::Write(LogLevel level, std::string_view message) {
    std::string line(message);
    if (auto& sink = TheSink()) {
        sink(level, line);
        return;
    }
    if (level == LogLevel::Info && quietInfo) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

void Debug::SetSink(Sink sink) { TheSink() = std::move(sink); }
void Debug::SetQuiet(bool quiet) { quietInfo = quiet; }
