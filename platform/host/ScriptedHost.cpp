/*
 * Turns a timeline text into events sorted by time and plays them as the frame clock advances.
 * Parse checks line by line and stops at the first bad one; Update walks the events with a cursor
 * that only moves forward, posting callbacks to the inbox or changing the list of failing methods,
 * which CallVoid looks up for its answer.
 */
#include "platform/host/ScriptedHost.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/FileRead.hpp"
#include "platform/store/Files.hpp"

namespace {
// The next blank-separated word of `line` from `at`; empty at the end.
std::string Word(const std::string& line, size_t& at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    return line.substr(start, at - start);
}
// Removes just one blank, so further leading blanks stay part of the text: two blanks and "hi"
// give one blank and "hi".
std::string Rest(const std::string& line, size_t at) {
    if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;  // the one separating blank
    return line.substr(std::min(at, line.size()));
}
}  // namespace

std::optional<ScriptedHost> ScriptedHost::Parse(const std::string& text, const std::string& file, std::string* error) {
    std::vector<Event> events;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = file + ":" + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t at = 0;
        std::string time = Word(line, at);
        if (time.empty() || time[0] == '#') continue;
        Event e;
        e.line = number;
        auto r = std::from_chars(time.data(), time.data() + time.size(), e.time);
        // The whole word must be a finite number from 0 up: "1.5" passes, "1.5s" leaves r.ptr
        // short of the end, and "nan" or "-1" parse but are refused here.
        if (r.ec != std::errc() || r.ptr != time.data() + time.size() || !std::isfinite(e.time) || e.time < 0)
            return fail("expected a time in seconds, got '" + time + "'");
        std::string verb = Word(line, at);
        if (verb == "post") {
            e.verb = Event::Verb::Post;
            e.object = Word(line, at);
            e.method = Word(line, at);
            // A missing object leaves the method empty as well, so this one test covers both.
            if (e.method.empty()) return fail("post needs an object and a method");
            e.text = Rest(line, at);
        } else if (verb == "fail" || verb == "pass") {
            e.verb = verb == "fail" ? Event::Verb::Fail : Event::Verb::Pass;
            e.method = Word(line, at);
            if (e.method.empty()) return fail(verb + " needs a method");
            e.text = Rest(line, at);
            if (e.verb == Event::Verb::Fail && e.text.empty()) e.text = "scripted failure";
            if (e.verb == Event::Verb::Pass && !e.text.empty()) return fail("pass takes only a method");
        } else {
            return fail("expected post, fail or pass, got '" + verb + "'");
        }
        events.push_back(std::move(e));
    }
    // Stable, so events with the same time keep their file order, such as a fail followed by a
    // pass at second 2.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    return ScriptedHost(std::move(events));
}

std::optional<ScriptedHost> ScriptedHost::Load(const std::string& path, std::string* error) {
    std::string why;
    auto text = Files::Read(path, FileRead::kScriptBytes, &why);
    if (!text) {
        if (error) *error = path + ": cannot be read (" + why + ")";
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

void ScriptedHost::Fail(const std::string& method, std::string error) {
    // Drops an earlier entry first, so a method has one at most and CallVoid finds the newest
    // error.
    Pass(method);
    failing_.emplace_back(method, std::move(error));
}

void ScriptedHost::Pass(const std::string& method) {
    std::erase_if(failing_, [&](const auto& f) { return f.first == method; });
}

std::optional<std::string> ScriptedHost::CallVoid(std::string_view hostClass, std::string_view method) {
    // Recorded before the outcome is known, so failed calls are listed too.
    calls_.emplace_back(std::string(hostClass), std::string(method));
    for (auto& [m, error] : failing_)
        if (m == method) return error;
    return std::nullopt;
}

void ScriptedHost::Update(double now) {
    // A small tolerance, so an event at a frame's time is due in that frame.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
        // The cursor steps before the event acts, so an event fires once; a late frame runs
        // everything due by then, in time order.
        const Event& e = events_[next_++];
        switch (e.verb) {
            case Event::Verb::Post: HostInbox::Post({e.object, e.method, e.text}); break;
            case Event::Verb::Fail: Fail(e.method, e.text); break;
            case Event::Verb::Pass: Pass(e.method); break;
        }
    }
}
