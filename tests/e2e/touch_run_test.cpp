// Scripted fingers through the binary, headless and in a window (under Xvfb when there is no
// display): the main menu by taps, the world map by its touch pad (walk, select, play) and a
// results sheet by its pad (move the stamp, stamp it).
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

INSTANTIATE_TEST_SUITE_P(HeadlessAndWindow, TouchRun, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
