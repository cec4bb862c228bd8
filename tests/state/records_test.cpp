/*
 * Checks how records keep, share and restore their saved state, and how their names are looked up.
 * Most tests build records directly and pass datums between them with GetSaveDatum and
 * SetSaveDatum, which takes a datum for an item, level or stage only when the ids match. Others
 * feed a row of results into one record and check which best values survive, so the order of the
 * steps matters. The last fixture runs with the engine and localization, because translated names
 * depend on the current language.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/i18n/Localization.hpp"
#include "platform/store/Files.hpp"
#include "state/AchievementData.hpp"
#include "state/DeathNoteData.hpp"
#include "state/LevelData.hpp"
#include "state/ObstacleData.hpp"
#include "state/PlayerData.hpp"
#include "state/StageData.hpp"
#include "tests/support/EngineFixture.hpp"

TEST(ItemRecords, SetSaveDatumCopiesOnlyAnExactlyEqualId) {
    ObstacleData o;
    o.id = "spikes1";
    ObstacleSaveDatum d;
    d.isUnlocked = true;
    d.isRead = true;
    // Other case, a missing last character and a trailing space all count as a different id. The
    // datum has both flags set, so a wrong match would show in isUnlocked.
    for (const char* other : {"Spikes1", "spikes", "spikes1 ", ""}) {
        d.id = other;
        o.SetSaveDatum(d);
        EXPECT_FALSE(o.isUnlocked) << other;
    }
    d.id = "spikes1";
    o.SetSaveDatum(d);
    EXPECT_TRUE(o.isUnlocked && o.isRead);
    ObstacleSaveDatum back = o.GetSaveDatum();
    EXPECT_EQ(back.id, "spikes1");
    EXPECT_TRUE(back.isUnlocked && back.isRead);

    AchievementData a;
    a.id = "qavvoviv";
    a.SetSaveDatum({"qavvoviv", true, true, true});
    EXPECT_TRUE(a.isClaimed);
    // A datum for another id is ignored. If it were taken, its false values would wipe the flags
    // set just above.
    a.SetSaveDatum({"beatstage1", false, false, false});
    EXPECT_TRUE(a.isUnlocked && a.isClaimed);
    a.ResetSaveData();
    EXPECT_FALSE(a.isUnlocked || a.isRead || a.isClaimed);
}

TEST(PlayerRecord, DatumSharesRealityRunAndListsWithTheRecord) {
    PlayerData p;
    p.timePlayed = 12.5f;
    p.numTotalDeaths = 4;
    // The datum is taken before the changes below. It sees them anyway, because the cut scene list
    // and the reality run are shared objects and not copies.
    PlayerSaveDatum d = p.GetSaveDatum();
    p.DoneCutScene("grim1");
    // Marking the same scene twice leaves one entry in the list.
    p.DoneCutScene("grim1");
    p.realityRun->lastLevel = "level2a";
    EXPECT_EQ(*d.doneCutScenes, StringList{"grim1"});
    EXPECT_EQ(d.realityRun->lastLevel, "level2a");
    EXPECT_EQ(d.timePlayed, 12.5f);
    EXPECT_TRUE(p.HasDoneCutScene("grim1"));
    EXPECT_FALSE(p.HasDoneCutScene("grim2"));

    // A reset gives the record new objects and leaves the datum's alone.
    p.ResetSaveData();
    EXPECT_EQ(d.doneCutScenes->size(), 1u);
    EXPECT_TRUE(p.doneCutScenes->empty());
    EXPECT_NE(p.realityRun, d.realityRun);

    // Taking a datum shares its objects again.
    p.SetSaveDatum(d);
    EXPECT_EQ(p.doneCutScenes, d.doneCutScenes);
    // Written through the record and seen in the datum: "grim1" from before the reset plus "grim2"
    // makes two.
    p.DoneCutScene("grim2");
    EXPECT_EQ(d.doneCutScenes->size(), 2u);
    EXPECT_EQ(p.numTotalDeaths, 4);
}

TEST(PlayerRecord, RealityRunKeepsTheShortestCompletedRun) {
    PlayerData p;
    struct Step {
        float playTime;
        float expected;
    } steps[] = {{300, 300}, {400, 300}, {250, 250}, {std::nanf(""), 250}, {-5, 250}};
    // All steps go to one record. 300 is taken as the first time, 400 is longer and ignored, 250
    // replaces it. NaN and -5 must leave 250 alone, although -5 would win a bare less-than test.
    for (auto& s : steps) {
        p.CompareAndSetRealityRunTime(s.playTime);
        EXPECT_EQ(p.realityRun->duration, s.expected) << s.playTime;
    }
}

TEST(LevelRecord, BeatTheLevelSequences) {
    // The first four values are the arguments of BeatTheLevel, the other five the state of the
    // record after that call.
    struct Call {
        float time;
        uint32_t deaths;
        bool goldfish, narrative;
        // expected afterwards
        float best;
        uint32_t bestDeaths;
        bool beaten, withoutGoldfish, onlyNarrative;
    };
    // Each sequence starts with a new level, and its calls build on each other. Best time and best
    // deaths are kept apart: 42.5 s with 3 deaths, then 50 s with 1, leaves 42.5 and 1. A
    // narrative run marks the level beaten but sets no time, so the 0 it leaves gives way to 60 in
    // the counted run after it. In the last sequence the 0 comes from a counted run and stays when
    // 33 follows.
    std::vector<std::vector<Call>> sequences = {
        {{42.5f, 3, false, false, 42.5f, 3, true, true, false}, {50, 1, true, false, 42.5f, 1, true, true, false}},
        {{30, 0, false, true, 0, 0, true, true, true}, {60, 5, false, false, 60, 5, true, true, false}},
        // beaten in a counted run, then in a narrative run: all kept
        {{40, 2, false, false, 40, 2, true, true, false}, {10, 0, false, true, 40, 2, true, true, false}},
        {{20, 0, false, false, 20, 0, true, true, false}, {15, 4, false, false, 15, 0, true, true, false}},
        // goldfish only: never without goldfish
        {{25, 1, true, false, 25, 1, true, false, false}},
        // a broken clock records the completion but no best time
        {{std::nanf(""), 2, false, false, 0, 2, true, true, false}, {33, 3, false, false, 0, 2, true, true, false}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        LevelData l;
        for (size_t i = 0; i < sequences[s].size(); ++i) {
            const Call& c = sequences[s][i];
            l.BeatTheLevel(c.time, c.deaths, c.goldfish, c.narrative);
            // Names the sequence and call in a failure, since the compared values alone do not
            // tell which row they came from.
            SCOPED_TRACE("sequence " + std::to_string(s) + " call " + std::to_string(i));
            EXPECT_EQ(l.bestPlayTime, c.best);
            EXPECT_EQ(l.bestDeaths, c.bestDeaths);
            EXPECT_EQ(l.isBeaten, c.beaten);
            EXPECT_EQ(l.isBeatenWithoutGoldfish, c.withoutGoldfish);
            EXPECT_EQ(l.isBeatenWithNarrative, c.onlyNarrative);
            // BeatTheLevel leaves the totals alone; they are separate fields that the next test
            // sets by hand.
            EXPECT_EQ(l.totalPlayTime, 0.0f);
            EXPECT_EQ(l.totalDeaths, 0u);
        }
    }
}

TEST(LevelRecord, DatumRoundTripNeedsTheSameId) {
    LevelData a;
    a.id = "level2b";
    a.BeatTheLevel(70, 2, false, false);
    a.totalPlayTime = 90;
    a.totalDeaths = 5;
    LevelData b;
    b.id = "level2c";
    // The ids differ, so nothing is copied. The same call succeeds below once b has the id of a.
    b.SetSaveDatum(a.GetSaveDatum());
    EXPECT_FALSE(b.isBeaten);
    b.id = "level2b";
    b.SetSaveDatum(a.GetSaveDatum());
    EXPECT_TRUE(b.isBeaten && b.isBeatenWithoutGoldfish);
    EXPECT_EQ(b.bestPlayTime, 70);
    EXPECT_EQ(b.totalPlayTime, 90);
    EXPECT_EQ(b.totalDeaths, 5u);
    b.ResetSaveData();
    EXPECT_FALSE(b.isBeaten);
    EXPECT_EQ(b.totalDeaths, 0u);
}

TEST(StageRecord, BestSpeedRunBeatenAndTotals) {
    StageData s;
    EXPECT_TRUE(s.isBeaten());  // no levels
    struct Step {
        float time;
        uint32_t deaths;
        float expectTime;
        uint32_t expectDeaths;
    } steps[] = {{600, 2, 600, 2}, {650, 0, 600, 2}, {590, 7, 590, 7}, {std::nanf(""), 1, 590, 7}};
    // Unlike the bests of a level, the deaths of a speed run belong to its time. 650 with 0 deaths
    // changes nothing, while 590 with 7 replaces 600 with 2 although it has more deaths. NaN
    // leaves both values.
    for (auto& st : steps) {
        s.CompareAndSetBestSpeedrunTime(st.time, st.deaths);
        EXPECT_EQ(s.speedRunTime, st.expectTime);
        EXPECT_EQ(s.speedRunDeaths, st.expectDeaths);
    }
    auto a = std::make_shared<LevelData>(), b = std::make_shared<LevelData>();
    a->totalPlayTime = 10.5f;
    a->totalDeaths = 3;
    b->totalPlayTime = 4;
    b->totalDeaths = 1;
    s.levels = {a, b};
    // The stage adds up its levels at the call: 10.5 + 4 = 14.5, which a float holds exactly, so
    // comparing with EXPECT_EQ works.
    EXPECT_EQ(s.GetTotalPlayTime(), 14.5f);
    EXPECT_EQ(s.GetTotalDeaths(), 4u);
    a->isBeaten = true;
    // One beaten level of two is not enough; the stage needs both.
    EXPECT_FALSE(s.isBeaten());
    b->isBeaten = true;
    EXPECT_TRUE(s.isBeaten());

    s.id = "stage1";
    s.isUnlocked = true;
    StageData t;
    t.id = "stage1";
    t.SetSaveDatum(s.GetSaveDatum());
    EXPECT_TRUE(t.isUnlocked);
    EXPECT_EQ(t.speedRunTime, 590);
    EXPECT_EQ(t.speedRunDeaths, 7u);
    t.ResetSaveData();
    EXPECT_FALSE(t.isUnlocked);
    EXPECT_EQ(t.speedRunTime, 0);
}

// Gives localization a persistent data folder of its own. Reload follows the change of folder in
// SetUp and comes before the folder is removed in TearDown, and the engine fixture wraps both: set
// up first, torn down last.
class RecordTerms : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("voviv-terms-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Folders::SetPersistentData(dir.string());
        Localization::Reload();
    }
    void TearDown() override {
        Localization::Reload();
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(RecordTerms, NamesAreTranslatedAtEveryRead) {
    ObstacleData o;
    o.id = "spikes1";
    EXPECT_EQ(o.TermKey("_title"), "Obstacles/spikes1_title");
    EXPECT_EQ(o.TermKey("_desc"), "Obstacles/spikes1_desc");
    // Level and death note have the same id but read different terms: one under StageLevels/, the
    // other under DeathNotes/.
    LevelData l;
    l.id = "level1a";
    DeathNoteData n;
    n.id = "level1a";

    ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
    std::string en = o.name();
    EXPECT_EQ(en, Localization::Translate("Obstacles/spikes1_title"));
    // A lookup that fell back to the bare key would pass the comparison above if Translate did the
    // same, so the text must also differ from the key.
    EXPECT_NE(en, "Obstacles/spikes1_title");
    EXPECT_EQ(o.description(), Localization::Translate("Obstacles/spikes1_desc"));
    EXPECT_EQ(l.name(), Localization::Translate("StageLevels/level1a_name"));
    EXPECT_EQ(l.location(), Localization::Translate("StageLevels/level1a_location"));
    EXPECT_EQ(n.note(), Localization::Translate("DeathNotes/level1a_note"));

    ASSERT_TRUE(Localization::SetCurrentLanguage("Chinese (Simplified)"));
    // The record was not touched since the English read. Only the language changed, so name() has
    // to look the term up at each call.
    EXPECT_NE(o.name(), en);
    EXPECT_EQ(o.name(), Localization::Translate("Obstacles/spikes1_title", "Chinese (Simplified)"));
}
