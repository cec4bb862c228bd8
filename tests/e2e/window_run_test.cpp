// The game in a real window (under Xvfb when there is no display): it draws through the
// renderer it names in the trace, and its screenshot matches the headless one closely.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {
using replay::Quote;
using replay::ReadAll;

// How two pictures of one size differ: the mean difference of a channel (0..255) and the
// share of pixels with a channel off by more than 48.
struct Difference {
    double mean = 255, farShare = 1;
};

Difference Compare(const fs::path& a, const fs::path& b) {
    Difference d;
    SDL_Surface* pa = IMG_Load(a.c_str());
    SDL_Surface* pb = IMG_Load(b.c_str());
    SDL_Surface* ca = pa ? SDL_ConvertSurfaceFormat(pa, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* cb = pb ? SDL_ConvertSurfaceFormat(pb, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (ca && cb && ca->w == cb->w && ca->h == cb->h) {
        double sum = 0;
        long far = 0;
        for (int y = 0; y < ca->h; ++y) {
            auto* ra = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch;
            auto* rb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch;
            for (int x = 0; x < ca->w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) {
                    int diff = std::abs(ra[x * 4 + c] - rb[x * 4 + c]);
                    sum += diff;
                    worst = std::max(worst, diff);
                }
                if (worst > 48) ++far;
            }
        }
        const double pixels = static_cast<double>(ca->w) * ca->h;
        d = {sum / (pixels * 3), far / pixels};
    }
    for (SDL_Surface* s : {pa, pb, ca, cb})
        if (s) SDL_FreeSurface(s);
    return d;
}

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(VOVIV_BUILD_DIR) / ("window-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The binary on a scene for some frames; "" runs it headless, else in a window.
    int Run(bool window, const std::string& scene, const std::string& shot, const std::string& trace) {
        // The display's and the GL driver's libraries keep some memory to the end; a sanitizer
        // build checks our leaks in the headless runs.
        std::string prefix = window ? "ASAN_OPTIONS=detect_leaks=0 timeout 120 " : "timeout 120 ";
        if (window && !std::getenv("DISPLAY")) prefix += "xvfb-run -a -s '-screen 0 1280x720x24' ";
        std::string cmd = "cd " + Quote(dir.string()) + " && " + prefix + Quote(VOVIV_BINARY) + (window ? "" : " --headless") +
                          " --scene " + scene + " --frames 40 --dt 0.0166667 --screenshot " + Quote(shot) + " --trace " +
                          Quote(trace) + " --data-dir " + Quote((dir / "data").string()) + " --app-dir " +
                          Quote((dir / "app").string()) + " >out.txt 2>err.txt";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
};

TEST_F(WindowRunTest, AWindowNamesItsRendererAndItsScreenshotMatchesTheHeadlessOne) {
    if (!std::getenv("DISPLAY") && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no display and no Xvfb (install xvfb)";
    for (const char* scene : {"SceneMainMenu", "SceneLevel1a"}) {
        SCOPED_TRACE(scene);
        const fs::path windowShot = dir / "window.png", headlessShot = dir / "headless.png";
        ASSERT_EQ(Run(true, scene, windowShot, dir / "window.jsonl"), 0) << ReadAll(dir / "err.txt");
        const std::string trace = ReadAll(dir / "window.jsonl");
        EXPECT_NE(trace.find("\"renderer\""), std::string::npos) << "the trace names the window's renderer";
        EXPECT_NE(ReadAll(dir / "data" / "voviv.log").find("window: renderer "), std::string::npos) << "and so does the log";
        ASSERT_EQ(Run(false, scene, headlessShot, dir / "headless.jsonl"), 0) << ReadAll(dir / "err.txt");
        Difference d = Compare(windowShot, headlessShot);
        EXPECT_LT(d.mean, 3.0);
        EXPECT_LT(d.farShare, 0.02);
    }
}

// Short taps in a real window, as a keyboard sends them: each key down for 12 ms, so down and
// up often arrive between two frames. Down three times and Up once move the main menu's focus
// to its third entry, one step a tap, and Space opens that entry's screen.
TEST_F(WindowRunTest, ShortTapsOfDownAndSpaceWorkTheMainMenu) {
    for (const char* tool : {"xvfb-run", "xdotool"})
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "no " << tool << " (scripts/install-deps.sh test installs it)";
    const fs::path trace = dir / "taps.jsonl";
    auto tap = [](const std::string& key) {
        return "xdotool keydown --delay 0 " + key + " sleep 0.012 keyup --delay 0 " + key + "; sleep 0.4; ";
    };
    // The taps wait for the menu's first frame in the trace, not for a fixed time, and the run
    // ends on SIGTERM (a quit, as closing the window is), so a loaded machine cannot make the
    // game start late or stop early.
    const std::string waitFor = [&] {
        return std::string("n=0; until grep -q \"$1\" ") + Quote(trace.string()) +
               " 2>/dev/null || [ $n -ge 400 ]; do n=$((n+1)); sleep 0.1; done; ";
    }();
    const std::string script = "waitfor() { " + waitFor + "}; " + Quote(VOVIV_BINARY) +
                               " --scene SceneMainMenu --frames 200000 --trace " + Quote(trace.string()) +
                               " --data-dir " + Quote((dir / "data").string()) + " --app-dir " +
                               Quote((dir / "app").string()) + " >out.txt 2>err.txt & game=$!; " +
                               "xdotool search --sync --pid $game >/dev/null 2>&1; waitfor '\"event\":\"music\"'; sleep 1.5; "
                               "xdotool search --pid $game windowfocus --sync >/dev/null 2>&1; sleep 0.3; " +
                               tap("Down") + tap("Down") + tap("Down") + tap("Up") + tap("space") +
                               "waitfor '\"by\":\"key\"'; sleep 1; kill -TERM $game; wait $game";
    const std::string cmd = "cd " + Quote(dir.string()) + " && ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' sh -c " +
                            Quote(script);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "err.txt");
    std::istringstream lines(ReadAll(trace));
    int downs = 0, ups = 0;
    bool pressed = false, shown = false;
    for (std::string l; std::getline(lines, l);) {
        if (l.find("\"event\":\"menu\"") != std::string::npos) {
            downs += l.find("\"by\":\"Down\"") != std::string::npos;
            ups += l.find("\"by\":\"Up\"") != std::string::npos;
            pressed = pressed || (l.find("\"by\":\"key\"") != std::string::npos && l.find("\"entry\":2") != std::string::npos);
        }
        shown = shown || (pressed && l.find("\"event\":\"screen\"") != std::string::npos &&
                          l.find("\"state\":\"shown\"") != std::string::npos);
    }
    EXPECT_EQ(downs, 3) << "a 12 ms Down was lost";
    EXPECT_EQ(ups, 1) << "the 12 ms Up was lost";
    EXPECT_TRUE(pressed) << "the 12 ms Space did not press the third entry";
    EXPECT_TRUE(shown) << "the entry's screen did not open";
}
}  // namespace
