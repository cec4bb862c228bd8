#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool help = false;
    std::string scene;
    std::string mode;  // with --scene: the game mode play starts in
    std::optional<int> slot;  // with --scene and --mode: the save slot play records in
    std::optional<int64_t> frames;
    std::string untilScene;
    std::string inputFile;
    double dt = 1.0 / 60.0;
    std::string contentDir;
    std::string dataDir;
    std::string appDir;
    std::string language;
    std::string traceFile;
    uint64_t seed = 1;
    std::string screenshot;          // PNG of one frame
    std::optional<int64_t> atFrame;  // that frame, counted from 1; default the last
    std::string host = "desktop";    // desktop, none, or a scripted host's timeline file
    bool verbose = false;            // every log line on standard error, not only warnings and errors
    bool devPanel = false;           // the desktop host shows the developer test panel
};

// False with a one-line reason in `error` for a bad command line.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
std::string HelpText();
