// The stage-4 scenes refuse, at load, a path without a tempo and a feelings introduction
// with fewer clips than feelings; the scenes as shipped load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Content.hpp"
#include "platform/core/SceneManager.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class Stage4Scenes : public EngineTest {
protected:
    // A content folder that is the game's with one scene changed by `edit`.
    void Edited(const std::string& scene, const std::function<void(Json&)>& edit) {
        // Everything but the scenes folder is linked as it stands. The scenes folder is made for
        // real, because a file written through a linked folder would land in the game's own
        // content.
        const fs::path src = VOVIV_SOURCE_CONTENT;
        for (const auto& entry : fs::directory_iterator(src))
            if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), fs::path(dir.path()) / entry.path().filename());
        fs::create_directory(fs::path(dir.path()) / "scenes");
        // The edited scene is the one file not linked, which leaves its name free for the changed
        // copy written below.
        for (const auto& entry : fs::directory_iterator(src / "scenes"))
            if (entry.path().stem() != scene) fs::create_symlink(entry.path(), fs::path(dir.path()) / "scenes" / entry.path().filename());
        std::ifstream in(src / "scenes" / (scene + ".json"));
        Json j = Json::parse(in);
        edit(j);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the content root moves to the folder.
        std::ofstream(fs::path(dir.path()) / "scenes" / (scene + ".json")) << j.dump();
        Content::SetRoot(dir.path());
    }
    // Returns a reference into the scene, not a copy, so what a test assigns through it is in the
    // document that Edited writes out. A type not found under LevelManagers throws, which fails
    // the test rather than letting it check an unchanged scene.
    static Json& Script(Json& scene, const std::string& type) {
        for (Json& o : scene["objects"])
            if (o["name"] == "LevelManagers")
                for (Json& c : o["components"])
                    if (c["type"] == type) return c;
        throw std::runtime_error("no " + type);
    }
    TempDir dir;
};

TEST_F(Stage4Scenes, TheShippedScenesLoad) {
    for (const char* scene : {"SceneLevel4a", "SceneLevel4b", "SceneTestOrbittingFeelings"}) {
        std::string error;
        EXPECT_TRUE(SceneManager::Check(scene, &error)) << scene << ": " << error;
    }
}

TEST_F(Stage4Scenes, APathWithoutATempoIsRefused) {
    Edited("SceneLevel4b", [](Json& j) { Script(j, "Level4b")["pathBPM"] = 0; });
    std::string error;
    EXPECT_FALSE(SceneManager::Check("SceneLevel4b", &error));
    EXPECT_NE(error.find("pathBPM"), std::string::npos) << error;
}

TEST_F(Stage4Scenes, FewerIntroductionClipsThanFeelingsAreRefused) {
    // Two clips are one short of the three feelings, the counts the refusal must quote. Here the
    // message is looked for in the log, whereas the tempo test finds its field name in the
    // returned error.
    Edited("SceneLevel4a", [](Json& j) { Script(j, "Level4a")["feelingOrbits"] = Json::array({"sfx_s4a_grief", "sfx_s4a_joy"}); });
    std::string error;
    EXPECT_FALSE(SceneManager::Check("SceneLevel4a", &error));
    EXPECT_TRUE(Logged("2 clips for 3 feelings")) << error;
}

}  // namespace
