/*
 * Tests the built program from outside: its exit code, its error output and the files it leaves
 * behind. The fixture gives each test a scratch folder, and Run starts the binary there through
 * the shell, then collects the exit code and both output streams in a Result. Most tests go
 * through Run; those that need a changed environment, an installed copy or another working folder
 * build their own command. A refused run is expected to explain itself in a single line, which is
 * why ErrLines is counted so often.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {
using replay::Quote;
using replay::ReadAll;

struct Result {
    // Stays -1 when the program did not exit by itself, for example when a signal killed the
    // shell, so it matches no expected code.
    int code = -1;
    std::string out, err;
    // Empty lines are dropped, so a count of 1 means one message even with blank lines around it.
    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) lines.push_back(l);
        return lines;
    }
};

// Runs the built binary in a scratch folder, with the test content (game classes only: the
// binary checks every file at start) and scratch data folders.
class CliTest : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run at the same time apart. The folder is
    // removed first in case a run that broke off left one under the same name.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("voviv-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Changing into the scratch folder makes relative names in args, such as run.trace, land
    // there. The timeout turns a hang into exit code 124. Each call overwrites out.txt and
    // err.txt, so a test that needs an earlier output has to keep its Result. Pass withFolders as
    // false when args bring their own folders or must work without them.
    Result Run(const std::vector<std::string>& args, bool withFolders = true) {
        std::string cmd = "cd " + Quote(dir.string()) + " && timeout 60 " + Quote(VOVIV_BINARY);
        if (withFolders)
            cmd += " --content " + Quote(std::string(VOVIV_TEST_FIXTURES) + "/cli") + " --data-dir " +
                   Quote((dir / "data").string()) + " --app-dir " + Quote((dir / "app").string());
        for (auto& a : args) cmd += " " + Quote(a);
        cmd += " >out.txt 2>err.txt";
        int status = std::system(cmd.c_str());
        Result r;
        // std::system returns a wait status, not the exit code, so the code has to be unpacked
        // first.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(dir / "out.txt");
        r.err = ReadAll(dir / "err.txt");
        return r;
    }
    fs::path dir;
};
}  // namespace

using CliRun = CliTest;

TEST_F(CliRun, HelpListsEveryFlag) {
    // Help is asked for without the content and data folders, so it has to work with no other
    // flag.
    Result r = Run({"--help"}, false);
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--headless", "--scene", "--frames", "--until-scene", "--input", "--dt", "--content",
                             "--data-dir", "--app-dir", "--language", "--trace", "--seed", "--help"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST_F(CliRun, AnUnknownSceneStopsWithItsName) {
    Result r = Run({"--headless", "--scene", "NoSuchScene"});
    EXPECT_NE(r.code, 0);
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("NoSuchScene"), std::string::npos) << r.err;

    // A content error in the scene names the file and the object.
    r = Run({"--headless", "--scene", "TestBadComponent"});
    EXPECT_NE(r.code, 0);
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("TestBadComponent.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("A/B"), std::string::npos) << r.err;
}

TEST_F(CliRun, TheTraceHoldsTheFirstScene) {
    Result r = Run({"--headless", "--frames", "30", "--trace", "run.trace"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(ReadAll(dir / "run.trace"));
    int scenes = 0;
    for (std::string l; std::getline(lines, l);) {
        // With exceptions off, a broken line gives a value that is not an object, so the next
        // check fails and prints the line instead of throwing.
        auto j = nlohmann::json::parse(l, nullptr, false);
        ASSERT_TRUE(j.is_object()) << l;
        if (j.value("event", "") == "scene") {
            ++scenes;
            // No --scene was given, so this is the scene the program chose from the test content.
            EXPECT_EQ(j.value("name", ""), "TestEmpty");
        }
    }
    EXPECT_EQ(scenes, 1);
}

// Log lines go to the last run's log file in the data folder; the terminal shows them only with
// --verbose, and warnings and errors always.
TEST_F(CliRun, LogLinesGoToTheDataFoldersLogFile) {
    Result r = Run({"--headless", "--frames", "3", "--scene", "TestEmpty"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("scene: TestEmpty"), std::string::npos) << r.err;
    const std::string log = ReadAll(dir / "data" / "voviv.log");
    EXPECT_NE(log.find("scene: TestEmpty"), std::string::npos) << log;

    r = Run({"--headless", "--frames", "3", "--scene", "TestEmpty", "--verbose"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("scene: TestEmpty"), std::string::npos) << r.err;
    // Both runs load the same scene for the same frames, so their logs must be equal; a log that
    // was appended to would hold the first run's lines as well.
    EXPECT_EQ(ReadAll(dir / "data" / "voviv.log"), log) << "the last run's lines only";
}

TEST_F(CliRun, AMalformedInputFileStopsBeforeTheFirstFrame) {
    {
        // The inner block closes the stream, so the whole file is on disk before the program reads
        // it.
        std::ofstream in(dir / "bad.input");
        in << "0 down Right\n1.5 jump Space\n";
    }
    Result r = Run({"--headless", "--frames", "10", "--input", (dir / "bad.input").string()});
    EXPECT_NE(r.code, 0);
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("bad.input:2:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("scene:"), std::string::npos) << "no scene was loaded";

    // an anchor to a scene the game does not have
    {
        std::ofstream in(dir / "anchor.input");
        in << "0 down Right\nscene TestEmpty\n0.5 up Right\n\nscene NoSuchScene\n1 quit\n";
    }
    r = Run({"--headless", "--frames", "10", "--input", (dir / "anchor.input").string()});
    EXPECT_EQ(r.code, 2);
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("anchor.input:5: unknown scene 'NoSuchScene'"), std::string::npos) << r.err;

    r = Run({"--headless", "--frames", "10", "--input", "missing.input"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("missing.input"), std::string::npos) << r.err;
}

TEST_F(CliRun, UntilSceneStopsWithSuccess) {
    // There is no --frames here, so only reaching the scene ends the run; otherwise the timeout
    // would, with a code that is not 0.
    Result r = Run({"--headless", "--scene", "TestEmpty", "--until-scene", "TestEmpty"});
    EXPECT_EQ(r.code, 0) << r.err;
    r = Run({"--headless", "--until-scene", "NoSuchScene"});
    EXPECT_NE(r.code, 0);
    // The code alone would not tell a refusal from a timeout, since both are nonzero; the name in
    // the message does.
    EXPECT_NE(r.err.find("NoSuchScene"), std::string::npos) << r.err;

    // A script's quit ends the run too.
    {
        std::ofstream in(dir / "quit.input");
        in << "0.1 quit\n";
    }
    r = Run({"--headless", "--input", (dir / "quit.input").string()});
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(CliRun, BadArgumentsExitWithOneLine) {
    // Each entry breaks one thing: an unknown flag, a missing value, a number out of range or not
    // a number, a stray word, a flag where a value belongs, or a trace path that cannot be opened.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--headless", "--frames"},
        {"--headless", "--frames", "0"},
        {"--headless", "--frames", "many"},
        {"--headless", "--frames", "5", "stray"},
        {"--headless", "--dt", "-1"},
        {"--headless", "--dt", "0"},
        {"--headless", "--seed", "-3"},
        {"--headless", "--scene", "--frames", "3"},
        {"--headless", "--trace", "/nonexistent/dir/run.trace", "--frames", "1"},
    };
    for (auto& args : cases) {
        std::string shown;
        for (auto& a : args) shown += a + " ";
        Result r = Run(args);
        EXPECT_NE(r.code, 0) << shown;
        EXPECT_EQ(r.ErrLines().size(), 1u) << shown << "-> " << r.err;
        EXPECT_EQ(r.err.find("scene:"), std::string::npos) << shown;
    }
}

TEST_F(CliRun, AnUnknownLanguageIsABadArgument) {
    // These runs use the game's real content in place of the test content, so the folders are
    // passed by hand and withFolders is false to avoid giving the flags twice.
    auto run = [&](const std::string& language) {
        return Run({"--headless", "--frames", "1", "--language", language, "--content", VOVIV_SOURCE_CONTENT,
                    "--scene", "SceneLevel0", "--data-dir", (dir / "data").string(), "--app-dir", (dir / "app").string()},
                   false);
    };
    Result r = run("Klingon");
    EXPECT_EQ(r.code, 2);
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("Klingon"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("English"), std::string::npos) << "lists the languages: " << r.err;
    // This has to come before the accepted run below, which is given the same data folder.
    EXPECT_FALSE(fs::exists(dir / "data")) << "no folder is made for a refused run";

    // The lower-case name must be accepted too.
    r = run("chinese");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(CliRun, ARunWithNoDisplayMakesNoFolders) {
    // No display server to open a window on: the run is refused before anything is written.
    std::string cmd = "cd " + Quote(dir.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 60 " +
                      Quote(VOVIV_BINARY) + " --frames 1 --data-dir data --app-dir app >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Code 3 sets a missing display apart from a bad argument, which gives 2, and from a timeout,
    // which gives 124.
    EXPECT_EQ(WEXITSTATUS(status), 3) << ReadAll(dir / "err.txt");
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_FALSE(fs::exists(dir / "app"));
}

// An installed copy reads the content installed beside it, wherever it is started from.
TEST_F(CliRun, AnInstalledCopyRunsFromItsPrefix) {
    const fs::path prefix = dir / "prefix";
    std::string install = Quote(VOVIV_CMAKE) + " --install " + Quote(VOVIV_BUILD_DIR) + " --prefix " +
                          Quote(prefix.string()) + " >install.txt 2>&1";
    // The install log is a relative name, so the command changes into the scratch folder first.
    // The output is shown if the install fails.
    ASSERT_EQ(std::system(("cd " + Quote(dir.string()) + " && " + install).c_str()), 0) << ReadAll(dir / "install.txt");
    const fs::path bin = prefix / "bin" / "voviv";
    ASSERT_TRUE(fs::exists(bin));
    ASSERT_TRUE(fs::exists(prefix / "share" / "voviv" / "scene-list.json"));

    // Starts from the root folder and without --content, so the program has to find its content
    // from its own location. Only code and err are filled in; out stays empty.
    auto runInstalled = [&] {
        std::string cmd = "cd / && timeout 60 " + Quote(bin.string()) + " --headless --frames 60 --scene SceneLevel0" +
                          " --data-dir " + Quote((dir / "data").string()) + " --app-dir " +
                          Quote((dir / "app").string()) + " >" + Quote((dir / "out.txt").string()) + " 2>" +
                          Quote((dir / "err.txt").string());
        int status = std::system(cmd.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = ReadAll(dir / "err.txt");
        return r;
    };
    Result r = runInstalled();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(ReadAll(dir / "data" / "voviv.log").find("scene: SceneLevel0"), std::string::npos) << r.err;

    // Without its installed scene it fails on the installed path: the source tree is not used.
    fs::remove(prefix / "share" / "voviv" / "scenes" / "SceneLevel0.json");
    // The data folder still holds the first run's log, so this run is judged by its code and
    // message alone.
    r = runInstalled();
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find((prefix / "share" / "voviv").string()), std::string::npos) << r.err;
}

TEST_F(CliRun, WithoutASoundDeviceOneLineSaysPlayIsSilent) {
    // A window on SDL's dummy video driver, and a sound device that is not there.
    std::string cmd = "cd " + Quote(dir.string()) +
                      " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=voviv_no_such_device timeout 60 " +
                      Quote(VOVIV_BINARY) + " --frames 3 --scene SceneLevel0 --content " + Quote(VOVIV_SOURCE_CONTENT) +
                      " --data-dir data --app-dir app >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir / "err.txt");
    std::istringstream err(ReadAll(dir / "err.txt"));
    int audio = 0;
    for (std::string l; std::getline(err, l);) {
        // Scene and renderer lines may appear in any number. Whatever else is printed must be the
        // sound message, and the count below makes sure it comes exactly once, neither missing nor
        // repeated.
        if (l.empty() || l.starts_with("scene: ") || l.starts_with("window: renderer ")) continue;
        EXPECT_NE(l.find("audio: no sound device"), std::string::npos) << "an unexpected line: " << l;
        ++audio;
    }
    EXPECT_EQ(audio, 1);
}
