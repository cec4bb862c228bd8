// The stage-3 boss level on its real scene: the progress bar, the resets by checkpoint and run,
// the reveal's title card once a scene load, the three attacks' schedules and stop routines, the
// projectiles' pool, the goldfish phase memory, a death's freeze and the speed run's ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gameplay/QAVSensor.hpp"
#include "platform/core/Template.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/Animator.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/Didodeza.hpp"
#include "stages/stage1-3/DidodezaJiteAttack.hpp"
#include "stages/stage1-3/DidodezaMinion.hpp"
#include "stages/stage1-3/Level3g.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

class Level3gTest : public Stage2LevelTest<Level3g> {
protected:
    void Load(const std::string& mode = "normal") { Play("SceneLevel3g", mode); }
    static HealthBarBoss* Bar() { return QAVGUIManager::Instance()->GUI->healthBar.get(); }
    static float Height(const DidodezaJiteAttack* s) { return s->jite->transform().localPosition.y; }
    bool Running(const char* routine) const { return level->RunningCoroutines(routine) > 0; }
    bool AnyPhaseRunning() const {
        for (const char* r : {"BossBattle1Co", "BossBattle2Co", "BossBattle3Co"})
            if (Running(r)) return true;
        return false;
    }
    // Frames until `done` holds, at most `seconds`; the seconds it took.
    template <class F>
    double Until(F done, double seconds) {
        for (int i = 0; i <= int(seconds / kDt); ++i) {
            if (done()) return i * kDt;
            Frames(1, kDt);
        }
        return -1;
    }
    // The seeds fall far from the boy, whom the phase's bounds hold under them.
    void SeedsAside() { level->containerProjectiles->localPosition = Vector3{200, 0, 0}; }
    void PutBoy(float x) {
        const Vector3 p = boy->transform().position();
        boy->transform().SetPosition(Vector3{x, p.y, p.z});
    }
};

TEST_F(Level3gTest, TheBarShowsHowFarTheBoyHasComeOnlyDuringTheBattle) {
    struct Case {
        float x, value;
    };
    for (const Case& c : {Case{0, 0}, {11.25f, 0}, {41.5f, 0.5f}, {71.75f, 1}, {80, 1}})
        EXPECT_FLOAT_EQ(Level3g::Progress(c.x), c.value) << c.x;

    Load();
    level->StartBossBattle();
    ASSERT_TRUE(level->isBossBattle);
    PutBoy(41.5f);
    Frames(1, kDt);
    EXPECT_NEAR(Bar()->value(), 0.5f, 0.01f);
    level->isBossBattle = false;
    PutBoy(20);
    Frames(2, kDt);
    EXPECT_NEAR(Bar()->value(), 0.5f, 0.01f) << "the bar no longer follows him";
}

TEST_F(Level3gTest, ResetPicksTheBattleOrTheApproachByCheckpointAndRun) {
    struct Case {
        const char* mode;
        int checkpoint;
        int bossCheckPointIndex;
        bool sensor, checkpointActive, battle, phase1;
    };
    const std::vector<Case> cases = {
        {"normal", 0, 0, true, false, false, false},
        {"normal", 1, 0, false, true, true, true},
        {"reality", 1, 0, true, false, false, false},  // a reality run always starts at the approach
        {"goldfish", 1, 2, false, true, true, false},  // the phase reached waits for its sensor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.checkpoint));
        Load(c.mode);
        level->bossCheckPointIndex = c.bossCheckPointIndex;
        manager->currentCheckPointIndex(c.checkpoint);
        level->Reset();
        EXPECT_EQ(level->sensorBoss->gameObject()->activeSelf(), c.sensor);
        EXPECT_EQ(level->checkPointBoss->gameObject()->activeSelf(), c.checkpointActive);
        EXPECT_EQ(level->isBossBattle, c.battle);
        EXPECT_EQ(Running("BossBattle1Co"), c.phase1);
        if (c.phase1) { EXPECT_EQ(manager->levelBounds.get(), level->levelBound2a.get()) << "at once"; }
        TearDown();
        SetUp();
    }
}

