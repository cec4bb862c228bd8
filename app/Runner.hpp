#pragma once
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

// The whole program: parses the command line, sets up the platform, runs the frames.
// Returns the exit code; errors are one line on standard error.
int RunMain(const std::vector<std::string>& args);
int Run(const Options& options);
