#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Time.hpp"
#include "platform/steam/SteamUserStats.hpp"
#include "state/AchievementManager.hpp"
#include "state/QAVDataManager.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Six stages of two levels (three in the second), each level with one obstacle and one
// memento, and a record for every id the rules can produce.
class AchievementTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Data");
        go->SetActive(false);  // keep the manager's own start (records, save file) out of these tests
        data = go->AddComponent<QAVDataManager>();
        data->isLoadData = false;
        for (int s = 0; s < 6; ++s) {
            auto stage = std::make_shared<StageData>();
            stage->id = "stage" + std::to_string(s + 1);
            // Seconds for the first, second and third speed-run tier, from slowest to fastest; a
            // lower time reaches more tiers.
            stage->speedRunThresholds = {300, 200, 100};
            for (int l = 0; l < (s == 1 ? 3 : 2); ++l) {
                auto level = std::make_shared<LevelData>();
                level->id = stage->id + "_" + std::to_string(l);
                auto o = std::make_shared<ObstacleData>();
                o->id = level->id + "_obstacle";
                auto m = std::make_shared<MementoData>();
                m->id = level->id + "_memento";
                level->obstacles.push_back(o);
                level->mementos.push_back(m);
                stage->levels.push_back(level);
            }
            data->stages.push_back(stage);
        }
        std::vector<std::string> ids = {"qavvoviv", "qavvovivnogoldfish", "deathcheater", "speedrun",
                                        "allobstacles", "allmementos", "realityrun"};
        // Ids count stages from 1 while the list and the helpers below count from 0, so stages[2]
        // belongs to the ids ending in 3.
        for (int n = 1; n <= 6; ++n) {
            std::string s = std::to_string(n);
            ids.push_back("beatstage" + s);
            // The sixth stage gets only its beatstage record; the death, speed-run, obstacle and
            // memento rules cover stages 1 to 5.
            if (n == 6) break;
            // The stage number goes after the prefix, so "speedrun2" and "3" make speedrun23: the
            // second tier of stage 3.
            for (const char* p : {"under9deaths", "under3deaths", "under1deaths", "speedrun1", "speedrun2",
                                  "speedrun3", "allobstacles", "allmementos"})
                ids.push_back(p + s);
        }
        for (auto& id : ids) {
            auto a = std::make_shared<AchievementData>();
            a->id = id;
            data->achievements.push_back(a);
        }
        manager = go->AddComponent<AchievementManager>();
        // Wired by hand, as the inactive object does not run its own start.
        manager->dataManager = data;
    }
    void TearDown() override {
        // The injected Steam object is global, so it is taken out here to keep it from reaching
        // the next test.
        SteamUserStats::Inject(nullptr);
        EngineTest::TearDown();
    }

    LevelData& Level(int stage, int level) { return *data->stages[stage]->levels[level]; }
    // Takes the index counted from 0. The defaults give the best result, no deaths and no
    // goldfish, so a test only has to spoil the one field it is about.
    void BeatStage(int stage, uint32_t deaths = 0, bool withoutGoldfish = true) {
        for (auto& l : data->stages[stage]->levels) {
            l->isBeaten = true;
            l->isBeatenWithoutGoldfish = withoutGoldfish;
            l->bestDeaths = deaths;
        }
    }
    void BeatAll() {
        for (int s = 0; s < 6; ++s) BeatStage(s);
    }
    // Deletes the record itself, which is not the same as leaving it locked: the general rules
    // skip an id without a record but wait for a locked one.
    void Remove(const std::string& id) {
        auto& a = data->achievements;
        a.erase(std::remove_if(a.begin(), a.end(), [&](auto& r) { return r->id == id; }), a.end());
    }
    // A sorted set, so comparisons do not depend on the order of the records.
    std::set<std::string> Unlocked() const {
        std::set<std::string> out;
        for (auto& a : data->achievements)
            if (a->isUnlocked) out.insert(a->id);
        return out;
    }
    // Writes the flags directly, past the manager and its rules. An id without a record is
    // silently ignored.
    void SetUnlocked(std::initializer_list<const char*> ids) {
        for (auto& a : data->achievements)
            for (const char* id : ids)
                if (a->id == id) a->isUnlocked = true;
    }

    QAVDataManager* data = nullptr;
    AchievementManager* manager = nullptr;
};

using Ids = std::set<std::string>;