TEST_F(Level3gTest, ResetPutsThePuppetSpikesAndEveryProjectileBack) {
    Load();
    SeedsAside();
    level->StartBossBattle();
    level->SensorStartBossBattlePhase2Touched();
    Seconds(4.3);  // three volleys, the first ones landed and handed out again
    const Template seed = level->didodezaProjectilePrefab;
    std::set<GameObject*> distinct(level->allProjectiles.begin(), level->allProjectiles.end());
    ASSERT_EQ(level->allProjectiles.size(), 36u);
    ASSERT_LT(distinct.size(), 36u) << "a landed projectile went out again and is listed twice";
    EXPECT_EQ(level->didodeza->state(), Didodeza::State::Attacking);

    level->Reset();
    EXPECT_TRUE(level->allProjectiles.empty());
    EXPECT_EQ(ObjectPool::CountSpawned(seed), 0);
    // every instance is in the pool once: as many spawns as instances hand out distinct objects
    const int made = ObjectPool::CountPooled(seed);
    std::set<GameObject*> handed;
    for (int i = 0; i < made; ++i) handed.insert(ObjectPool::Spawn(seed, Vector3{0, 40, 0}));
    EXPECT_EQ(int(handed.size()), made);
    for (GameObject* g : handed) ObjectPool::Recycle(g);

    EXPECT_EQ(level->didodeza->state(), Didodeza::State::Idle);
    EXPECT_EQ(level->didodeza->talkState(), Didodeza::TalkState::Idle);
    for (auto& m : level->minions) EXPECT_TRUE(m->idle->activeSelf());
    for (auto& j : level->jites3) EXPECT_FALSE(j->gameObject()->activeSelf());
    EXPECT_FALSE(level->bossTitle->activeSelf());
}

TEST_F(Level3gTest, TheRevealShowsTheTitleOnceAScene) {
    Load();
    level->SensorStartDidodezaTouched();
    EXPECT_EQ(level->didodeza->state(), Didodeza::State::Revealing);
    EXPECT_FALSE(CanMove());
    // B only while the conversations last: in play it opens the journal
    SecondsWithB(15);
    Seconds(3);
    EXPECT_EQ(Music(), "music_s3g_boss_battle");
    EXPECT_TRUE(level->isBossBattle);
    EXPECT_TRUE(CanMove());
    EXPECT_FALSE(level->isBossFirstTime);
    EXPECT_TRUE(level->jiteSpawn->GetBool("spawn"));
    EXPECT_EQ(Count("boss", "state", "title"), 1);

    // back at the start: the reveal again, straight into the battle
    manager->currentCheckPointIndex(0);
    DieAndRespawn();
    EXPECT_FALSE(level->isBossBattle);
    EXPECT_TRUE(level->sensorBoss->gameObject()->activeSelf());
    EXPECT_FALSE(level->checkPointBoss->gameObject()->activeSelf());
    level->SensorStartDidodezaTouched();
    SecondsWithB(15);
    Seconds(2);
    EXPECT_TRUE(level->isBossBattle);
    EXPECT_EQ(Count("boss", "state", "title"), 1) << "no second title card";
}

