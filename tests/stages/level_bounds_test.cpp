// Bounds are never put back by a respawn: once a later bounds box is in force, the boy respawns
// at whatever checkpoint he took last, so the box must hold every checkpoint he may have taken by
// then. And the level's title card, while it shows over the start, hides no memento. Checked
// over every level scene of the content.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/QAVSensor.hpp"
#include "hazards/Memento.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Files.hpp"
#include "screens/GrowlLevel.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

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
    // A fresh load of the scene, past its first start.
    QAVLevelManager* Load(const std::string& scene) {
        SceneManager::ResetForTests();
        Engine::Get().ResetForTests();
        FreshGameData(data.path());
        StartGameMode("normal", scene);
        std::string error;
        EXPECT_TRUE(SceneManager::LoadNow(scene, &error)) << error;
        Frames(2);
        return QAVLevelManager::InstanceQAV();
    }
    TempDir data;
};

TEST_F(LevelBoundsTest, EveryLaterBoundsBoxHoldsTheSpawnPointOfEveryEarlierCheckpoint) {
    const std::vector<std::string> scenes = LevelScenes();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        QAVLevelManager* manager = Load(scene);
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->levelBounds) << "the first zone's box, tagged \"LevelBounds\"";
        const std::string first = manager->levelBounds->gameObject()->Path();
        std::vector<Vector3> spawns;
        for (auto& c : manager->QAVCheckpoints)
            if (c) spawns.push_back(c->transform().position());
        ASSERT_FALSE(spawns.empty());
        EXPECT_TRUE(Holds(manager->levelBounds->Box(), spawns[0])) << "the first zone holds the first spawn";
        std::map<std::string, Bounds> later;
        for (LevelLimitsBox* b : FindObjectsOfType<LevelLimitsBox>(true))
            if (b->gameObject()->Path() != first) later[b->gameObject()->Path()] = b->Box();
        if (later.empty()) continue;

        // Where each later box comes into force: the first sensor along the course whose
        // handler switches to it, each fired on a fresh load.
        std::vector<std::pair<std::string, float>> sensors;
        for (QAVSensor* s : FindObjectsOfType<QAVSensor>(true))
            sensors.emplace_back(s->gameObject()->Path(), s->transform().position().x);
        std::map<std::string, float> switchX;
        for (const auto& [path, x] : sensors) {
            manager = Load(scene);
            for (QAVSensor* s : FindObjectsOfType<QAVSensor>(true))
                if (s->gameObject()->Path() == path)
                    s->SendMessageUpwards(s->handlerFunctionName.empty() ? "SensorTriggered" : s->handlerFunctionName);
            Frames(2);
            if (!manager->levelBounds) continue;
            const std::string now = manager->levelBounds->gameObject()->Path();
            if (later.count(now) && (!switchX.count(now) || x < switchX[now])) switchX[now] = x;
        }

        for (const auto& [path, box] : later) {
            // Switched by a routine rather than a sensor: at the latest once the boy is inside.
            const float at = switchX.count(path) ? switchX[path] : box.min().x;
            // The boy has taken the last checkpoint before the switch, and may take every one up
            // to the box's far edge while it is in force.
            size_t from = 0;
            for (size_t i = 0; i < spawns.size(); ++i)
                if (spawns[i].x <= at) from = i;
            for (size_t i = from; i < spawns.size(); ++i)
                if (spawns[i].x <= box.max().x) {
                    EXPECT_TRUE(Holds(box, spawns[i])) << path << " leaves out checkpoint " << i << " at ("
                                                       << spawns[i].x << ", " << spawns[i].y << ")";
                }
        }
    }
}

bool Overlap(const Bounds& a, const Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

TEST_F(LevelBoundsTest, TheLevelCardHidesNoMementoWhileItShows) {
    int checked = 0;  // levels with a memento whose card came to rest (an offer that pauses the game holds it)
    for (const std::string& scene : LevelScenes()) {
        SCOPED_TRACE(scene);
        ASSERT_NE(Load(scene), nullptr);
        std::vector<SpriteRenderer*> mementos;
        for (Memento* m : FindObjectsOfType<Memento>(false))
            if (auto* r = m->GetComponent<SpriteRenderer>()) mementos.push_back(r);
        if (mementos.empty()) continue;
        // The card shows at the start (after an opening scene in some levels) and slides in
        // over two seconds; it is checked while it stands in place.
        GrowlLevel* card = nullptr;
        int seen = 0;
        for (int frame = 0; frame < 30 * 60 && (!card || card->isShown); ++frame) {
            Frames(1);
            if (!card)
                for (GrowlLevel* g : FindObjectsOfType<GrowlLevel>(false))
                    if (g->isShown) card = g;
            if (!card || !card->isShown || std::fabs(card->transform().localPosition.value().x) > 0.05f) continue;
            ++seen;
            auto* panel = card->background ? card->background->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
            ASSERT_NE(panel, nullptr);
            for (SpriteRenderer* m : mementos)
                if (m->isVisible() && Overlap(panel->bounds(), m->bounds())) {
                    ADD_FAILURE() << m->gameObject()->Path() << " under the card at frame " << frame;
                    mementos.clear();
                }
        }
        checked += seen > 0;
    }
    EXPECT_GE(checked, 10);
}

}  // namespace