TEST_F(AchievementTest, BeatingStagesAndTheGame) {
    BeatAll();
    Level(0, 1).isBeatenWithNarrative = true;  // stage 1 beaten once only in a narrative run
    manager->CheckBeatTheGame();
    manager->CheckDeathAllStages();
    // The narrative flag on one level of stage 1 holds back that stage's beat and death ids, and
    // with them the whole-game one, while the untouched stages still qualify.
    Ids got = Unlocked();
    EXPECT_FALSE(got.count("beatstage1"));
    EXPECT_FALSE(got.count("qavvoviv"));
    EXPECT_FALSE(got.count("under9deaths1"));
    EXPECT_TRUE(got.count("beatstage2"));
    EXPECT_TRUE(got.count("beatstage6"));
    EXPECT_TRUE(got.count("under1deaths2"));

    Level(0, 1).isBeatenWithNarrative = false;
    Level(5, 0).isBeatenWithoutGoldfish = false;  // the last stage counts for the game
    manager->CheckBeatTheGame();
    got = Unlocked();
    EXPECT_TRUE(got.count("beatstage1"));
    EXPECT_TRUE(got.count("qavvoviv"));
    EXPECT_FALSE(got.count("qavvovivnogoldfish"));
    // qavvoviv was unlocked by the check before, so this last repair can add only the goldfish
    // variant.
    Level(5, 0).isBeatenWithoutGoldfish = true;
    manager->CheckBeatTheGame();
    EXPECT_TRUE(Unlocked().count("qavvovivnogoldfish"));
}

TEST_F(AchievementTest, DeathThresholds) {
    BeatStage(1);
    // One level has 2 deaths and the other two have none: below 9 and 3 but not below 1, so two of
    // the three ids are earned.
    Level(1, 1).bestDeaths = 2;
    manager->CheckDeathAtStage(1);
    EXPECT_EQ(Unlocked(), (Ids{"under9deaths2", "under3deaths2"}));

    // stage 6 never takes part; a stage index past the list is skipped
    BeatStage(5);
    manager->CheckDeathAllStages();
    manager->CheckDeathAtStage(9);
    EXPECT_FALSE(Unlocked().count("under9deaths6"));

    // Set by hand, stage 2 among them although its 2 deaths did not earn it: the general rule
    // looks at the unlocked records, not at the deaths.
    SetUnlocked({"under1deaths1", "under1deaths2", "under1deaths3", "under1deaths4"});
    manager->CheckDeathAllStages();
    EXPECT_FALSE(Unlocked().count("deathcheater"));  // under1deaths5 has a record and is locked
    // With the fifth record gone, nothing the general rule waits for is still locked.
    Remove("under1deaths5");
    manager->CheckDeathAllStages();
    EXPECT_TRUE(Unlocked().count("deathcheater"));
}

TEST_F(AchievementTest, SpeedRunThresholds) {
    struct Row {
        float time;
        bool beaten;
        Ids ids;
    };
    // Stage index 2 gives the final 3 in each id. A time of 0 means no run was recorded and earns
    // nothing. A time equal to a threshold reaches it, as 300 and 200 show, and 99.5 reaches the
    // three tiers only if the stage's levels are beaten.
    const Row rows[] = {
        {0, true, {}},
        {350, true, {}},
        {300, true, {"speedrun13"}},
        {200, true, {"speedrun13", "speedrun23"}},
        {99.5f, true, {"speedrun13", "speedrun23", "speedrun33"}},
        {99.5f, false, {}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.time);
        // Unlocks are not taken back by a later check, so without this a row would still hold the
        // ids of the row before.
        for (auto& a : data->achievements) a->isUnlocked = false;
        for (auto& l : data->stages[2]->levels) l->isBeaten = r.beaten;
        data->stages[2]->speedRunTime = r.time;
        manager->CheckSpeedrunTimeAtStage(2);
        EXPECT_EQ(Unlocked(), r.ids);
    }
    // the general one needs the third threshold of stages 1 to 5
    for (auto& a : data->achievements) a->isUnlocked = false;
    for (int s = 0; s < 5; ++s) {
        BeatStage(s);
        data->stages[s]->speedRunTime = 50;
    }
    // 150 passes 300 and 200 but not 100, so stage 5 earns speedrun15 and speedrun25 while
    // speedrun35 stays locked and holds back the general id.
    data->stages[4]->speedRunTime = 150;
    manager->CheckSpeedrunTimeAllStages();
    EXPECT_FALSE(Unlocked().count("speedrun"));
    EXPECT_TRUE(Unlocked().count("speedrun25"));
    Remove("speedrun35");
    manager->CheckSpeedrunTimeAllStages();
    EXPECT_TRUE(Unlocked().count("speedrun"));
}