TEST_F(Level3gTest, SpikeWavesRunBackwardForwardThenAlternateAndTheLastSpikeNeverRises) {
    Load();
    ASSERT_EQ(level->jites1.size(), 10u);
    level->StartBossBattle();
    std::vector<double> firstRise(10, -1), secondRise(10, -1);
    std::vector<bool> down(10, false);
    for (int f = 1; f <= int(6.2 / kDt); ++f) {
        Frames(1, kDt);
        for (int i = 0; i < 10; ++i) {
            const bool up = Height(level->jites1[i].get()) > 0;
            if (up && firstRise[i] < 0) firstRise[i] = f * kDt;
            if (!up && firstRise[i] > 0 && f * kDt > 4.9) down[i] = true;
            if (up && down[i] && secondRise[i] < 0) secondRise[i] = f * kDt;
        }
    }
    // the backward wave: spike 8 first, 0.07 s after the cycle starts at 0.5 s; spike 0 last
    EXPECT_NEAR(firstRise[8], 0.57, 0.03);
    EXPECT_NEAR(firstRise[0], 1.13, 0.03);
    for (int i = 0; i + 1 < 8; ++i) EXPECT_GT(firstRise[i], firstRise[i + 1]) << i;
    EXPECT_EQ(firstRise[9], -1) << "the last spike is shown, never raised";
    EXPECT_TRUE(level->jites1[9]->gameObject()->activeSelf());
    EXPECT_NEAR(secondRise[8] - firstRise[8], 4.9, 0.03) << "one cycle";

    // the next sensor: one frame later every spike, the last included, sinks; 0.5 s on all are off
    level->SensorStartBossBattlePhase2Touched();
    EXPECT_FALSE(Running("BossBattle1Co"));
    Frames(2, kDt);
    Seconds(0.47);
    for (auto& j : level->jites1) {
        EXPECT_FLOAT_EQ(Height(j.get()), 0);
        EXPECT_TRUE(j->gameObject()->activeSelf());
    }
    Seconds(0.1);
    for (auto& j : level->jites1) EXPECT_FALSE(j->gameObject()->activeSelf());
}

TEST_F(Level3gTest, SeedsFallByTheTableEveryTwoSecondsAndGoBackToThePool) {
    Load();
    SeedsAside();
    level->StartBossBattle();
    level->SensorStartBossBattlePhase2Touched();
    ASSERT_EQ(level->allProjectiles.size(), 12u);
    std::vector<GameObject*> row0(level->allProjectiles.begin(), level->allProjectiles.end());
    for (int k = 0; k < 12; ++k) {
        const Vector3 p = row0[k]->transform().localPosition;
        EXPECT_FLOAT_EQ(p.x, Level3g::ProjectileX(k)) << k;
        EXPECT_FLOAT_EQ(p.y, 15) << k;
    }
    EXPECT_FLOAT_EQ(Level3g::ProjectileX(0), -13.2f);
    EXPECT_FLOAT_EQ(Level3g::ProjectileX(11), 13.2f);
    auto started = [&](int k) { return row0[k]->transform().localPosition.y < 15; };
    const double k11 = Until([&] { return started(11); }, 3);
    const double k0 = Until([&] { return started(0); }, 3) + k11;
    EXPECT_LT(k11, 0.04) << "k = 11 falls at once";
    EXPECT_NEAR(k0, 1.65, 0.04);
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(row0[k]->transform().localPosition.y, 15) << "k = " << k << " stays";
    // k = 11 has landed at 1.5 s: back in the pool
    EXPECT_FALSE(ObjectPool::IsSpawned(row0[11]));

    // twelve every two seconds, the table from row 0 again after row 6
    Seconds(14 - k0);
    std::vector<int> rows;
    for (auto& line : traces) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.value("event", "") == "projectiles" && j.value("state", "") == "volley") rows.push_back(j["row"]);
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0}));

    EXPECT_EQ(level->allProjectiles.size(), 96u);
}

