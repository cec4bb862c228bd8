/*
 * Checks how the data manager keeps game progress in a save file of three slots. At start it
 * flattens the stages into lists and reads the file, or writes a new one if there is none.
 * Selecting a slot copies its values into the shared live records, play changes those records, and
 * saving copies them back into the slot and writes the file. The order therefore matters: a change
 * made before a selection can be overwritten by it. The tests look at the live records, the slots
 * in memory, the file on disk and the trace events, and the last one starts the real game binary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/store/Files.hpp"
#include "platform/store/Json.hpp"
#include "state/AchievementManager.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/Globals.hpp"
#include "state/IPersistance.hpp"
#include "state/NrbfString.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/Hex.hpp"
#include "tests/support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {
// A file that cannot be read gives an empty string, so a test that depends on the file's presence
// has to check the size or existence itself.
std::string ReadFile(const fs::path& p) { return Files::Read(p.string(), Files::kSaveBytes).value_or(""); }
// The stream is a temporary, so the file is flushed and closed by the end of the statement and a
// manager can read it right after. Binary mode keeps the bytes exactly as given.
void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Only the id is set; the other fields keep the defaults of a new record, which the tests rely on
// as the locked and unbeaten state.
template <class T>
std::shared_ptr<T> Make(const std::string& id) {
    auto r = std::make_shared<T>();
    r->id = id;
    return r;
}
}  // namespace

// Two small stages of records made here, a data folder of its own.
class DataManagerTest : public EngineTest {
protected:
    // Globals and the record library are static, so they are cleared here and again in TearDown.
    // The data folder must be set before any manager starts, because the start already reads or
    // writes the save file.
    void SetUp() override {
        EngineTest::SetUp();
        Globals::ResetForTests();
        RecordLibrary::Clear();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("voviv-save-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Folders::SetPersistentData(dir.string());

        o1 = Make<ObstacleData>("spikes1");
        o2 = Make<ObstacleData>("saw1");
        m1 = Make<MementoData>("memento1");
        m3 = Make<MementoData>("memento3");
        l1 = Make<LevelData>("levela");
        // The sharing is deliberate: spikes1 is in both levels of the first stage and must appear
        // once in the flat obstacle list, while memento1 is also in both and must appear twice in
        // the memento list.
        l1->obstacles = {o1, o2};
        l1->mementos = {m1};
        l2 = Make<LevelData>("levelb");
        l2->obstacles = {o1};
        l2->mementos = {m1};  // the same memento in two levels
        l3 = Make<LevelData>("levelc");
        l3->mementos = {m3};
        s1 = Make<StageData>("stage1");
        s1->levels = {l1, l2};
        s2 = Make<StageData>("stage2");
        s2->levels = {l3};
        player = std::make_shared<PlayerData>();
    }
    void TearDown() override {
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
        fs::remove_all(dir);
    }

    // A manager as a scene sets it up; started unless told otherwise.
    QAVDataManager* NewManager(bool binary = true, bool loadData = true, bool start = true) {
        GameObject* go = GameObject::Create("QAVDataManager");
        // The object stays inactive while its fields are filled, so that activation finds the
        // records in place, as it would with a component loaded from a scene.
        go->SetActive(false);
        auto* dm = go->AddComponent<QAVDataManager>();
        dm->isFileTypeBinary = binary;
        dm->isLoadData = loadData;
        dm->playerData = player;
        dm->stages = {s1, s2};
        dm->achievements = {Make<AchievementData>("beatstage1"), Make<AchievementData>("qavvoviv")};
        dm->talents = {Make<TalentData>("doublejump")};
        dm->memos = {Make<MemoData>("level1a1"), Make<MemoData>("level1a2")};
        go->SetActive(true);
        // Runs the start at once, so that a test can use the manager without stepping a frame.
        if (start) dm->EnsureStarted();
        return dm;
    }
    // Drops the manager and everything else, as a new run of the program would start.
    void Restart() {
        // The records belong to the fixture and outlive the engine's objects. Without the reset
        // below, levels beaten before the restart would still look beaten, and a test could pass
        // without anything having been loaded.
        Engine::Get().ResetForTests();
        Globals::ResetForTests();
        for (auto* list : {&s1->levels, &s2->levels})
            for (auto& l : *list) l->ResetSaveData();
    }
    fs::path SavePath(const char* name = "vorlanquist_1.dat") const { return dir / name; }
    // Reads what is on disk, not what the manager holds in memory. The JSON is laid over a default
    // SaveDataFile, so a key that the file lacks keeps its default value.
    SaveDataFile ReadSaves(bool binary = true) const {
        std::string text;
        if (binary) {
            EXPECT_TRUE(NrbfString::Unwrap(ReadFile(SavePath()), text));
        } else {
            text = ReadFile(SavePath("vorlanquist_1.dat_txt"));
        }
        SaveDataFile f;
        EXPECT_TRUE(JsonText::Overlay(text, f));
        return f;
    }
    int Traces(const std::string& event) const {
        return static_cast<int>(std::count_if(traces.begin(), traces.end(), [&](const std::string& t) {
            // The closing quote is part of the search text, so an event whose name merely begins
            // the same way is not counted.
            return t.find("\"event\":\"" + event + "\"") != std::string::npos;
        }));
    }

    fs::path dir;
    std::shared_ptr<ObstacleData> o1, o2;
    std::shared_ptr<MementoData> m1, m3;
    std::shared_ptr<LevelData> l1, l2, l3;
    std::shared_ptr<StageData> s1, s2;
    std::shared_ptr<PlayerData> player;
};

TEST_F(DataManagerTest, FirstStartWritesThreeNewSlotsInTheBinaryLayout) {
    // Taken before the start, so the file's timestamp can be checked against a lower bound without
    // knowing the exact moment of writing.
    int64_t before = DateTimeUtils::GetUnixTime();
    QAVDataManager* dm = NewManager();
    std::string bytes = ReadFile(SavePath());
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(Hex(bytes.substr(0, 22)), "0001000000ffffffff01000000000000000601000000");
    EXPECT_EQ(bytes.back(), '\x0b');
    std::string text;
    ASSERT_TRUE(NrbfString::Unwrap(bytes, text));
    // The prefix holds the text's length in UTF-8 bytes.
    EXPECT_EQ(bytes.size(), 22 + (text.size() < 128 ? 1 : text.size() < 16384 ? 2 : 3) + text.size() + 1);

    // Keys in declaration order, slot 0 first.
    std::vector<std::string> order = {"\"timestamp\"", "\"saves\"", "\"timeStampCreated\"", "\"timeStampLastUpdated\"",
                                      "\"isActive\"", "\"storyMode\"", "\"playerData\"", "\"timePlayed\"",
                                      "\"numTotalDeaths\"", "\"hasCompletedGame\"", "\"realityRun\"", "\"isSuccessful\"",
                                      "\"duration\"", "\"timeStamp\"", "\"lastTimeStamp\"", "\"lastLevel\"",
                                      "\"lastDuration\"", "\"lastObstacle\"", "\"doneCutScenes\"", "\"doneVars\"",
                                      "\"talents\"", "\"achievements\"", "\"stages\"", "\"levels\"", "\"memos\"",
                                      "\"mementos\"", "\"obstacles\""};
    // Each search begins where the last key was found, so a key that comes too early in the file
    // is missed and fails the test. The quotes in the names keep "timeStamp" from matching inside
    // "timeStampCreated".
    size_t at = 0;
    for (auto& k : order) {
        size_t p = text.find(k, at);
        ASSERT_NE(p, std::string::npos) << k << " after " << at;
        at = p;
    }
    SaveDataFile f = ReadSaves();
    EXPECT_GE(f.timestamp, before);
    ASSERT_EQ(f.saves.size(), 3u);
    for (auto& s : f.saves) {
        EXPECT_FALSE(s.isActive);
        EXPECT_EQ(s.timeStampCreated, 0);
        EXPECT_EQ(s.storyMode, 0u);
        EXPECT_TRUE(s.levels.empty() && s.playerData.doneCutScenes->empty() && s.playerData.realityRun->lastLevel.empty());
    }
    // A start selects no slot, which is why the trace below carries slot -1. Even so the first
    // stage is already open and the second is not.
    EXPECT_EQ(dm->currentSaveDataId, -1);
    EXPECT_TRUE(s1->isUnlocked);
    EXPECT_FALSE(s2->isUnlocked);
    // The lists follow the order of stages and then levels. Obstacles are listed once each, but
    // mementos keep one entry for each level that names them.
    EXPECT_EQ(dm->levels, (std::vector<std::shared_ptr<LevelData>>{l1, l2, l3}));
    EXPECT_EQ(dm->obstacles, (std::vector<std::shared_ptr<ObstacleData>>{o1, o2}));
    EXPECT_EQ(dm->mementos, (std::vector<std::shared_ptr<MementoData>>{m1, m1, m3}));
    ASSERT_TRUE(dm->achievementManager);
    EXPECT_EQ(dm->achievementManager->gameObject(), dm->gameObject());
    EXPECT_EQ(Traces("save_written"), 1);
    EXPECT_NE(traces.back().find("\"slot\":-1"), std::string::npos);
}

TEST_F(DataManagerTest, ASavedSlotComesBackWholeFromBothFileKinds) {
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        QAVDataManager* dm = NewManager(binary);
        // The slot is created first and then selected. Selecting loads the new slot's empty values
        // into the live records, so all the progress below has to come after it.
        dm->InitNewSaveData(1);
        dm->SelectSaveData(1);
        Globals::storyModeType = StoryModeType::GoldFish;
        l2->totalPlayTime = 80.25f;
        l2->totalDeaths = 6;
        // The third argument marks the run as one with the goldfish, so after loading the level is
        // beaten but isBeatenWithoutGoldfish stays false.
        l2->BeatTheLevel(61.5f, 2, true, false);
        s1->CompareAndSetBestSpeedrunTime(400.5f, 3);
        s2->isUnlocked = true;
        o2->isUnlocked = true;
        m1->isUnlocked = true;
        dm->UnlockMemo("level1a2");
        dm->UnlockTalent("doublejump");
        dm->UnlockAchievement("qavvoviv");
        dm->achievements[1]->isClaimed = true;
        player->DoneCutScene("grim1");
        player->realityRun->lastLevel = "levelb";
        // The value needs more than 32 bits and must come back to the last digit, so the text form
        // may not round it.
        player->realityRun->lastTimeStamp = 1767000000123;
        player->CompareAndSetRealityRunTime(999.5f);
        dm->SetTimePlayed(1234.5f);
        dm->SetNumTotalDeaths(17);
        dm->SaveData();

        // Only the file connects the two halves of the test: the new manager starts without a
        // selection, and the level values return with SelectSaveData.
        Restart();
        dm = NewManager(binary);
        EXPECT_FALSE(l2->isBeaten);  // nothing selected yet
        dm->SelectSaveData(1);
        EXPECT_EQ(Globals::storyModeType, StoryModeType::GoldFish);
        EXPECT_TRUE(l2->isBeaten && !l2->isBeatenWithoutGoldfish);
        // The times used here are multiples of a quarter, which a float holds exactly, so they can
        // be compared for equality after the trip through text.
        EXPECT_EQ(l2->bestPlayTime, 61.5f);
        EXPECT_EQ(l2->bestDeaths, 2u);
        EXPECT_EQ(l2->totalPlayTime, 80.25f);
        EXPECT_EQ(l2->totalDeaths, 6u);
        EXPECT_FALSE(l1->isBeaten);
        EXPECT_EQ(s1->speedRunTime, 400.5f);
        EXPECT_EQ(s1->speedRunDeaths, 3u);
        EXPECT_TRUE(s1->isUnlocked && s2->isUnlocked);
        EXPECT_TRUE(o2->isUnlocked && !o1->isUnlocked);
        EXPECT_TRUE(m1->isUnlocked && !m3->isUnlocked);
        EXPECT_EQ(dm->numMementosUnlocked(), 2);  // listed in two levels
        EXPECT_TRUE(dm->memos[1]->isUnlocked && !dm->memos[1]->isRead && !dm->memos[0]->isUnlocked);
        // Completion is the share of unlocked memos, not of beaten levels: one of the two memos is
        // unlocked, which gives 0.5.
        EXPECT_EQ(dm->levelCompletion(), 0.5f);
        EXPECT_TRUE(dm->talents[0]->isUnlocked);
        EXPECT_TRUE(dm->achievements[1]->isUnlocked && dm->achievements[1]->isClaimed);
        EXPECT_FALSE(dm->achievements[0]->isUnlocked);
        EXPECT_TRUE(player->HasDoneCutScene("grim1"));
        EXPECT_EQ(player->realityRun->lastLevel, "levelb");
        EXPECT_EQ(player->realityRun->lastTimeStamp, 1767000000123);
        EXPECT_EQ(player->realityRun->duration, 999.5f);
        EXPECT_EQ(dm->timePlayed(), 1234.5f);
        EXPECT_EQ(dm->numTotalDeaths(), 17);
        const SaveData& slot = dm->saves[1];
        EXPECT_EQ(slot.GetUnlockedMementoNum(), 2);
        EXPECT_EQ(slot.GetUnlockedMemoNum(), 1);
        EXPECT_EQ(slot.GetLevelCompletion(), 0.5f);
        EXPECT_TRUE(slot.IsAchievementUnlocked("qavvoviv"));
        EXPECT_FALSE(slot.IsAchievementUnlocked("beatstage1"));
        EXPECT_FALSE(slot.IsAchievementUnlocked("nosuch"));
        // This is the last beaten level in list order. The first level was not beaten, and the
        // third comes later but is not beaten either.
        EXPECT_EQ(slot.GetLastLevelId(), "levelb");
        // Arrays follow the flat lists.
        ASSERT_EQ(slot.mementos.size(), 3u);
        // The second entry is memento1 again, since the slot stores its mementos in the order of
        // the flat list, repeats included.
        EXPECT_EQ(slot.mementos[1].id, "memento1");
        ASSERT_EQ(slot.obstacles.size(), 2u);
        EXPECT_EQ(slot.obstacles[1].id, "saw1");

        if (!binary) {
            std::string text = ReadFile(SavePath("vorlanquist_1.dat_txt"));
            EXPECT_FALSE(fs::exists(SavePath()));
            // The text file must start without a byte order mark, which would come before the
            // opening brace.
            EXPECT_NE(text.rfind("\xef\xbb\xbf", 0), 0u);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '\n');
            EXPECT_EQ(text[text.size() - 2], '}');  // one line end
            EXPECT_NE(text.find("\"bestPlayTime\": 61.5"), std::string::npos);
        }
        // The second round must start from an empty folder; otherwise the check that no binary
        // file exists would find the one from the first round.
        Restart();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

TEST_F(DataManagerTest, SlotOperations) {
    QAVDataManager* dm = NewManager();
    dm->InitNewSaveData(0);
    dm->SelectSaveData(0);
    Globals::storyModeType = StoryModeType::Normal;
    l1->BeatTheLevel(10, 0, false, false);
    dm->SaveData();
    int64_t created0 = dm->saves[0].timeStampCreated;

    int64_t before = DateTimeUtils::GetUnixTime();
    // Creating slot 1 while slot 0 is selected writes the file but does not move the selection or
    // touch the creation time of slot 0.
    dm->InitNewSaveData(1);
    SaveDataFile f = ReadSaves();
    ASSERT_EQ(f.saves.size(), 3u);
    EXPECT_TRUE(f.saves[1].isActive);
    EXPECT_EQ(f.saves[1].storyMode, 0u);
    EXPECT_GE(f.saves[1].timeStampCreated, before);
    EXPECT_GE(f.saves[1].timeStampLastUpdated, before);
    EXPECT_NE(f.saves[1].timeStampCreated, created0);
    EXPECT_EQ(dm->currentSaveDataId, 0);
    EXPECT_EQ(f.saves[0].timeStampCreated, created0);

    // Deleting keeps the slot's contents, only inactive.
    dm->SelectSaveData(0);
    l2->BeatTheLevel(5, 1, false, false);
    dm->SaveData();
    // Slot 2 was never used, and deleting it is harmless. It also leaves the selection on slot 0,
    // which the next call then deletes while it is selected.
    dm->DeleteSaveData(2);
    dm->DeleteSaveData(0);
    f = ReadSaves();
    EXPECT_FALSE(f.saves[0].isActive);
    EXPECT_FALSE(f.saves[2].isActive);
    EXPECT_EQ(f.saves[0].GetLastLevelId(), "levelb");
    EXPECT_EQ(f.saves[0].timeStampCreated, created0);
    // ... and the deleted slot is no longer selected, so a save cannot bring it back.
    EXPECT_EQ(dm->currentSaveDataId, -1);
    // With nothing selected, a save has no slot to copy the live records into, so the deleted slot
    // stays inactive on disk.
    dm->SaveData();
    EXPECT_FALSE(ReadSaves().saves[0].isActive);

    // Out-of-range indices change nothing.
    size_t written = static_cast<size_t>(Traces("save_written"));
    // The three values are one below the range, one past the last slot, and far outside. Not even
    // a write may happen, so the trace count has to stay the same.
    for (int bad : {-1, 3, 100}) {
        dm->InitNewSaveData(bad);
        dm->DeleteSaveData(bad);
        dm->SelectSaveData(bad);
    }
    EXPECT_EQ(static_cast<size_t>(Traces("save_written")), written);
    EXPECT_EQ(dm->currentSaveDataId, -1);
    EXPECT_EQ(dm->saves.size(), 3u);
}

TEST_F(DataManagerTest, RestoreMatchesDatumsByIdAndReadsLeniently) {
    // A hand-made file: keys in another order, some missing, an unknown one, an unknown level,
    // two datums of one level, a key of the wrong type, and only two slots.
    std::string text = R"({"saves": [
        {"isActive": true, "storyMode": 1, "extra": 5,
         "levels": [{"id": "nolevel", "isBeaten": true},
                    {"id": "levela", "isBeaten": true, "bestPlayTime": 30},
                    {"id": "levela", "isBeaten": true, "bestPlayTime": 20, "bestDeaths": "many"}],
         "stages": [{"id": "stage2", "isUnlocked": true}],
         "playerData": {"numTotalDeaths": 9}},
        {"timeStampCreated": 5}],
        "timestamp": 1})";
    // Bytes after the end record are ignored by the reader, but the copy set aside must contain
    // them too, which shows that the file is kept byte for byte and not written anew from what was
    // understood.
    const std::string original = NrbfString::Wrap(text) + "trailing bytes after the end";
    WriteFile(SavePath(), original);
    QAVDataManager* dm = NewManager();
    ASSERT_EQ(dm->saves.size(), 3u);  // padded
    EXPECT_FALSE(dm->saves[2].isActive);
    EXPECT_EQ(dm->saves[1].timeStampCreated, 5);
    // The value of the wrong type is lost to the reading rule, but not to the player: the file
    // as it was is set aside before it is written again.
    EXPECT_EQ(Traces("save_unreadable"), 1);
    EXPECT_EQ(ReadFile(SavePath("vorlanquist_1.dat.unreadable")), original);
    // The file in the old place now holds what could be read, so the good values of the damaged
    // file live on there.
    EXPECT_EQ(ReadSaves().saves[1].timeStampCreated, 5);

    dm->SelectSaveData(0);
    EXPECT_EQ(Globals::storyModeType, StoryModeType::GoldFish);
    EXPECT_TRUE(l1->isBeaten);
    // Both datums of levela are applied in file order, so 20 replaces 30 because it comes later,
    // not because it is the better time.
    EXPECT_EQ(l1->bestPlayTime, 20);  // the later datum wins
    EXPECT_EQ(l1->bestDeaths, 0u);    // wrong type: the new-record value
    EXPECT_FALSE(l2->isBeaten);       // no datum: reset values
    EXPECT_TRUE(s1->isUnlocked);      // no datum: open, as every reset leaves the first stage
    EXPECT_TRUE(s2->isUnlocked);
    EXPECT_EQ(player->numTotalDeaths, 9);
    EXPECT_TRUE(player->doneCutScenes && player->doneCutScenes->empty());
    player->DoneCutScene("x");  // lists are usable even when the file had none
    EXPECT_TRUE(player->HasDoneCutScene("x"));
}

TEST_F(DataManagerTest, QueriesOverStagesAndSlots) {
    QAVDataManager* dm = NewManager();
    auto four = Make<StageData>("four");
    for (int i = 0; i < 4; ++i) four->levels.push_back(Make<LevelData>("l" + std::to_string(i)));
    struct Case {
        std::vector<int> beaten;
        int expected;
    } cases[] = {{{}, 0}, {{0, 2}, 3}, {{0, 1, 2, 3}, 4}, {{3}, 4}, {{0}, 1}};
    // The result is one more than the highest beaten index, or 0 when none is beaten. Gaps do not
    // matter: {0, 2} gives 3. With the last level beaten it equals the number of levels, so it
    // cannot be used as an index without a check.
    for (auto& c : cases) {
        for (auto& l : four->levels) l->isBeaten = false;
        for (int i : c.beaten) four->levels[i]->isBeaten = true;
        EXPECT_EQ(dm->GetStageMaxLevelIndex(four.get()), c.expected);
    }
    EXPECT_EQ(dm->GetStageMaxLevelIndex(nullptr), 0);
    EXPECT_EQ(dm->GetStageMaxLevelIndex(7), 0);
    EXPECT_EQ(dm->GetStageMaxLevelIndex(-1), 0);

    EXPECT_EQ(dm->GetLevel("levelb"), l2);
    // Ids are compared with case, and an unknown id gives null instead of an error.
    EXPECT_EQ(dm->GetLevel("LevelB"), nullptr);
    EXPECT_EQ(dm->GetStage(l3.get()), s2);
    // The stage is found by looking for this very record in the manager's own stages, and the
    // stage built here was never added to them.
    EXPECT_EQ(dm->GetStage(four->levels[0].get()), nullptr);
    EXPECT_EQ(dm->GetAchievement("qavvoviv"), dm->achievements[1]);
    EXPECT_EQ(dm->GetAchievement("x"), nullptr);
    EXPECT_EQ(dm->GetMemo("level1a2"), dm->memos[1]);
    EXPECT_EQ(dm->GetMemo("x"), nullptr);

    // The stage queries keep the rules of the flat lists: the shared obstacle comes once, the
    // shared memento twice. An index outside the stages gives an empty list.
    EXPECT_EQ(dm->GetObstaclesAtStage(0), (std::vector<std::shared_ptr<ObstacleData>>{o1, o2}));
    EXPECT_TRUE(dm->GetObstaclesAtStage(1).empty());
    EXPECT_TRUE(dm->GetObstaclesAtStage(9).empty());
    EXPECT_EQ(dm->GetMementosAtStage(0), (std::vector<std::shared_ptr<MementoData>>{m1, m1}));
    EXPECT_TRUE(dm->GetMementosAtStage(-3).empty());
    o2->isUnlocked = true;
    m1->isUnlocked = true;
    EXPECT_EQ(dm->GetUnlockedObstaclesAtStage(0), (std::vector<std::shared_ptr<ObstacleData>>{o2}));
    EXPECT_EQ(dm->GetUnlockedMementosAtStage(s1.get()).size(), 2u);
    EXPECT_TRUE(dm->GetUnlockedMementosAtStage(1).empty());

    l1->totalPlayTime = 3;
    l2->totalPlayTime = 4.5f;
    EXPECT_EQ(dm->GetTotalPlayTimeAtStage(s1.get()), 7.5f);
    EXPECT_EQ(dm->GetMaxStageUnlockedIndex(), 0);
    s2->isUnlocked = true;
    EXPECT_EQ(dm->GetMaxStageUnlockedIndex(), 1);
    // With every stage locked the answer is still 0, so a result of 0 does not prove that the
    // first stage is open.
    s1->isUnlocked = s2->isUnlocked = false;
    EXPECT_EQ(dm->GetMaxStageUnlockedIndex(), 0);

    SaveData slot;
    EXPECT_EQ(slot.GetLastLevelId(), "");  // a slot without levels
    // No level is beaten in this slot, so the first one is returned. Together with the empty slot
    // above, this covers both fallbacks.
    slot.levels = {{"levela"}, {"levelb"}};
    EXPECT_EQ(slot.GetLastLevelId(), "levela");
    // Without memos the share would be a division by zero; both the manager and the slot must
    // answer 0 instead.
    dm->memos.clear();
    EXPECT_EQ(dm->levelCompletion(), 0.0f);
    EXPECT_EQ(slot.GetLevelCompletion(), 0.0f);
}

TEST_F(DataManagerTest, AnUnreadableFileIsSetAsideAndNeverOverwritten) {
    // The cases fail at different depths: the binary frame, the JSON, the shape of the slots, then
    // single values. The one cut short keeps 7 of the 13 bytes its prefix promises. 2^63 is one
    // more than a signed 64-bit field holds, and 1e39 is above the largest float, about 3.4e38.
    // The first literal is split in two so that the E is not read as another hex digit.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", "\x7f" "ELF and other things"},
        {"cut short", NrbfString::Wrap("{\"saves\": []}").substr(0, 30)},
        {"not JSON", NrbfString::Wrap("{\"saves\": [")},
        {"not an object", NrbfString::Wrap("[1, 2, 3]")},
        {"no slots", NrbfString::Wrap("{\"timestamp\": 1}")},
        {"slots not a list", NrbfString::Wrap("{\"saves\": {\"a\": 1}}")},
        {"a slot not an object", NrbfString::Wrap("{\"saves\": [{}, 7, {}]}")},
        // Nesting that would overflow the stack of a recursive reader.
        {"nested too deep", NrbfString::Wrap("{\"saves\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}")},
        // Numbers the fields cannot hold: never a silent 0.
        {"2^63 in a 64-bit field", NrbfString::Wrap("{\"saves\": [{\"timeStampCreated\": 9223372036854775808.0}]}")},
        {"past a 64-bit field", NrbfString::Wrap("{\"saves\": [{\"timeStampLastUpdated\": 18446744073709551615}]}")},
        {"negative in an unsigned field", NrbfString::Wrap("{\"saves\": [{\"storyMode\": -1}]}")},
        {"past a float", NrbfString::Wrap("{\"saves\": [{\"playerData\": {\"timePlayed\": 1e39}}]}")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The manager of the last case goes first, then its traces and files, so that the counts
        // and names below belong to this case alone.
        Restart();
        traces.clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(SavePath(), c.bytes);
        // The name for the set-aside copy is already taken here. The older copy must survive, so
        // the new one gets the suffix -1.
        WriteFile(SavePath("vorlanquist_1.dat.unreadable"), "an older damaged file");
        QAVDataManager* dm = NewManager();
        EXPECT_EQ(ReadFile(SavePath("vorlanquist_1.dat.unreadable")), "an older damaged file");
        EXPECT_EQ(ReadFile(SavePath("vorlanquist_1.dat.unreadable-1")), c.bytes);
        EXPECT_EQ(Traces("save_unreadable"), 1);
        EXPECT_TRUE(Logged("unreadable save file", LogLevel::Warning));
        // The game goes on as with no file: three new slots, written in its place.
        EXPECT_EQ(ReadSaves().saves.size(), 3u);
        EXPECT_EQ(dm->saves.size(), 3u);
        EXPECT_EQ(dm->currentSaveDataId, -1);
    }
}

TEST_F(DataManagerTest, AValueOfTheWrongTypeReadsAsItsDefaultAndTheFileAsItWasIsKept) {
    // The field is an integer, so even the number 7.5 counts as the wrong type and is not cut to
    // 7. Null is treated the same way and not as a missing key.
    struct Case {
        const char* deaths;  // the text of numTotalDeaths
    } cases[] = {{"7.5"}, {"\"7\""}, {"null"}, {"[7]"}, {"{\"n\": 7}"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.deaths);
        Restart();
        traces.clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string bytes = NrbfString::Wrap(std::string("{\"saves\": [{\"isActive\": true, \"timeStampCreated\": 5, ") +
                                                   "\"playerData\": {\"numTotalDeaths\": " + c.deaths + "}}]}");
        WriteFile(SavePath(), bytes);
        QAVDataManager* dm = NewManager();
        // The folder was emptied for this case, so the copy gets the plain name without a number.
        EXPECT_EQ(ReadFile(SavePath("vorlanquist_1.dat.unreadable")), bytes);
        EXPECT_EQ(Traces("save_unreadable"), 1);
        // The rest of the slot is kept, in memory and in the file written in its place.
        EXPECT_TRUE(dm->saves[0].isActive);
        // Only the field with the wrong type falls back to its default. A single bad value does
        // not cost the player the slot around it.
        EXPECT_EQ(dm->saves[0].playerData.numTotalDeaths, 0);
        EXPECT_EQ(ReadSaves().saves[0].timeStampCreated, 5);
    }

    // A file the game wrote itself reads whole: nothing is set aside.
    Restart();
    traces.clear();
    NewManager();
    EXPECT_EQ(Traces("save_unreadable"), 0);
}

TEST_F(DataManagerTest, WithoutLoadingDataNothingReadsOrWritesTheFile) {
    // The file marks slot 0 as active, so a manager that read it in spite of the setting would be
    // noticed at once.
    std::string original = NrbfString::Wrap("{\"saves\": [{\"isActive\": true}, {}, {}]}");
    WriteFile(SavePath(), original);
    QAVDataManager* dm = NewManager(true, false);
    EXPECT_FALSE(dm->saves[0].isActive);  // not read
    // Each of these calls normally ends in a write. Here they may change memory only, and the file
    // must keep its exact bytes.
    dm->InitNewSaveData(0);
    dm->SelectSaveData(0);
    dm->SaveData();
    dm->DeleteSaveData(1);
    EXPECT_FALSE(dm->SaveDataToFile());
    EXPECT_EQ(ReadFile(SavePath()), original);
    EXPECT_EQ(Traces("save_written"), 0);
}

TEST_F(DataManagerTest, AFailedWriteIsLoggedNotReported) {
    QAVDataManager* dm = NewManager();
    std::string before = ReadFile(SavePath());
    traces.clear();
    fs::remove(SavePath());
    // A folder of that name blocks the write for any user, which removed write permission would
    // not do for root.
    fs::create_directory(SavePath());  // a folder where the file should go
    // Creating a slot gives the caller no sign of the failure. It shows in the log, in the missing
    // trace and in the result of SaveDataToFile.
    dm->InitNewSaveData(0);
    EXPECT_FALSE(dm->SaveDataToFile());
    EXPECT_TRUE(Logged("save file not written"));
    EXPECT_EQ(Traces("save_written"), 0);
    fs::remove(SavePath());
    // Once the path is free the same manager can write again, so a failed attempt does not stop
    // later saves.
    EXPECT_TRUE(dm->SaveDataToFile());
    EXPECT_EQ(Traces("save_written"), 1);
}

TEST_F(DataManagerTest, TheAccessorMakesAManagerWithTheGamesRecords) {
    // No manager exists yet, so the accessor has to create one, fill it with the game's own
    // records and start it before it returns. The records made by the fixture play no part here.
    QAVDataManager* dm = QAVDataManager::Instance();
    ASSERT_TRUE(dm);
    EXPECT_EQ(QAVDataManager::Instance(), dm);
    ASSERT_EQ(dm->stages.size(), 6u);
    EXPECT_EQ(dm->stages[0]->levels[0]->sceneName, "SceneLevel1a");
    EXPECT_TRUE(dm->playerData && dm->levelCompleted && dm->obstacleCompleted);
    EXPECT_FALSE(dm->achievements.empty() || dm->memos.empty() || dm->talents.empty());
    EXPECT_TRUE(dm->stages[0]->isUnlocked);
    EXPECT_TRUE(dm->achievementManager);
    // Ready at once: the file has been read (here: written, since there was none).
    EXPECT_TRUE(fs::exists(SavePath()));
    EXPECT_EQ(Traces("save_written"), 1);
    // The engine starts the component again in its normal order during these frames. A second run
    // would write the file once more and add a second AchievementManager.
    Frames(2);
    EXPECT_EQ(Traces("save_written"), 1);  // its first start does not run twice
    EXPECT_EQ(dm->GetComponents<AchievementManager>().size(), 1u);

    // A later duplicate (a scene that holds one too) removes itself and touches nothing.
    GameObject* other = GameObject::Create("QAVDataManager");
    auto* dup = other->AddComponent<QAVDataManager>();
    // The start is forced on the duplicate as well, since that is the moment at which it could
    // read or write the file. The frames after it give its removal time to take effect.
    dup->EnsureStarted();
    Frames(2);
    EXPECT_EQ(QAVDataManager::Instance(), dm);
    EXPECT_EQ(FindObjectsOfType<QAVDataManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AchievementManager>().size(), 1u);
    EXPECT_EQ(Traces("save_written"), 1);
}

// The game binary, run on an empty data folder and then on a damaged file.
TEST_F(DataManagerTest, TheFirstRunOfTheGameWritesTheSaveFile) {
    fs::path app = dir / "app";
    fs::create_directories(app);
    // Output and errors go to a file in the test folder, which is printed if the exit status is
    // not zero. Three frames without a window are enough for the game to start and write its save
    // file.
    auto run = [&] {
        std::string cmd = std::string(VOVIV_BINARY) + " --headless --frames 3 --data-dir " + dir.string() +
                          " --app-dir " + app.string() + " > " + (dir / "out.txt").string() + " 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run(), 0) << ReadFile(dir / "out.txt");
    // The file was written by another process, so these checks cover the whole start of the game
    // and not just a manager set up by the fixture.
    std::string bytes = ReadFile(SavePath());
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_EQ(Hex(bytes.substr(0, 22)), "0001000000ffffffff01000000000000000601000000");
    EXPECT_EQ(bytes.back(), '\x0b');
    SaveDataFile f = ReadSaves();
    ASSERT_EQ(f.saves.size(), 3u);
    for (auto& s : f.saves) EXPECT_FALSE(s.isActive);

    // Half of the file still has a valid header, but its length prefix now points past the end.
    // The game must exit normally all the same, keep the damaged bytes aside and write three new
    // slots.
    std::string damaged = bytes.substr(0, bytes.size() / 2);
    WriteFile(SavePath(), damaged);
    ASSERT_EQ(run(), 0) << ReadFile(dir / "out.txt");
    EXPECT_EQ(ReadFile(SavePath("vorlanquist_1.dat.unreadable")), damaged);
    EXPECT_EQ(ReadSaves().saves.size(), 3u);
}
