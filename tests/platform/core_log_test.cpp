// The run's log file: lines from before it opened come first, it stops at its bound with one
// line saying so, and the terminal gets Info lines only when verbose.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.hpp"
#include "tests/support/TempDir.hpp"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LogFile : ::testing::Test {
    void TearDown() override {
        Debug::CloseFile();
        Debug::SetVerbose(true);
    }
    TempDir dir;
};

TEST_F(LogFile, HoldsLinesUntilItOpensAndKeepsToItsBound) {
    Debug::SetVerbose(false);
    Debug::HoldForFile(100);
    testing::internal::CaptureStderr();
    Debug::Log("before the folder");
    Debug::LogWarning("a warning");
    const std::string path = dir.path() + "/run.log";
    {
        std::ofstream old(path);
        old << "the run before\n";
    }
    ASSERT_TRUE(Debug::OpenFile(path));
    Debug::Log(std::string(60, 'x'));
    Debug::Log("past the bound");
    Debug::LogError("past the bound too");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: a warning\nerror: past the bound too\n")
        << "Info lines stay off the terminal";
    Debug::CloseFile();
    EXPECT_EQ(ReadFile(path), "before the folder\nwarning: a warning\n" + std::string(60, 'x') +
                                  "\nlog: the rest of this run's lines are left out (the log keeps 100 bytes)\n");

    // without a file opened for the run, nothing is held
    Debug::Log("no run");
    EXPECT_FALSE(Debug::OpenFile(dir.path() + "/missing/run.log"));
}

TEST_F(LogFile, VerboseShowsInfoLinesOnTheTerminal) {
    Debug::SetVerbose(true);
    testing::internal::CaptureStderr();
    Debug::Log("scene: Somewhere");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "scene: Somewhere\n");
}

}  // namespace
