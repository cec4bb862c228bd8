// The stage-2 boss level on its real scene: the platform row's timetables, the phases by
// checkpoint, the zoom re-pin, the mummy, and the twin snakes' waves, intros, end and resets.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "edition/EventCenter.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "platform/store/Files.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/Level2d.hpp"
#include "stages/stage1-3/RythmicPlatform.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;
constexpr double kDt = 1.0 / 60.0;

// Unlike the other stage-2 level tests shown here, this fixture loads the scene itself on top of
// EngineTest. Tests call Load first, since it sets `manager` and `level`; after that they touch a
// sensor, run frames and read the JSON traces. Clearing `traces` restarts all event counts.
class Level2dTest : public EngineTest {
protected:
    // These three hold static state that outlives a scene, so a mode, a record or a listener left
    // here would leak into the next test.
    void TearDown() override {
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EventCenter::ResetForTests();
        EngineTest::TearDown();
    }
    void Load(const std::string& mode = "normal") {
        FreshGameData(data.path());
        // Cleared before the scene loads, so that the listener the level adds for LevelRes is
        // still in place when a test sends that event.
        EventCenter::ResetForTests();
        StartGameMode(mode, "SceneLevel2d");
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow("SceneLevel2d", &error)) << error;
        Frames(30, kDt);
        manager = QAVLevelManager::InstanceQAV();
        ASSERT_NE(manager, nullptr);
        level = GameObject::Find("LevelManagers")->GetComponent<Level2d>();
        ASSERT_TRUE(level && level->player && level->camera);
    }
    // The checkpoint is set before the kill because the respawn reads it to choose the phase. The
    // 240 frames are 4 s, time for the death, the reset and the camera's glide to finish.
    void Respawn(int checkpoint) {
        Globals::gameNumDeaths = 3;  // lives enough for a respawn, not the death screen
        manager->currentCheckPointIndex(checkpoint);
        manager->KillPlayer(nullptr);
        Frames(240, kDt);
    }
    // Runs until `done` holds, at most `seconds`.
    template <class F>
    bool RunUntil(F done, double seconds) {
        // The condition is tested before each frame and once more after the last, so a condition
        // that already holds costs no frame and one met by the final frame still counts.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            Frames(1, kDt);
        }
        return done();
    }
    // Parsed afresh from the traces on each call. Lines that are not JSON objects are skipped, and
    // the order of the result is the order of the events.
    std::vector<Json> Events(const std::string& name) const {
        std::vector<Json> out;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
    HealthBarBoss* Bar() const { return QAVGUIManager::Instance()->GUI->healthBar.get(); }
    // The boy waits far from the arena, so only the fight's own rules decide what happens.
    void FightToTheEnd() {
        level->SensorStartBossTouched();
        ASSERT_TRUE(RunUntil([&] { return Events("boss_wave").size() == 4; }, 60));
    }
    TempDir data;
    QAVLevelManager* manager = nullptr;
    Level2d* level = nullptr;
};

TEST_F(Level2dTest, TheSceneKeepsTheAuthoringLimits) {
    Load();
    EXPECT_LE(level->platforms.size(), static_cast<size_t>(Level2d::kPlatformRow));
    ASSERT_GE(level->bridges.size(), static_cast<size_t>(Level2d::NUM_GRID));
    // Each number in the patterns is a column used as an index into `bridges`, so the scene must
    // have a bridge for the highest column named.
    for (auto* pattern : {&Level2d::kFirePattern, &Level2d::kFirePatternGoldfish, &Level2d::kBombPattern})
        for (auto& row : *pattern)
            for (int c : row) EXPECT_LT(c, static_cast<int>(level->bridges.size()));
    EXPECT_FLOAT_EQ(level->_initialBridgePositionY, level->bridges[0]->transform().position().y + 6)
        << "the floor height is read before the reset lowers the bridges";
    EXPECT_EQ(level->firesPool.size(), 18u);
    EXPECT_EQ(level->bombsPool.size(), 18u);
}

struct RowCase {
    const char* mode;
    std::vector<float> hide;  // seconds each platform stands; empty: all stand for good
};

