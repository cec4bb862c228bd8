#include "platform/core/Trace.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/core/Time.hpp"

namespace {
std::unique_ptr<std::ofstream>& File() {
    static std::unique_ptr<std::ofstream> f;
    return f;
}
Trace::Sink& TheSink() {
    static Trace::Sink s;
    return s;
}
std::string Number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

bool Trace::Open(const std::string& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*f) return false;
    File() = std::move(f);
    return true;
}

void Trace::Close() { File().reset(); }
bool Trace::Enabled() { return File() != nullptr || static_cast<bool>(TheSink()); }
void Trace::SetSink(Sink sink) { TheSink() = std::move(sink); }

void Trace::Write(const std::string& line) {
    if (auto& s = TheSink()) s(line);
    if (auto& f = File()) {
        *f << line << '\n';
        f->flush();
    }
}

std::string Trace::Quote(std::string_view text) {
    std::string out = "\"";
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
