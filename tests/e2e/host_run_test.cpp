/*
 * Runs the built binary as a child process and judges it by what it leaves behind. One test
 * replays a scripted start-up and compares the host calls and callbacks in the JSON-lines trace
 * with an exact ordered list; the other feeds in a broken timeline and checks the exit status and
 * the first error line. Both work in a temporary directory keyed by process id and read its files
 * into memory before removing it, so the final comparisons need nothing on disk.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "tests/support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {

// The game's own content from its start-up scene, with a scripted host and input.
TEST(HostRun, TheTraceShowsTheStartupRequestAndTheCallbacksInOrder) {
    fs::path dir = fs::temp_directory_path() / ("voviv-host-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fixtures = VOVIV_TEST_FIXTURES;
    // The single quotes keep paths with spaces whole in the shell, and timeout turns a hang into a
    // non-zero status.
    std::string cmd = "timeout 60 '" + std::string(VOVIV_BINARY) + "' --headless --scene SceneStartup --frames 120" +
                      " --data-dir '" + (dir / "data").string() + "' --app-dir '" + (dir / "app").string() + "'" +
                      " --host '" + fixtures + "/host/startup.host' --input '" + fixtures + "/host/startup.input'" +
                      " --trace '" + (dir / "trace.jsonl").string() + "' >'" + (dir / "out.txt").string() + "' 2>&1";
    // A failure here returns before the clean-up, so out.txt and the trace stay behind for
    // inspection.
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<std::string> seen;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a line that is not JSON yields a discarded value and is skipped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        const std::string ev = j.value("event", "");
        if (ev == "host_call")
            seen.push_back("call " + j.value("method", "") + " " +
                           (j["error"].is_null() ? std::string("ok") : j["error"].get<std::string>()));
        else if (ev == "host_callback")
            seen.push_back("callback " + j.value("method", "") + " " + j.value("text", ""));
    }
    fs::remove_all(dir);
    // Order and repeats both count: the two Reward callbacks must appear as two entries.
    const std::vector<std::string> expected = {
        "call getQZSDKMsg ok",
        "callback ReceivePrivacyContent 适度游戏，注意休息。",
        "callback age 16",
        "callback QZADCallBack Reward",
        "callback QZADCallBack Reward",
        "call exitGame the host has no exit today",
        "callback formatStorage now",
    };
    EXPECT_EQ(seen, expected);
}

TEST(HostRun, AMalformedTimelineStopsTheRunWithItsPlace) {
    fs::path dir = fs::temp_directory_path() / ("voviv-host-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // Only one name follows "post", so the method is absent.
        std::ofstream(dir / "bad.host") << "0 post HostCallAndroid\n";
    }
    std::string cmd = "timeout 60 '" + std::string(VOVIV_BINARY) + "' --headless --frames 1 --host '" +
                      (dir / "bad.host").string() + "' --data-dir '" + (dir / "data").string() + "' 2>'" +
                      (dir / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    std::ifstream err(dir / "err.txt");
    std::string line;
    std::getline(err, line);
    fs::remove_all(dir);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(line.find("bad.host:1: post needs an object and a method"), std::string::npos) << line;
}

}  // namespace
