#pragma once
// The game binary run headless on a scripted input, for the end-to-end tests: in a folder of
// the test's own (its data and app folders inside it, seed 1, the trace and the program's
// output beside them), the exit status and the trace it wrote.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/TestPaths.hpp"

namespace replay {

// `s` as one shell word.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The whole of a file, or "" when there is none.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A file of tests/replays.
inline std::string Path(const std::string& name) { return std::string(VOVIV_TEST_FIXTURES) + "/../replays/" + name; }

// The lines of a file of tests/replays, without the empty ones at its end.
inline std::vector<std::string> Lines(const std::string& name) {
    std::ifstream in(Path(name));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

struct Result {
    bool ok = false;  // exited with 0 within its time
    std::vector<nlohmann::json> events;
};

// Runs `voviv --headless --input <input> <args>` in `dir`, stopped after `timeoutSeconds`.
inline Result Run(const std::string& dir, const std::string& input, const std::string& args,
                  int timeoutSeconds = 120) {
    const std::string trace = dir + "/trace.jsonl";
    const std::string cmd = "cd " + Quote(dir) + " && timeout " + std::to_string(timeoutSeconds) + " " +
                            Quote(VOVIV_BINARY) + " --headless --input " + Quote(input) + " --trace " + Quote(trace) +
                            " --seed 1 --data-dir " + Quote(dir + "/data") + " --app-dir " + Quote(dir + "/app") + " " +
                            args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    Result r;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.events.push_back(nlohmann::json::parse(line));
    return r;
}

}  // namespace replay