// Runs one test body for each RowCase while keeping Level2dTest's loading and helpers.
class Level2dRowTest : public Level2dTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(Level2dRowTest, PlatformsShowEveryTwoSecondsAndStandTheirTime) {
    const RowCase& c = GetParam();
    Load(c.mode);
    const size_t n = level->platforms.size();
    ASSERT_EQ(n, 11u);
    // A platform counts as standing while its collider is enabled, since that is what carries the
    // boy.
    auto solid = [&](size_t i) { return level->platforms[i]->collider->enabled(); };
    // after the reset: only the first stands, except in a narrative run
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(solid(i), c.hide.empty() || i == 0) << i;
    level->SensorStartPlatformTouched();
    // -1 means "not seen yet", so only the first showing and the first hiding of each platform are
    // kept.
    std::vector<float> shownAt(n, -1), hiddenAt(n, -1);
    // 24 s cover the whole row: platform 10 shows at 2 * 10 = 20 s and is gone by 21.5 s in a
    // normal run or 22 s in a goldfish run.
    for (int f = 0; f <= static_cast<int>(24 / kDt); ++f) {
        // The state is sampled before the frame runs, so t = 0 is the state the sensor call itself
        // leaves.
        const float t = static_cast<float>(f * kDt);
        for (size_t i = 0; i < n; ++i) {
            if (solid(i) && shownAt[i] < 0) shownAt[i] = t;
            if (!solid(i) && shownAt[i] >= 0 && hiddenAt[i] < 0) hiddenAt[i] = t;
        }
        Frames(1, kDt);
    }
    for (size_t i = 0; i < n; ++i) {
        if (c.hide.empty()) {
            EXPECT_EQ(hiddenAt[i], -1) << "platform " << i << " stands for the whole level";
            continue;
        }
        EXPECT_NEAR(shownAt[i], 2.f * i, 0.05f) << i;
        // Measured from the scheduled showing, not the observed one, so a late showing can't hide
        // a late end. Platform 3 of a normal run shows at 6 s and must vanish at 6 + 1.7 = 7.7 s.
        EXPECT_NEAR(hiddenAt[i] - 2.f * i, c.hide[i], 0.05f) << i;
    }
    if (c.hide.empty()) {
        int sounds = 0;
        for (const std::string& s : SoundsPlayed()) sounds += s == "sfx_rhythmic_platform";
        EXPECT_EQ(sounds, 1) << "one sound and a shake, nothing more";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Level2dRowTest,
    ::testing::Values(RowCase{"normal", {2.0f, 1.9f, 1.8f, 1.7f, 1.6f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f}},
                      RowCase{"goldfish", std::vector<float>(11, 2.0f)}, RowCase{"narrative", {}}),
    [](const auto& info) { return std::string(info.param.mode); });

TEST_F(Level2dTest, ARowRestartsOnlyFromItsSensorAndExtraPlatformsAreLeftOut) {
    Load();
    // one platform too many: the row shows the eleven it has times for and logs the rest
    level->platforms.push_back(level->platforms[3]);
    level->SensorStartPlatformTouched();
    Frames(static_cast<int>(5 / kDt), kDt);
    EXPECT_TRUE(Logged("platforms past index 10"));
    // The duplicate is taken out again before the respawn. It is platform 3 a second time, and the
    // checks below are meant for the scene's own eleven.
    level->platforms.pop_back();
    Respawn(0);
    EXPECT_TRUE(level->platforms[0]->collider->enabled());
    for (size_t i = 1; i < level->platforms.size(); ++i) EXPECT_FALSE(level->platforms[i]->collider->enabled()) << i;
    // Platform 1 would follow 2 s after the start of a row, so 3 s are enough to catch a row that
    // began by itself.
    Frames(static_cast<int>(3 / kDt), kDt);
    EXPECT_FALSE(level->platforms[1]->collider->enabled()) << "no row without the sensor";
}

TEST_F(Level2dTest, PhasesByCheckpoint) {
    Load();
    QAVCameraController* cam = level->camera.get();
    Respawn(0);
    EXPECT_FLOAT_EQ(cam->MinimumZoom, 5.4f);
    EXPECT_FLOAT_EQ(cam->MaximumZoom, 5.4f);
    EXPECT_EQ(manager->levelBounds.get(), GameObject::Find("LevelBounds")->GetComponent<LevelLimitsBox>());
    EXPECT_EQ(Events("music").back()["clip"], "amb_pyramid");

    Respawn(1);
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound1.get()) << "the first bounds change at checkpoint 1";

