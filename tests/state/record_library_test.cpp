/*
 * Writes small JSON record files into a temporary content folder and checks what RecordLibrary
 * answers for keys of the form FILE/NAME. The fixture points Content at that folder and clears the
 * library, a test may add files with Put, and Get or GetAny then reads them. The library keeps
 * what it has read, failures included, until Clear. A test therefore has to write its files before
 * the first lookup that touches them. Library and content root are shared by the whole process, so
 * TearDown resets both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Content.hpp"
#include "state/LevelData.hpp"
#include "state/RecordLibrary.hpp"
#include "state/StageData.hpp"
#include "tests/support/TestPaths.hpp"

namespace fs = std::filesystem;

// A content folder of its own with a few record files.
class RecordLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests within one process reuse the path, which works because TearDown removes it.
        root = fs::temp_directory_path() / ("voviv-records-" + std::to_string(::getpid()));
        fs::create_directories(root / "records");
        Content::SetRoot(root.string());
        RecordLibrary::Clear();
        // Keys differ from ids here, so a lookup by "saw1" instead of "saw" would not find the
        // record.
        Put("obstacles", R"({"class": "ObstacleData", "records": [
            {"key": "saw", "id": "saw1", "kind": 4}, {"key": "pit", "id": "pit1"}]})");
        // Both levels refer to obstacles/saw, which is what the sharing test needs.
        Put("levels", R"({"class": "LevelData", "records": [
            {"key": "a", "id": "levela", "obstacles": ["obstacles/saw", "obstacles/pit"]},
            {"key": "b", "id": "levelb", "obstacles": ["obstacles/saw"], "deathNote": null}]})");
    }
    void TearDown() override {
        RecordLibrary::Clear();
        Content::SetRoot(VOVIV_SOURCE_CONTENT);
        fs::remove_all(root);
    }
    void Put(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next library call. Writing a name again replaces the old content.
        std::ofstream(root / "records" / (file + ".json")) << text;
    }
    fs::path root;
};

TEST_F(RecordLibraryTest, OneEntryInTwoLevelsIsOneObject) {
    std::string error;
    auto a = RecordLibrary::Get<LevelData>("levels/a", &error);
    auto b = RecordLibrary::Get<LevelData>("levels/b", &error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(a->key, "levels/a");
    ASSERT_EQ(a->obstacles.size(), 2u);
    // Compares the pointers: two equal copies of the saw would fail.
    EXPECT_EQ(a->obstacles[0], b->obstacles[0]);
    EXPECT_EQ(a->obstacles[0]->kind, ObstacleData::Kind::Boss);
    EXPECT_EQ(a->obstacles[1]->id, "pit1");
    EXPECT_EQ(b->deathNote, nullptr);
    EXPECT_EQ(RecordLibrary::Get<LevelData>("levels/a"), a);  // read once
}

TEST_F(RecordLibraryTest, BadFilesAndKeysAreReportedWithTheirPlace) {
    Put("dup", R"({"class": "MemoData", "records": [{"key": "x", "id": "1"}, {"key": "x", "id": "2"}]})");
    Put("typo", R"({"class": "MemoData", "records": [{"key": "x", "idd": "1"}]})");
    Put("wrongtype", R"({"class": "MemoData", "records": [{"key": "x", "isUnlocked": true}]})");
    Put("dangling", R"({"class": "LevelData", "records": [{"key": "x", "obstacles": ["obstacles/nothing"]}]})");
    Put("kind", R"({"class": "LevelData", "records": [{"key": "x", "obstacles": ["levels/a"]}]})");
    // The loop runs through two files: loopa/x needs loopb/y, which needs loopa/x again.
    Put("loopa", R"({"class": "StageData", "records": [{"key": "x", "levels": ["loopb/y"]}]})");
    Put("loopb", R"({"class": "StageData", "records": [{"key": "y", "achievements": ["loopa/x"]}]})");
    Put("noclass", R"({"records": []})");
    Put("nokey", R"({"class": "MemoData", "records": [{"id": "1"}]})");
    struct Case {
        const char* key;
        const char* mentions;
    } cases[] = {
        {"dup/x", "used twice"},
        {"typo/x", "idd"},
        {"wrongtype/x", "isUnlocked"},  // progress is not authored
        {"dangling/x", "obstacles/nothing"},
        {"kind/x", "levels/a"},
        {"loopa/x", "refer back"},
        {"noclass/x", "record class"},
        {"nokey/x", "key"},
        {"missing/x", "missing"},
        {"nofile", "FILE/NAME"},
        {"../levels/a", "record file name"},
        {"obstacles/nothing", "no record"},
    };
    for (auto& c : cases) {
        // A fresh string for each case, so an earlier message cannot satisfy a later one.
        std::string error;
        EXPECT_EQ(RecordLibrary::GetAny(c.key, &error), nullptr) << c.key;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.key << ": " << error;
    }
    // A good file is unaffected by the bad ones.
    EXPECT_NE(RecordLibrary::Get<ObstacleData>("obstacles/pit"), nullptr);
}

TEST_F(RecordLibraryTest, AFileThatFailedIsReadOnceAndAnswersWithItsFirstError) {
    Put("typo", R"({"class": "MemoData", "records": [{"key": "x", "idd": "1"}, {"key": "y"}]})");
    std::string first, again, other;
    EXPECT_EQ(RecordLibrary::GetAny("typo/x", &first), nullptr);
    // Mended on disk: the run still answers from what it read, so it never reads the file again.
    Put("typo", R"({"class": "MemoData", "records": [{"key": "x"}, {"key": "y"}]})");
    EXPECT_EQ(RecordLibrary::GetAny("typo/x", &again), nullptr);
    // Record y has no fault of its own, but one bad record fails its whole file, so y gets the
    // error raised for x.
    EXPECT_EQ(RecordLibrary::GetAny("typo/y", &other), nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(other, first);
    EXPECT_TRUE(RecordLibrary::LoadFile("typo", &other).empty());
    RecordLibrary::Clear();
    EXPECT_NE(RecordLibrary::GetAny("typo/x"), nullptr) << "a cleared library reads again";
}
