#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The notable-events trace: one JSON object a line,
// {"frame":N,"time":T,"event":"NAME",...}, T in real seconds since start.
// Build an event with Trace::Event("name").Str("key", v)...; it is written when the
// expression ends.
class TraceEvent {
public:
    explicit TraceEvent(std::string_view event);
    TraceEvent(const TraceEvent&) = delete;
    TraceEvent& operator=(const TraceEvent&) = delete;
    ~TraceEvent();
    TraceEvent& Str(std::string_view key, std::string_view value);
    TraceEvent& Int(std::string_view key, int64_t value);
    TraceEvent& Num(std::string_view key, double value);
    TraceEvent& Bool(std::string_view key, bool value);
    TraceEvent& Null(std::string_view key);

private:
    void Key(std::string_view key);
    bool on_;
    std::string line_;
};

class Trace {
public:
    // False with the reason when the file cannot be opened for writing. A pipe that nobody
    // reads is not waited for: it is left alone, with a reason in `skipped`, and Open is true.
    static bool Open(const std::string& path, std::string* error = nullptr, std::string* skipped = nullptr);
    // Closes the file; a failure to write its last lines shows in error().
    static void Close();
    // Why a line could not be written since the file was opened (empty while all were).
    static const std::string& error();
    static bool Enabled();
    static TraceEvent Event(std::string_view name) { return TraceEvent(name); }
    // Tests take the lines instead of a file.
    using Sink = std::function<void(const std::string&)>;
    static void SetSink(Sink sink);
    static void Write(const std::string& line);
    static std::string Quote(std::string_view text);
};
