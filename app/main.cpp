/*
 * Drops the program name and returns RunMain's result as the exit code.
 */
#include <string>
#include <vector>

#include "app/Runner.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunMain(args);
}