TEST_F(Level3gTest, SpikePatternsRaiseTheTableRowsAndNoMoreThanItsColumns) {
    struct Case {
        int spikes;
        std::set<int> row5;  // the spikes that rise in row 5
    };
    for (const Case& c : {Case{13, {0, 9, 10, 11}}, Case{15, {0, 9, 10, 11}}}) {
        SCOPED_TRACE(c.spikes);
        Load();
        // more spikes than the scene has, as a scene might
        std::string error;
        const Template tall = Template::Load("templates/Level3g/JiteSpikeTall.json", &error);
        ASSERT_TRUE(error.empty()) << error;
        while (int(level->jites3.size()) < c.spikes) {
            GameObject* go = Instantiate(tall, Vector3{90.f + level->jites3.size(), 0, 0});
            level->jites3.push_back(go->GetComponent<DidodezaJiteAttack>());
        }
        level->StartBossBattle();
        level->SensorStartBossBattlePhase3Touched();
        EXPECT_EQ(level->didodeza->talkState(), Didodeza::TalkState::Talking);
        std::vector<bool> everUp(c.spikes, false);
        std::set<int> row5;
        // rows start at 0.5 + 1.4 n; row 5 at 7.5 s, its spikes well up 0.3 s later
        for (int f = 1; f <= int(14.6 / kDt); ++f) {
            Frames(1, kDt);
            for (int j = 0; j < c.spikes; ++j) {
                if (Height(level->jites3[j].get()) > 0) everUp[j] = true;
                if (std::fabs(f * kDt - 7.8) < kDt / 2 && Height(level->jites3[j].get()) > 1) row5.insert(j);
            }
        }
        EXPECT_EQ(row5, c.row5);
        for (int j = 12; j < c.spikes; ++j) EXPECT_FALSE(everUp[j]) << "spike " << j << " has no column";
        EXPECT_TRUE(everUp[0]);
        TearDown();
        SetUp();
    }
}

TEST_F(Level3gTest, TheEndStopsTheBarAtOnceAndHidesItAPhysicsStepLater) {
    Load("speedrun");
    level->StartBossBattle();
    level->SensorStartBossBattlePhase3Touched();
    Seconds(1);
    level->SensorEndDidodezaTouched();
    EXPECT_FALSE(level->isBossBattle);
    EXPECT_FALSE(Running("BossBattle3Co"));
    for (auto& m : level->minions) EXPECT_TRUE(m->idle->activeSelf());
    Seconds(0.6);
    for (auto& j : level->jites3) EXPECT_FALSE(j->gameObject()->activeSelf());
    // the speed run's ending: no closing conversation, the wide bounds after the celebration
    Seconds(8);
    EXPECT_EQ(Count("cutscene", "id", "level3g_didodezaend"), 0);
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound4.get());
    EXPECT_TRUE(CanMove());
    EXPECT_EQ(Music(), "music_s3_jungle");
}

TEST_F(Level3gTest, GoldfishKeepsThePhaseReachedUntilItsSensorIsTouchedAgain) {
    Load("goldfish");
    level->StartBossBattle();
    level->SensorStartBossBattlePhase2Touched();
    EXPECT_EQ(level->bossCheckPointIndex, 1);
    level->SensorStartBossBattlePhase3Touched();
    EXPECT_EQ(level->bossCheckPointIndex, 2);
    Seconds(1);
    ReachCheckpoint(3);
    DieAndRespawn();
    EXPECT_TRUE(level->isBossBattle);
    EXPECT_FALSE(AnyPhaseRunning()) << "no phase until a sensor";
    level->SensorStartBossBattlePhase2Touched();
    EXPECT_EQ(level->bossCheckPointIndex, 1);
    EXPECT_TRUE(Running("BossBattle2Co"));
    EXPECT_FALSE(Running("BossBattle1Co"));
}

TEST_F(Level3gTest, ADeathStopsTheAttackUntilTheRespawn) {
    Load();
    level->StartBossBattle();
    Seconds(0.65);  // the backward wave is rising, its sinking not yet ordered
    std::vector<bool> rising;
    for (auto& j : level->jites1) rising.push_back(Height(j.get()) > 0);
    ASSERT_GT(std::count(rising.begin(), rising.end(), true), 0);
    manager->KillPlayer(nullptr);
    EXPECT_FALSE(AnyPhaseRunning());
    Seconds(1.9);  // in the slow motion after a death, just before the respawn
    for (size_t i = 0; i < rising.size(); ++i)
        if (rising[i]) {
            EXPECT_FLOAT_EQ(Height(level->jites1[i].get()), DidodezaJiteAttack::MAX_HEIGHT)
                << i << ": up, and nothing orders it down";
        }
    // the respawn puts them down and starts the waves again
    Seconds(0.5);
    EXPECT_TRUE(Running("BossBattle1Co"));
    for (auto& j : level->jites1) EXPECT_FLOAT_EQ(Height(j.get()), 0);
}

}  // namespace
