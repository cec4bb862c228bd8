// A scripted walk into the intro level's obstacle, run on the real binary: the boy's steps and
// the blood where he dies, read back from the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempDir.hpp"
#include "tests/support/ReplayRun.hpp"
#include "tests/support/TestPaths.hpp"

namespace {
using replay::Quote;

using Json = nlohmann::json;

// Runs the binary on the game's own content; returns its exit code.
int RunGame(const TempDir& dir, const std::vector<std::string>& args) {
    std::string cmd = "cd " + Quote(dir.path()) + " && timeout 60 " + Quote(VOVIV_BINARY) + " --data-dir " +
                      Quote(dir.path() + "/data") + " --app-dir " + Quote(dir.path() + "/app");
    for (auto& a : args) cmd += " " + Quote(a);
    cmd += " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<Json> ReadTrace(const std::string& path) {
    std::vector<Json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(Json::parse(line));
    return events;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LevelWalk, StepsAlternateUpToTheDeathAndOneSplatMarksIt) {
    TempDir dir;
    const std::string input = dir.Write("walk.input", "0.5 down Right\n");
    const std::string trace = dir.path() + "/trace.jsonl";
    const int code = RunGame(dir, {"--headless", "--scene", "SceneLevel0", "--mode", "normal", "--input", input,
                                   "--trace", trace, "--frames", "600", "--seed", "1"});
    ASSERT_EQ(code, 0) << ReadFile(dir.path() + "/err.txt");

    const std::vector<Json> events = ReadTrace(trace);
    size_t death = events.size();
    for (size_t i = 0; i < events.size() && death == events.size(); ++i)
        if (events[i]["event"] == "death") death = i;
    ASSERT_LT(death, events.size()) << "the walk ends in the obstacle";

    std::vector<Json> steps;
    for (size_t i = 0; i < death; ++i)
        if (events[i]["event"] == "footstep") steps.push_back(events[i]);
    // A landing at the spawn steps on foot 0 as well; the walk starts with the foot-0 step
    // just before its first foot-1 step.
    size_t first = 0;
    while (first < steps.size() && steps[first]["foot"] != 1) ++first;
    if (first > 0) --first;
    ASSERT_GE(steps.size() - first, 4u) << "footsteps before the death";
    for (size_t i = first; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].dump());
        EXPECT_NE(steps[i].value("surface", "none"), "none") << "the level's footstep set";
        EXPECT_EQ(steps[i]["foot"], (i - first) % 2 == 0 ? 0 : 1) << "feet alternate";
    }

    std::vector<Json> splats;
    for (const Json& e : events)
        if (e["event"] == "splat") splats.push_back(e);
    ASSERT_EQ(splats.size(), 1u) << "one splat, at the death";
    EXPECT_NEAR(splats[0]["time"].get<double>(), events[death]["time"].get<double>(), 0.1);
    EXPECT_EQ(splats[0]["obstacle"], events[death]["obstacle"]);
}

}  // namespace
