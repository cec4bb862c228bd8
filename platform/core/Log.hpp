#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

// The debug log. Warnings and errors go to standard error, other lines only when verbose; once
// a log file is open every line goes there too. A sink takes every line instead (tests).
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void SetSink(Sink sink);  // empty: back to standard error and the file
    static void SetVerbose(bool verbose);  // Info lines on standard error (on by default)

    // A run's log: from now on lines are held until OpenFile writes them to the file (emptied
    // first); the file takes at most `maxBytes`, then one line says the rest is left out.
    static void HoldForFile(size_t maxBytes);
    static bool OpenFile(const std::string& path, std::string* error = nullptr);
    static void CloseFile();  // and drops what is held
};
