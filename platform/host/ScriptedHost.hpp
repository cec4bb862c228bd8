#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/Host.hpp"

// A host for tests and headless runs. It records every call in order, fails the methods it is
// told to fail, and posts callbacks when their time comes: late, repeated or unknown ones
// included. It answers nothing by itself.
//
// Timeline file, one event a line, a time in seconds of real game time first:
//   post OBJECT METHOD [TEXT]   a callback; TEXT is the rest of the line, may be empty
//   fail METHOD [ERROR]         from then on calls of METHOD fail with ERROR
//   pass METHOD                 from then on calls of METHOD succeed again
// `#` at the start of a line starts a comment.
class ScriptedHost : public HostBackend {
public:
    struct Event {
        enum class Verb { Post, Fail, Pass };
        double time = 0;
        Verb verb = Verb::Post;
        std::string object, method, text;
        int line = 0;
    };

    ScriptedHost() = default;
    explicit ScriptedHost(std::vector<Event> events) : events_(std::move(events)) {}
    // nullopt with "FILE:LINE: what" in `error` for a malformed line.
    static std::optional<ScriptedHost> Parse(const std::string& text, const std::string& file, std::string* error);
    static std::optional<ScriptedHost> Load(const std::string& path, std::string* error);

    std::optional<std::string> CallVoid(std::string_view hostClass, std::string_view method) override;
    void Update(double now) override;

    void Fail(const std::string& method, std::string error);
    void Pass(const std::string& method);
    const std::vector<std::pair<std::string, std::string>>& calls() const { return calls_; }  // (class, method)
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    std::vector<std::pair<std::string, std::string>> failing_;  // (method, error)
    std::vector<std::pair<std::string, std::string>> calls_;
};
