#pragma once
#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

// The debug log. Lines go to standard error unless a sink takes them (tests).
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void SetSink(Sink sink);  // empty: back to standard error
    static void SetQuiet(bool quiet);  // drop Info lines on standard error
};
