/*
 * Gives each test a reset engine and collects the log and trace lines it emits in two vectors that
 * assertions can search. SetUp resets the shared state first and installs the sinks last, so
 * output from those resets is not recorded. The sinks capture `this`, so TearDown has to remove
 * them before the fixture is destroyed; a derived fixture that overrides either method must call
 * the base one.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Content.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/input/Input.hpp"
#include "tests/support/TestPaths.hpp"


// A clean engine per test, headless, with the log and the trace captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetForTests();
        SceneManager::ResetForTests();
        Input::Reset();
        VirtualInput::Reset();
        Content::SetRoot(VOVIV_SOURCE_CONTENT);
        LayerMask::Reload();
        Debug::SetSink([this](LogLevel level, const std::string& line) { logs.push_back({level, line}); });
        Trace::SetSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        SceneManager::ResetForTests();
        Debug::SetSink(nullptr);
        Trace::SetSink(nullptr);
        Content::SetRoot(VOVIV_SOURCE_CONTENT);
        LayerMask::Reload();
    }
    // Runs `n` frames of `dt` real seconds each.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
    }
    // The small content folder of the tests (tests/fixtures/content).
    void UseFixtureContent() {
        Content::SetRoot(std::string(VOVIV_TEST_FIXTURES) + "/content");
        LayerMask::Reload();
    }
    // Matches any substring, but the level must be equal: a warning is not found unless its level
    // is passed.
    bool Logged(const std::string& part, LogLevel level = LogLevel::Error) const {
        for (auto& l : logs)
            if (l.level == level && l.line.find(part) != std::string::npos) return true;
        return false;
    }
    // The clips and sound names the sound-effect manager played, from the trace.
    std::vector<std::string> SoundsPlayed() const {
        std::vector<std::string> out;
        for (auto& t : traces) {
            if (t.find("\"event\":\"sfx\"") == std::string::npos) continue;
            // The clip key is tried first and the break ends the search, so an event with both
            // keys adds one entry, its clip.
            for (const char* key : {"\"clip\":\"", "\"name\":\""}) {
                size_t at = t.find(key);
                if (at == std::string::npos) continue;
                // Moves past the key and its opening quote, so the text up to the next quote is
                // the value.
                at += std::char_traits<char>::length(key);
                out.push_back(t.substr(at, t.find('"', at) - at));
                break;
            }
        }
        return out;
    }
    struct Line {
        LogLevel level;
        std::string line;
    };
    std::vector<Line> logs;
    std::vector<std::string> traces;
};
