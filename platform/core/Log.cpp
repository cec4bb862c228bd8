/*
 * Turns a message into a line and sends it either to an installed sink, or to the run's log file
 * and standard error. The file log has two phases that share one FileLog: lines are kept in memory
 * after HoldForFile(), then OpenFile() writes them out and later lines go straight to the file.
 * HoldForFile() has to come first because it sets the size limit, which is 0 otherwise.
 */
#include "platform/core/Log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
Debug::Sink& TheSink() {
    static Debug::Sink sink;
    return sink;
}
struct FileLog {
    bool holding = false;
    std::string held;
    std::FILE* file = nullptr;
    size_t maxBytes = 0;
    size_t written = 0;
    bool full = false;
};
FileLog& TheFile() {
    static FileLog f;
    return f;
}
bool verboseInfo = true;

void ToFile(const std::string& text) {
    FileLog& f = TheFile();
    if (f.full || (!f.file && !f.holding)) return;
    // With a limit of 2048 and 2000 bytes written, a 60-byte line is dropped, the note says 2 KiB,
    // and full blocks later lines until CloseFile() resets it. The note itself is not counted.
    if (f.written + f.held.size() + text.size() > f.maxBytes) {
        f.full = true;
        const std::string bound = f.maxBytes >= 1024 ? std::to_string(f.maxBytes / 1024) + " KiB"
                                                     : std::to_string(f.maxBytes) + " bytes";
        const std::string note = "log: the rest of this run's lines are left out (the log keeps " + bound + ")\n";
        if (f.file) {
            std::fputs(note.c_str(), f.file);
            std::fflush(f.file);
        } else {
            f.held += note;
        }
        return;
    }
    if (f.file) {
        std::fputs(text.c_str(), f.file);
        std::fflush(f.file);
        f.written += text.size();
    } else {
        f.held += text;
    }
}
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
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    const std::string text = prefix + line + "\n";
    // Comes before the verbose check, so the file also gets Info lines that standard error doesn't
    // show.
    ToFile(text);
    if (level == LogLevel::Info && !verboseInfo) return;
    std::fputs(text.c_str(), stderr);
}

void Debug::SetSink(Sink sink) { TheSink() = std::move(sink); }
void Debug::SetVerbose(bool verbose) { verboseInfo = verbose; }

void Debug::HoldForFile(size_t maxBytes) {
    CloseFile();
    FileLog& f = TheFile();
    f.holding = true;
    f.maxBytes = maxBytes;
}

bool Debug::OpenFile(const std::string& path, std::string* error) {
    FileLog& f = TheFile();
    if (f.file) std::fclose(f.file);
    f.file = std::fopen(path.c_str(), "wb");
    if (!f.file) {
        if (error) *error = path + ": " + std::strerror(errno);
        f.holding = false;
        f.held.clear();
        return false;
    }
    std::fputs(f.held.c_str(), f.file);
    std::fflush(f.file);
    // Held bytes count against the limit too. full is left as it is, so a log that overflowed
    // while held takes no new lines.
    f.written = f.held.size();
    f.held.clear();
    f.holding = false;
    return true;
}

void Debug::CloseFile() {
    FileLog& f = TheFile();
    if (f.file) std::fclose(f.file);
    f = FileLog{};
}
