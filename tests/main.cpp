#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/core/Content.hpp"
#include "platform/core/Log.hpp"
#include "state/GameIdentity.hpp"
#include "tests/support/TestPaths.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The tests, and the runs of the binary they start, never read or write the user's own
    // data and config folders: a stored language or save there would change what they see.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("voviv-tests-home-" + std::to_string(::getpid()));
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    GameIdentity::Apply();
    Content::SetRoot(VOVIV_SOURCE_CONTENT);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return rc;
}
