// Bounds are never put back by a respawn: once a later bounds box is in force, the boy may still
// respawn at any checkpoint taken before it, so every later box must hold those spawn points, or
// the player-bounds clamp would shove him. Checked over every level scene of the content.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

std::vector<std::string> LevelScenes() {
    std::vector<std::string> names;
    const std::regex level(R"(SceneLevel\d\w*)");
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VOVIV_SOURCE_CONTENT) + "/scenes")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && std::regex_match(stem, level)) names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Holds(const Bounds& box, Vector3 p) {
    return p.x >= box.min().x && p.x <= box.max().x && p.y >= box.min().y && p.y <= box.max().y;
}

class LevelBoundsTest : public EngineTest {
protected:
    void TearDown() override {
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    TempDir data;
};

TEST_F(LevelBoundsTest, EveryLaterBoundsBoxHoldsTheSpawnPointOfEveryEarlierCheckpoint) {
    const std::vector<std::string> scenes = LevelScenes();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        Folders::SetPersistentData(data.path());
        Folders::SetApplicationData(data.path());
        Globals::ResetForTests();
        RecordLibrary::Clear();
        StartGameMode("normal", scene);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(scene, &error)) << error;
        QAVLevelManager* manager = QAVLevelManager::InstanceQAV();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->levelBounds) << "the first zone's box, tagged \"LevelBounds\"";

        std::vector<Vector3> spawns;
        for (auto& c : manager->QAVCheckpoints)
            if (c) spawns.push_back(c->transform().position());
        ASSERT_FALSE(spawns.empty());
        EXPECT_TRUE(Holds(manager->levelBounds->Box(), spawns[0])) << "the first zone holds the first spawn";

        for (LevelLimitsBox* later : FindObjectsOfType<LevelLimitsBox>(true)) {
            if (later == manager->levelBounds.get()) continue;
            const Bounds box = later->Box();
            // The boy is inside the box while it is in force, so he may have taken every
            // checkpoint up to its far edge.
            for (size_t i = 0; i < spawns.size(); ++i) {
                const bool earlier = std::any_of(spawns.begin() + i, spawns.end(),
                                                 [&](Vector3 p) { return p.x <= box.max().x; });
                if (earlier)
                    EXPECT_TRUE(Holds(box, spawns[i]))
                        << later->gameObject()->Path() << " leaves out checkpoint " << i << " at (" << spawns[i].x
                        << ", " << spawns[i].y << ")";
            }
        }
        SceneManager::ResetForTests();
        Engine::Get().ResetForTests();
    }
}

}  // namespace
