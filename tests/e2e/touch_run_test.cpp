// Scripted fingers through the binary, headless and in a window (under Xvfb when there is no
// display): the options by their arrows and close button, the world map by its touch pad (walk,
// select, play) and a results sheet by its pad (move the stamp, stamp it); headless, the floating
// boy of level 4a by the stick's knob.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ReplayRun.hpp"

namespace fs = std::filesystem;

namespace {
using Json = nlohmann::json;
using replay::Quote;
using replay::ReadAll;

class TouchRun : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        dir = fs::path(VOVIV_BUILD_DIR) / ("touch-run-" + std::to_string(::getpid()) + (GetParam() ? "-window" : ""));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    bool Window() const { return GetParam(); }

    // The binary on `args` with `input` as its script; the trace's events.
    std::vector<Json> Play(const std::string& input, const std::string& args) {
        std::ofstream(dir / "touch.input") << input;
        std::string prefix = Window() ? "ASAN_OPTIONS=detect_leaks=0 timeout 300 " : "timeout 300 ";
        if (Window() && !std::getenv("DISPLAY")) prefix += "xvfb-run -a -s '-screen 0 1280x720x24' ";
        const std::string trace = (dir / "trace.jsonl").string();
        // A window's frames advance by --dt when a screenshot is asked for, as headless ones do.
        const std::string cmd = "cd " + Quote(dir.string()) + " && " + prefix + Quote(VOVIV_BINARY) +
                                (Window() ? " --screenshot " + Quote((dir / "last.png").string()) : " --headless") +
                                " --input touch.input --trace " + Quote(trace) + " --seed 1 --data-dir " +
                                Quote((dir / "data").string()) + " --app-dir " + Quote((dir / "app").string()) + " " +
                                args + " >out.txt 2>err.txt";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll((dir / "err.txt").string());
        std::vector<Json> events;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) events.push_back(Json::parse(line));
        return events;
    }
    static bool Has(const std::vector<Json>& events, const std::string& event, const std::string& key,
                    const std::string& value) {
        for (const Json& e : events)
            if (e["event"] == event && e.contains(key) && e[key] == value) return true;
        return false;
    }
    bool NoWindowHere() {
        if (!Window() || std::getenv("DISPLAY") || std::system("command -v xvfb-run >/dev/null 2>&1") == 0) return false;
        return true;
    }
    fs::path dir;
};

// Fingers walk the boy right along node 0 (stage 2 is not open), select opens the level
// selection, and a tap on its play button starts stage 1's first level.
TEST_P(TouchRun, TheWorldMapIsPlayedWithFingers) {
    if (NoWindowHere()) GTEST_SKIP() << "no display and no xvfb-run (scripts/install-deps.sh test installs it)";
    const std::vector<Json> events = Play(
        "0.5 press 0 166 600\n1.5 release 0\n"   // the right arrow
        "2.0 press 1 1114 600\n2.1 release 1\n"  // select
        "3.0 press 0 970 570\n3.1 release 0\n",  // the level selection's play button
        "--scene SceneMap --mode normal --slot 0 --frames 300");
    EXPECT_TRUE(Has(events, "screen", "name", "ScreenSelectLevel"));
    bool started = false;
    for (const Json& e : events) started |= e["event"] == "run_start" && e["type"] == "story" && e["stage"] == 0;
    EXPECT_TRUE(started) << "the play button did not start the level";
}

// On the story results a finger holds the right arrow (the stamp moves), then taps the tick.
TEST_P(TouchRun, AResultsSheetIsStampedWithFingers) {
    if (NoWindowHere()) GTEST_SKIP() << "no display and no xvfb-run";
    const std::vector<Json> events =
        Play("5.0 press 0 216 590\n5.6 release 0\n6.0 press 1 1190 620\n6.1 release 1\n",
             "--scene SceneEnding --mode normal --slot 0 --frames 480");
    bool stamped = false;
    for (const Json& e : events) stamped |= e["event"] == "stamp" && e["approved"] == true;
    EXPECT_TRUE(stamped);
}

// From the title, a tap opens the options; the music's left arrow turns it down a step, the
// effects' arrows down and up again, and the close button leaves.
TEST_P(TouchRun, TheOptionsAreChangedAndClosedWithFingers) {
    if (NoWindowHere()) GTEST_SKIP() << "no display and no xvfb-run";
    const std::vector<Json> events = Play(
        "3.0 press 0 640 417\n3.1 release 0\n"  // the title's Options
        "4.0 press 0 740 457\n4.1 release 0\n"  // music, left arrow
        "4.4 press 1 740 510\n4.5 release 1\n"  // effects, left arrow
        "4.8 press 2 967 510\n4.9 release 2\n"  // effects, right arrow
        "5.2 press 0 1133 67\n5.3 release 0\n",  // close
        "--scene SceneMainMenu --frames 360");
    std::vector<std::string> settings, screens;
    for (const Json& e : events) {
        if (e["event"] == "setting") settings.push_back(e["name"].get<std::string>() + " " + e["value"].get<std::string>());
        if (e["event"] == "screen" && e["name"] == "ScreenOptions") screens.push_back(e["state"]);
    }
    EXPECT_EQ(settings, (std::vector<std::string>{"BGMVolume 0.9", "SFXVolume 0.9", "SFXVolume 1.0"}));
    EXPECT_EQ(screens, (std::vector<std::string>{"shown", "hidden"}));
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndWindow, TouchRun, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Window" : "Headless"; });

// Headless only: the window runs above cover fingers in a window.
class TouchRunHeadless : public TouchRun {};

// Level 4a's opening holds the boy for its first six seconds; after it the option button pauses
// (where he stands), Space resumes, a finger drags the knob to the right and holds it, and at
// the second pause he has floated right.
TEST_P(TouchRunHeadless, TheKnobFloatsTheBoyInLevel4aOnceItsOpeningIsOver) {
    const std::vector<Json> events = Play(
        "scene SceneLevel4a\n"
        "7.0 press 1 1216 64\n7.1 release 1\n7.5 tap Space\n"                    // option; resume
        "8.0 press 0 180 540\n8.1 drag 0 260 540\n8.2 drag 0 300 540\n"         // the knob, right
        "10.0 press 1 1216 64\n10.1 release 1\n",                                // option again
        "--scene SceneLevel4a --mode normal --frames 640");
    std::vector<double> xs;
    for (const Json& e : events)
        if (e["event"] == "pause" && e.contains("x")) xs.push_back(e["x"].get<double>());
    ASSERT_EQ(xs.size(), 2u) << "the option button did not pause twice";
    EXPECT_GT(xs[1], xs[0] + 5) << "the boy did not float right";
}

INSTANTIATE_TEST_SUITE_P(Headless, TouchRunHeadless, ::testing::Values(false));

}  // namespace
