#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#ifndef VOVIV_SOURCE_CONTENT  // the benchmarks name it on their command line
#include "tests/support/TestPaths.hpp"
#endif

// A content folder that is the game's own plus the fixture level "LevelFixture" among its
// scenes: every entry of content/ is linked in, scenes one by one, so the fixture plays with
// the real templates, records and sprites.
class FixtureLevelContent {
public:
    static constexpr const char* kScene = "LevelFixture";

    // The scene file is linked in under `sceneName`, which its "scene" key must match.
    explicit FixtureLevelContent(const std::string& fixtureScene, const std::string& sceneName = kScene) {
        namespace fs = std::filesystem;
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("voviv-level-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root_ / "scenes");
        const fs::path source = VOVIV_SOURCE_CONTENT;
        for (auto& entry : fs::directory_iterator(source)) {
            if (entry.path().filename() == "scenes") continue;
            fs::create_symlink(fs::absolute(entry.path()), root_ / entry.path().filename());
        }
        // a stand-in takes the place of the game's scene of the same name
        for (auto& entry : fs::directory_iterator(source / "scenes"))
            if (entry.path().filename() != sceneName + ".json")
                fs::create_symlink(fs::absolute(entry.path()), root_ / "scenes" / entry.path().filename());
        fs::create_symlink(fs::absolute(fixtureScene), root_ / "scenes" / (sceneName + ".json"));
    }
    ~FixtureLevelContent() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FixtureLevelContent(const FixtureLevelContent&) = delete;
    FixtureLevelContent& operator=(const FixtureLevelContent&) = delete;

    std::string root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};
