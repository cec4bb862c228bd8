#pragma once
// Where this build keeps the game, its content and the test fixtures. The values live in one
// file the build generates (test_paths.cpp in the build folder), so that no other test file's
// compile depends on the folder it was built in, and a compiler cache serves every clone alike.

namespace test_paths {
extern const char* const kSourceContent;  // the source tree's content/
extern const char* const kFixtures;       // tests/fixtures
extern const char* const kBinary;         // the game's binary
extern const char* const kBuildDir;
extern const char* const kCmake;
}  // namespace test_paths

#define VOVIV_SOURCE_CONTENT (::test_paths::kSourceContent)
#define VOVIV_TEST_FIXTURES (::test_paths::kFixtures)
#define VOVIV_BINARY (::test_paths::kBinary)
#define VOVIV_BUILD_DIR (::test_paths::kBuildDir)
#define VOVIV_CMAKE (::test_paths::kCmake)
