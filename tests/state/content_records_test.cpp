/*
 * Checks the authored content against itself and against the ids, scenes and texts the game asks
 * for by name. Each test starts with an emptied record library and loads the default game records,
 * then walks their stages, levels and lists without changing them. A slip in the content, such as
 * a reference that does not resolve, a repeated id, a missing translation or a scene list that
 * differs from the defaults, thus shows up here, mostly with the id concerned in the message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "platform/i18n/Localization.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/Json.hpp"
#include "state/ContentRecord.hpp"
#include "state/GameRecords.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"

namespace fs = std::filesystem;

class ContentRecords : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The library is shared between tests, so it is emptied to make this one load its records
        // anew.
        RecordLibrary::Clear();
        std::string error;
        game = RecordLibrary::Get<GameRecords>(GameRecords::kDefaultKey, &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use game
        // without checking it.
        ASSERT_TRUE(game) << error;
    }
    void TearDown() override {
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    // Flattens the stages in playing order. The pointers are shared with the stages, and a level
    // listed twice comes out twice.
    std::vector<std::shared_ptr<LevelData>> Levels() const {
        std::vector<std::shared_ptr<LevelData>> out;
        for (auto& s : game->stages)
            for (auto& l : s->levels) out.push_back(l);
        return out;
    }
    std::shared_ptr<GameRecords> game;
};

TEST_F(ContentRecords, EveryRecordFileLoads) {
    int files = 0;
    for (auto& e : fs::directory_iterator(fs::path(VOVIV_SOURCE_CONTENT) / "records")) {
        if (e.path().extension() != ".json") continue;
        std::string error;
        // The library takes the file's name without folder or extension.
        auto records = RecordLibrary::LoadFile(e.path().stem().string(), &error);
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_FALSE(records.empty()) << e.path();
        ++files;
    }
    // A lower bound, because the loop would pass without checking anything if the folder held no
    // record files. It still allows files to be added.
    EXPECT_GE(files, 9);
}

TEST_F(ContentRecords, StagesHoldTheLevelScenesInOrder) {
    // Stops the test here if the count is wrong, since fixed indices up to 5 are used below.
    ASSERT_EQ(game->stages.size(), 6u);
    std::vector<std::string> first;
    for (auto& l : game->stages[0]->levels) first.push_back(l->sceneName);
    EXPECT_EQ(first, (std::vector<std::string>{"SceneLevel1a", "SceneLevel1b", "SceneLevel1c", "SceneLevel1d"}));
    // stage 3, the jungle: its nine levels in playing order, the afternoon running on
    std::vector<std::string> third;
    // Starts below zero so that a first level at 0:00, minute 0, still passes.
    int lastMinute = -1;
    for (auto& l : game->stages[2]->levels) {
        third.push_back(l->sceneName);
        const int minute = l->timeHours * 60 + l->timeMinutes;
        // Strictly later, so two levels at the same minute fail: 15:30 is minute 930 and the next
        // level needs at least 931.
        EXPECT_GT(minute, lastMinute) << l->id;
        lastMinute = minute;
    }
    EXPECT_EQ(third, (std::vector<std::string>{"SceneLevel3a", "SceneLevel3b", "SceneLevel3c", "SceneLevel3d",
                                               "SceneLevel3e0", "SceneLevel3e", "SceneLevel3f", "SceneLevel3g",
                                               "SceneLevel3h"}));
    for (const char* memo : {"memos/level3b", "memos/level3e"}) EXPECT_TRUE(RecordLibrary::Get<MemoData>(memo)) << memo;
    ASSERT_EQ(game->stages[5]->levels.size(), 1u);
    EXPECT_EQ(game->stages[5]->levels[0]->sceneName, "SceneLevel6a");
    for (size_t i = 0; i < game->stages.size(); ++i) {
        auto& s = game->stages[i];
        ASSERT_FALSE(s->levels.empty()) << s->id;
        for (auto& l : s->levels) {
            ASSERT_TRUE(l) << s->id;
            // With a start position of 0, rfind can match only at the front, so this tests the
            // prefix: stage index 2 needs "SceneLevel3", which "SceneLevel3e0" satisfies.
            EXPECT_EQ(l->sceneName.rfind("SceneLevel" + std::to_string(i + 1), 0), 0u) << l->id;
            EXPECT_TRUE(l->deathNote) << l->id;
            EXPECT_FALSE(l->snapshot.empty()) << l->id;
            // An empty pointer in one of these lists would crash the code that walks it, as the id
            // and term tests below do.
            for (auto& o : l->obstacles) EXPECT_TRUE(o) << l->id;
            for (auto& m : l->mementos) EXPECT_TRUE(m) << l->id;
        }
        for (auto& a : s->achievements) EXPECT_TRUE(a) << s->id;
    }
    // The intro level has a record but belongs to no stage.
    auto intro = RecordLibrary::Get<LevelData>("levels/level0");
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->sceneName, "SceneLevel0");
    // Compares the records themselves, not their ids.
    for (auto& l : Levels()) EXPECT_NE(l, intro);
    // Other tests here dereference these three without checking them.
    ASSERT_TRUE(game->playerData && game->levelCompleted && game->obstacleCompleted);
}

// Stage 5 at night: seven levels in playing order, entered through the Vuravi fall and with
// the memos its scripts collect.
TEST_F(ContentRecords, StageFiveHoldsItsSevenLevelsInOrder) {
    ASSERT_GE(game->stages.size(), 5u);
    auto& stage = game->stages[4];
    EXPECT_EQ(stage->id, "stage5");
    std::vector<std::string> scenes;
    // Minutes are counted within one day, so the whole stage has to lie before midnight: after a
    // level at 23:50, minute 1430, one at 0:10 would be minute 10 and fail.
    int lastMinute = -1;
    for (auto& l : stage->levels) {
        scenes.push_back(l->sceneName);
        const int minute = l->timeHours * 60 + l->timeMinutes;
        EXPECT_GT(minute, lastMinute) << l->id;
        lastMinute = minute;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneLevel5a", "SceneLevel5b", "SceneLevel5c", "SceneLevel5d",
                                                "SceneLevel5e", "SceneLevel5f", "SceneLevel5g"}));
    // Asking for the first level's scene must give the cinematic, which is how the fall comes
    // before the stage.
    EXPECT_EQ(Globals::GetSceneMapping(stage->levels[0]->sceneName), "SceneCinematicVuraviFall");
    for (const char* memo : {"memos/level5a", "memos/level5b", "memos/level5c1", "memos/level5c2", "memos/level5d1",
                             "memos/level5d2", "memos/level5f1", "memos/level5f2"})
        EXPECT_TRUE(RecordLibrary::Get<MemoData>(memo)) << memo;
}

TEST_F(ContentRecords, IdsAreUniquePerList) {
    // Rejects empty ids as well as repeated ones; insert reports false in second when the id is
    // already in the set.
    auto unique = [](const char* what, const std::vector<std::string>& ids) {
        std::set<std::string> seen;
        for (auto& id : ids) {
            EXPECT_FALSE(id.empty()) << what;
            EXPECT_TRUE(seen.insert(id).second) << what << ": " << id;
        }
    };
    std::vector<std::string> stages, levels, obstacles, mementos, memos, talents, achievements;
    // Levels may share an obstacle, so it is remembered by address and its id taken once. Two
    // separate records with the same id still both reach the list and clash.
    std::set<const ObstacleData*> seenObstacles;
    for (auto& s : game->stages) stages.push_back(s->id);
    for (auto& l : Levels()) {
        levels.push_back(l->id);
        for (auto& o : l->obstacles)
            if (seenObstacles.insert(o.get()).second) obstacles.push_back(o->id);
        // No such allowance for mementos: one that appears in two levels fails as a repeated id.
        for (auto& m : l->mementos) mementos.push_back(m->id);
    }
    // The two "completed" records stand outside the stages, but their ids must not collide with
    // those of ordinary obstacles and levels.
    obstacles.push_back(game->obstacleCompleted->id);
    levels.push_back(game->levelCompleted->id);
    for (auto& m : game->memos) memos.push_back(m->id);
    for (auto& t : game->talents) talents.push_back(t->id);
    for (auto& a : game->achievements) achievements.push_back(a->id);
    unique("stages", stages);
    unique("levels", levels);
    unique("obstacles", obstacles);
    unique("mementos", mementos);
    unique("memos", memos);
    unique("talents", talents);
    unique("achievements", achievements);
}

TEST_F(ContentRecords, EveryIdTheRulesAndLevelsUseHasARecord) {
    std::set<std::string> achievements, memos, talents;
    for (auto& a : game->achievements) achievements.insert(a->id);
    for (auto& m : game->memos) memos.insert(m->id);
    for (auto& t : game->talents) talents.insert(t->id);
    std::vector<std::string> want = {"qavvoviv", "qavvovivnogoldfish", "deathcheater", "speedrun",
                                     "allobstacles", "allmementos", "realityrun"};
    for (size_t i = 0; i < game->stages.size(); ++i) {
        std::string n = std::to_string(i + 1);
        want.push_back("beatstage" + n);
        // The sixth stage needs only its beatstage id; the other rules stop at the fifth.
        if (i >= 5) continue;
        for (const char* t : {"9", "3", "1"}) want.push_back(std::string("under") + t + "deaths" + n);
        // Three tiers are the least the speed-run rules need; ending here avoids asking for ids
        // from an incomplete list.
        ASSERT_GE(game->stages[i]->speedRunThresholds.size(), 3u) << n;
        // One id for each threshold, with the tier before the stage: the second threshold of stage
        // 3 asks for speedrun23. A fourth threshold would therefore need a fourth record.
        for (size_t k = 1; k <= game->stages[i]->speedRunThresholds.size(); ++k)
            want.push_back("speedrun" + std::to_string(k) + n);
        want.push_back("allobstacles" + n);
        want.push_back("allmementos" + n);
    }
    for (auto& id : want) EXPECT_TRUE(achievements.count(id)) << id;
    EXPECT_TRUE(talents.count("doublejump"));
    // These are ids, not library keys: the memo loaded elsewhere as "memos/level3b" is "level3b"
    // here.
    for (const char* id : {"level1a1", "level1a2", "level1d", "level2a", "level2c", "level2f", "level3b", "level3e",
                           "level3h1", "level3h2", "level4d", "level5a", "level5b", "level5c1", "level5c2", "level5d1",
                           "level5d2", "level5f1", "level5f2"})
        EXPECT_TRUE(memos.count(id)) << id;
}

TEST_F(ContentRecords, EveryTermKeyHasTextInEveryLanguage) {
    std::vector<std::string> keys;
    // The record builds its own key, so each kind of item is looked up under the term the record
    // itself gives for it.
    auto item = [&](const ItemData& r) {
        keys.push_back(r.TermKey("_title"));
        keys.push_back(r.TermKey("_desc"));
    };
    // Stages and levels share the one "StageLevels/" group, so the same two terms serve for both.
    auto place = [&](const std::string& id) {
        keys.push_back("StageLevels/" + id + "_name");
        keys.push_back("StageLevels/" + id + "_location");
    };
    std::vector<std::shared_ptr<LevelData>> levels = Levels();
    // These two belong to no stage, so Levels() does not return them, though their names are
    // needed as well.
    levels.push_back(game->levelCompleted);
    levels.push_back(RecordLibrary::Get<LevelData>("levels/level0"));
    for (auto& s : game->stages) place(s->id);
    for (auto& l : levels) {
        place(l->id);
        // Goes through deathNote unchecked, so each level needs one, including the two added by
        // hand above.
        keys.push_back("DeathNotes/" + l->deathNote->id + "_note");
        for (auto& o : l->obstacles) item(*o);
        for (auto& m : l->mementos) item(*m);
    }
    item(*game->obstacleCompleted);
    for (auto& m : game->memos) item(*m);
    for (auto& t : game->talents) item(*t);
    for (auto& a : game->achievements) item(*a);

    // Reads the texts again first, so that the languages and errors below belong to the content as
    // it is now.
    Localization::Reload();
    // With no languages loaded the loop below would pass without looking up a single key.
    ASSERT_GE(Localization::Languages().size(), 2u);
    // A key without text comes back unchanged, so getting the key itself means the text is missing
    // in that language.
    for (auto& lang : Localization::Languages())
        for (auto& k : keys) EXPECT_NE(Localization::Translate(k, lang), k) << lang << " " << k;
    // Each problem found in the text content becomes a failure of its own, even if the keys above
    // were found.
    for (auto& e : Localization::ContentErrors()) ADD_FAILURE() << e;
}
TEST_F(ContentRecords, StartupSceneSetsTheSameListsAsTheDefaults) {
    auto scene = Content::ReadText("scenes/SceneStartup.json");
    ASSERT_TRUE(scene);
    // The component's lists as authored in the scene, by key.
    struct Lists {
        std::string playerData, levelCompleted, obstacleCompleted;
        std::vector<std::string> stages, achievements, talents, memos;
        void Fields(Archive& a) {
            a("playerData", playerData)("stages", stages)("achievements", achievements)("talents", talents)(
                "memos", memos)("levelCompleted", levelCompleted)("obstacleCompleted", obstacleCompleted);
        }
    };
    struct Component {
        std::string type;
        Lists lists;
        // In the scene the lists stand beside "type" in the same JSON object, so they are read
        // from the same archive instead of a nested one.
        void Fields(Archive& a) {
            a("type", type);
            lists.Fields(a);
        }
    };
    struct Object {
        std::string name;
        std::vector<Component> components;
        void Fields(Archive& a) { a("name", name)("components", components); }
    };
    struct Scene {
        std::vector<Object> objects;
        void Fields(Archive& a) { a("objects", objects); }
    } s;
    // Reads the scene as plain data without building its objects, so the authored keys are
    // compared before a component can change them.
    ASSERT_TRUE(JsonText::Overlay(*scene, s));
    // Points into s, so s has to stay alive and unchanged until the last comparison.
    const Lists* found = nullptr;
    for (auto& o : s.objects)
        for (auto& c : o.components)
            if (c.type == "QAVDataManager") found = &c.lists;
    ASSERT_TRUE(found);
    // Works on each of the record lists because they all hold pointers to something with a key.
    // The scene refers to records by library key, not by id.
    auto keys = [](auto& list) {
        std::vector<std::string> out;
        for (auto& r : list) out.push_back(r->key);
        return out;
    };
    EXPECT_EQ(found->playerData, game->playerData->key);
    // Comparing vectors checks the order as well as the content, so a stage moved in only one of
    // the two places is caught.
    EXPECT_EQ(found->stages, keys(game->stages));
    EXPECT_EQ(found->achievements, keys(game->achievements));
    EXPECT_EQ(found->talents, keys(game->talents));
    EXPECT_EQ(found->memos, keys(game->memos));
    EXPECT_EQ(found->levelCompleted, game->levelCompleted->key);
    EXPECT_EQ(found->obstacleCompleted, game->obstacleCompleted->key);
}