    Respawn(2);
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound2.get());
    EXPECT_NEAR(cam->CurrentZoom(), 8.1f, 0.05f) << "glides to the arena's zoom";

    // with the arena's bounds already in force the reset's 5.4 stays
    Respawn(2);
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound2.get());
    EXPECT_NEAR(cam->CurrentZoom(), 5.4f, 0.05f);
}

TEST_F(Level2dTest, LevelResPinsTheArenaZoomUntilTheSceneEnds) {
    Load();
    QAVCameraController* cam = level->camera.get();
    EventCenter::send(EventTypes::LevelRes);
    EXPECT_FLOAT_EQ(cam->cameraZoom(), 8.1f);
    EXPECT_FLOAT_EQ(cam->MinimumZoom, 8.1f);
    EXPECT_FLOAT_EQ(cam->MaximumZoom, 8.1f);
    EXPECT_FLOAT_EQ(cam->ZoomSpeed, 0.f);
    std::string error;
    // Loading another scene destroys the level. A listener left behind would point at a dead
    // object the next time the event is sent.
    ASSERT_TRUE(SceneManager::LoadNow("SceneLevel1b", &error)) << error;
    Frames(2, kDt);
    const auto* chain = EventCenter::Chain(EventTypes::LevelRes);
    EXPECT_TRUE(!chain || chain->empty()) << "the destroyed level left its listener";
}

TEST_F(Level2dTest, TheMummyTurnsToFaceTheBoy) {
    Load();
    Transform& mummy = level->oldManMummy->transform();
    const float mx = mummy.position().x;
    for (float dx : {3.f, -3.f, 2.f}) {
        level->player->transform().SetPosition(Vector3{mx + dx, -6, 0});
        // Called directly, without a frame, so nothing else can move the boy between placing him
        // and the check. A negative x scale faces right; the third offset makes the mummy turn
        // back once more.
        level->Update();
        EXPECT_FLOAT_EQ(static_cast<const Vector3&>(mummy.localScale).x, dx > 0 ? -0.8f : 0.8f) << dx;
    }
}

TEST_F(Level2dTest, FourWavesThinTheBridgesDownToColumnFive) {
    Load();
    std::vector<float> bars;
    level->SensorStartBossTouched();
    size_t seen = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The bar is read in the same frame in which the wave's event is first seen, because
            // the next wave lowers it again.
            if (Events("boss_wave").size() > seen) {
                ++seen;
                bars.push_back(Bar()->value());
            }
            return seen == 4;
        },
        60));
    const std::vector<Json> waves = Events("boss_wave");
    // Indices of the bridges still standing after each wave: ten, then five, then two, then column
    // 5 alone.
    const std::vector<std::string> standing = {"0,1,3,4,5,7,9,10,12,13", "0,1,3,5,9", "3,5", "5"};
    const std::vector<int> fires = {11, 11, 6, 5}, bombs = {4, 5, 3, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(waves[k]["bridges"], standing[k]) << k;
        EXPECT_EQ(waves[k]["fires"], fires[k]) << k;
        EXPECT_EQ(waves[k]["bombs"], bombs[k]) << k;
        // Each wave takes a quarter, so the bar reads 0.75, 0.5, 0.25 and 0 after the four waves.
        EXPECT_FLOAT_EQ(bars[k], 0.75f - 0.25f * k) << k;
    }
    // every landing left its effect at the landing point and the projectile parked
    for (auto& p : level->firesPool) EXPECT_EQ(p->transform().position(), Level2d::kParked);

    // the end: snakes out, the left gate open, the right one never, the last bridge sinks 6
    const float y0 = level->_initialBridgePositionY;
    ASSERT_TRUE(RunUntil([&] { return level->gateLeft->GetBool("isOpen"); }, 3));
    EXPECT_FALSE(level->gateRight->GetBool("isOpen"));
    EXPECT_FALSE(level->virirovov->GetBool("isIn"));
    EXPECT_FALSE(level->ekanskuns->GetBool("isIn"));
    Frames(static_cast<int>(1.5 / kDt), kDt);
    EXPECT_NEAR(level->bridges[5]->transform().position().y, y0 - 6, 0.01f);
    EXPECT_FALSE(level->bridges[4]->activeSelf());
}

