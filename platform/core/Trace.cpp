/*
 * Writes trace events as JSON lines to a file, a sink or both. An event decides at its
 * construction whether tracing is on, collects its fields in one string and passes it to
 * Trace::Write when it is destroyed. A single static record holds the descriptor, the path and the
 * first failure; after a failure the file gets no more lines until Open is called again, while the
 * sink still receives them.
 */
#include "platform/core/Trace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Time.hpp"

namespace {
// A descriptor of -1 means no file is open. The error outlives Close, so it can be read after the
// last line.
struct File {
    int fd = -1;
    std::string path;
    std::string error;
};
File& F() {
    static File f;
    return f;
}
// Reads errno, so call it straight after the failing call. Only the first failure is kept.
void Fault(const char* what) {
    File& f = F();
    if (f.error.empty()) f.error = f.path + ": " + what + " (" + std::strerror(errno) + ")";
}
Trace::Sink& TheSink() {
    static Trace::Sink s;
    return s;
}
// JSON has no NaN or infinity, so those become null. Without a precision, to_chars gives the
// shortest text that reads back as the same double, whatever the locale.
std::string Number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

bool Trace::Open(const std::string& path, std::string* error, std::string* skipped) {
    Close();
    File& f = F();
    f.error.clear();
    // Non-blocking, so a pipe with no reader fails at once instead of waiting for one.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    // ENXIO is how a non-blocking open for writing reports a pipe without a reader. The descriptor
    // stays -1, so Enabled() then depends on the sink alone.
    if (fd < 0 && errno == ENXIO) {
        if (skipped) *skipped = path + ": a pipe that nobody reads; no trace is written";
        return true;
    }
    if (fd < 0) {
        if (error) *error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error) *error = path + ": cannot be written (a folder)";
        return false;
    }
    // Lines then wait for a slow reader, as a file's would for the disk.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    f.fd = fd;
    f.path = path;
    return true;
}

void Trace::Close() {
    File& f = F();
    if (f.fd < 0) return;
    if (::close(f.fd) != 0) Fault("cannot be written");
    f.fd = -1;
}

const std::string& Trace::error() { return F().error; }
bool Trace::Enabled() { return F().fd >= 0 || static_cast<bool>(TheSink()); }
void Trace::SetSink(Sink sink) { TheSink() = std::move(sink); }

void Trace::Write(const std::string& line) {
    // The sink gets the line without its newline, and before the file is looked at, so it works
    // with no file open.
    if (auto& s = TheSink()) s(line);
    File& f = F();
    if (f.fd < 0 || !f.error.empty()) return;
    // Written at once, line by line, so a run that is killed keeps what it traced.
    std::string text = line + '\n';
    // One write may take only part of the text: if 60 of 100 bytes go out, the next round sends
    // the other 40. A call interrupted by a signal is repeated.
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(f.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the message.
            if (n == 0) errno = EIO;
            Fault("cannot be written");
            return;
        }
        done += static_cast<size_t>(n);
    }
}

std::string Trace::Quote(std::string_view text) {
    std::string out = "\"";
    // Unsigned matters: as signed chars the bytes of UTF-8 text from 0x80 up would be negative,
    // fall below 0x20 and be escaped.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

TraceEvent::TraceEvent(std::string_view event) : on_(Trace::Enabled()) {
    if (!on_) return;
    // Real time rounded to the microsecond keeps lines short and exact enough.
    double t = std::round(Time::realtimeSinceStartup() * 1e6) / 1e6;
    line_ = "{\"frame\":" + std::to_string(Time::frameCount()) + ",\"time\":" + Number(t) +
            ",\"event\":" + Trace::Quote(event);
}

TraceEvent::~TraceEvent() {
    if (!on_) return;
    line_ += "}";
    Trace::Write(line_);
}

// The comma can always lead, because the constructor has already written the first fields. Callers
// check on_ first.
void TraceEvent::Key(std::string_view key) {
    line_ += ",";
    line_ += Trace::Quote(key);
    line_ += ":";
}

TraceEvent& TraceEvent::Str(std::string_view key, std::string_view value) {
    if (on_) {
        Key(key);
        line_ += Trace::Quote(value);
    }
    return *this;
}
TraceEvent& TraceEvent::Int(std::string_view key, int64_t value) {
    if (on_) {
        Key(key);
        line_ += std::to_string(value);
    }
    return *this;
}
TraceEvent& TraceEvent::Num(std::string_view key, double value) {
    if (on_) {
        Key(key);
        line_ += Number(value);
    }
    return *this;
}
TraceEvent& TraceEvent::Bool(std::string_view key, bool value) {
    if (on_) {
        Key(key);
        line_ += value ? "true" : "false";
    }
    return *this;
}
TraceEvent& TraceEvent::Null(std::string_view key) {
    if (on_) {
        Key(key);
        line_ += "null";
    }
    return *this;
}