TEST_F(AchievementTest, ObstaclesAndMementos) {
    for (auto& l : data->stages[0]->levels) {
        l->obstacles[0]->isUnlocked = true;
        l->mementos[0]->isUnlocked = true;
    }
    // Both levels now point to the same obstacle record, so the two unlocks below complete the
    // three levels. The stage's mementos stay locked, which is why allmementos2 is missing from
    // the expected set.
    data->stages[1]->levels[2]->obstacles = data->stages[1]->levels[0]->obstacles;  // one entry in two levels
    data->stages[1]->levels[0]->obstacles[0]->isUnlocked = true;
    data->stages[1]->levels[1]->obstacles[0]->isUnlocked = true;
    data->stages[2]->levels.clear();  // no entries at all: qualifies
    manager->CheckUnlockObstaclesAllStages();
    manager->CheckUnlockMementosAllStages();
    EXPECT_EQ(Unlocked(), (Ids{"allobstacles1", "allobstacles2", "allobstacles3", "allmementos1", "allmementos3"}));
}

TEST_F(AchievementTest, FewerStagesThanTheRulesCover) {
    // Stage indices from 2 up no longer exist, yet the checks below still go through the rules for
    // five stages and must not read past the list.
    data->stages.resize(2);
    for (auto& a : data->achievements) a->isUnlocked = false;
    manager->CheckUnlockObstaclesAllStages();
    manager->CheckUnlockMementosAllStages();
    manager->CheckDeathAllStages();
    manager->CheckSpeedrunTimeAllStages();
    Ids got = Unlocked();
    EXPECT_FALSE(got.count("allobstacles3"));  // a missing stage never qualifies
    EXPECT_FALSE(got.count("allobstacles"));
}

TEST_F(AchievementTest, IdsWithoutRecordsAndTheTrace) {
    Remove("realityrun");
    // Without a record there is nowhere to keep the unlock, so the call must leave the other
    // records alone.
    manager->UnlockRealityRun();
    EXPECT_TRUE(Unlocked().empty());
    BeatStage(3);
    manager->CheckBeatTheGame();
    manager->CheckBeatTheGame();  // again: harmless, traced once
    int traced = 0;
    // Matches both the event and the id within one trace line, so traces of other achievements are
    // not counted.
    for (auto& t : traces)
        if (t.find("\"event\":\"achievement\"") != std::string::npos && t.find("beatstage4") != std::string::npos)
            ++traced;
    EXPECT_EQ(traced, 1);
}

TEST_F(AchievementTest, SteamAbsentStoresNothing) {
    data->gameObject()->SetActive(true);
    manager->CheckSteamAchievements();
    manager->UnlockSteamAchievement("beatstage1");
    EXPECT_FALSE(manager->m_bStoreStats);
    EXPECT_FALSE(Logged("UnlockAchievement", LogLevel::Info));
}

TEST_F(AchievementTest, SteamStoreIsRetriedEachGameSecond) {
    auto steam = std::make_shared<RecordingSteamUserStats>();
    // Makes the first store fail and later ones succeed.
    steam->failStores = 1;
    // Has to come before the object is enabled, so that the storing routine finds this Steam
    // object from its start.
    SteamUserStats::Inject(steam);
    data->gameObject()->SetActive(true);  // enabling starts the storing routine
    Frames(1);
    SetUnlocked({"beatstage1", "qavvoviv"});  // after the manager's start, which resets the records
    manager->CheckSteamAchievements();
    // in list order
    EXPECT_EQ(steam->calls, (std::vector<std::string>{"SetAchievement qavvoviv", "SetAchievement beatstage1"}));
    EXPECT_TRUE(Logged("UnlockAchievement qavvoviv", LogLevel::Info));
    Frames(61);  // one second: the first store fails
    EXPECT_EQ(steam->calls.back(), "StoreStats failed");
    // The flag marks a store still to be made; a failed one leaves it set, and that is what brings
    // the retry.
    EXPECT_TRUE(manager->m_bStoreStats);
    // The routine waits in game time, so three seconds' worth of frames at scale 0 bring it no
    // nearer to the next store.
    Time::SetTimeScale(0);
    Frames(180);
    EXPECT_EQ(steam->calls.size(), 3u);  // no retry while the game stands still
    Time::SetTimeScale(1);
    Frames(61);
    EXPECT_EQ(steam->calls.back(), "StoreStats ok");
    EXPECT_FALSE(manager->m_bStoreStats);
    // Two more seconds with the flag down add nothing: the four calls are two achievements set,
    // one failed store and one that worked.
    Frames(120);
    EXPECT_EQ(steam->calls.size(), 4u);
}

}  // namespace