TEST_F(Level2dTest, AGoldfishRunOnlyLightensTheFires) {
    Load("goldfish");
    FightToTheEnd();
    const std::vector<Json> waves = Events("boss_wave");
    EXPECT_EQ(waves[0]["fires"], 8) << "columns 1, 4, 7, 10 and the four edge fires";
    EXPECT_EQ(waves[3]["bridges"], "5");
}

TEST_F(Level2dTest, ColumnsPastTheBridgesAreIgnoredWithALog) {
    Load();
    // Leaves columns 0 to 9, while the patterns still name higher ones. The first wave then throws
    // 11 - 2 = 9 fires, and the fight must still reach its fourth wave.
    level->bridges.resize(10);
    FightToTheEnd();
    EXPECT_TRUE(Logged("names column 10 of 10 bridges; ignored"));
    EXPECT_EQ(Events("boss_wave")[0]["fires"], 9) << "fires of columns 10 and 12 are not thrown";
}

TEST_F(Level2dTest, RespawnsReturnEveryHitAndTheShortIntroFollows) {
    Load();
    // hit effects that stay until something returns them
    const Template lingering = level->fireLaunchPrefab;
    level->fireHitPrefab = lingering;
    level->bombHitPrefab = lingering;
    int madeBefore = -1;
    for (int life = 0; life < 3; ++life) {
        level->SensorStartBossTouched();
        // die once the first volleys have landed, their hit effects still in the scene
        ASSERT_TRUE(RunUntil([&] { return !Events("boss_wave").empty(); }, 60));
        // Without this the next life would find the old boss_wave event and stop waiting before
        // anything had landed. It also limits the checks after the loop to the last respawn and
        // the short intro.
        traces.clear();
        EXPECT_GE(ObjectPool::CountSpawned(lingering), 15) << "11 fires and 4 bombs landed";
        Respawn(0);
        EXPECT_EQ(ObjectPool::CountSpawned(lingering), 0) << "life " << life << ": a hit stayed in the scene";
        EXPECT_EQ(ObjectPool::CountSpawned(level->snake1Prefab), 1) << "one fresh Virirovov";
        EXPECT_EQ(ObjectPool::CountSpawned(level->snake2Prefab), 1);
        // Parked and active copies together are all that the pool has made so far. The first life
        // sets the figure, and a later life that needed new copies would show that some were not
        // returned.
        const int made = ObjectPool::CountPooled(lingering) + ObjectPool::CountSpawned(lingering);
        if (madeBefore >= 0) {
            EXPECT_EQ(made, madeBefore) << "the pool does not grow from life to life";
        }
        madeBefore = made;
        EXPECT_FALSE(level->isStarted);
        EXPECT_TRUE(level->hits.empty());
        EXPECT_FALSE(level->gateLeft->gameObject()->activeSelf());
        EXPECT_FALSE(level->gateRight->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(static_cast<const Vector3&>(Bar()->transform().localPosition).y, HealthBarBoss::kHiddenY);
        for (auto& b : level->bridges) {
            EXPECT_TRUE(b->activeSelf());
            // A reset puts the bridges 6 below the floor height; the short intro must bring them
            // back up to it.
            EXPECT_FLOAT_EQ(b->transform().position().y, level->_initialBridgePositionY - 6);
        }
        for (auto& p : level->bombsPool) EXPECT_EQ(p->transform().position(), Level2d::kParked);
        EXPECT_FLOAT_EQ(level->camera->MaximumZoom, 5.4f);
    }
    // the intro after a death: no earthquake, no title card, the bridges at once
    level->SensorStartBossTouched();
    level->SensorStartBossTouched();
    EXPECT_EQ(level->RunningCoroutines("Boss_PreGame_EndCo"), 1u) << "a second touch starts nothing";
    EXPECT_EQ(level->RunningCoroutines("Boss_PreGameCo"), 0u);
    Frames(2, kDt);
    EXPECT_FLOAT_EQ(level->bridges[7]->transform().position().y, level->_initialBridgePositionY);
    bool titleShown = false;
    // The title is sampled on each frame up to the monologue, because a card that was shown and
    // hidden again would be missed by a single check at the end.
    ASSERT_TRUE(RunUntil([&] {
        titleShown = titleShown || level->bossTitle->activeSelf();
        return !Events("monologue").empty();
    }, 5));
    EXPECT_FALSE(titleShown);
    for (const std::string& s : SoundsPlayed()) EXPECT_NE(s, "sfx_earthquake");
}

}  // namespace
