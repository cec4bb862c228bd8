/*
 * Exercises the storage layer on real files: preferences, JSON text laid over records, and plain
 * file reads and writes. A fixture gives each test a folder of its own and collects the log lines,
 * and three aliases of it group the tests by subject. The folders, the preferences and the log
 * sink are shared by the whole process, so the fixture puts back the first two and drops its sink
 * when a test ends. Much of the input is damaged or out of range on purpose, and the tests fix
 * which damage is ignored, which falls back and which is an error.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/Json.hpp"
#include "platform/store/PlayerPrefs.hpp"

namespace fs = std::filesystem;

namespace {
// `Fields` names each member once, and both reading and writing go through it. A member left out
// here would be neither written nor read.
struct TestInner {
    int level = 1;
    std::string name = "inner";
    void Fields(Archive& a) { a("level", level)("name", name); }
};

// Stored as its number: `One` is written as 1, and a 2 in the text reads as `Two`.
enum class TestKind { Zero, One, Two };

// One field of each kind the archive is asked to handle. The order of the calls in `Fields` is the
// order in the written text; "zeta" comes first, so sorting by name would be noticed. The initial
// values matter too, as the tests recognise an ignored key by finding them unchanged.
struct TestRecord {
    std::string zeta = "z";
    int count = 5;
    float ratio = 0.1f;
    bool flag = true;
    TestKind kind = TestKind::One;
    std::vector<int> list{1, 2};
    TestInner inner;
    void Fields(Archive& a) {
        a("zeta", zeta)("count", count)("ratio", ratio)("flag", flag)("kind", kind)("list", list)("inner", inner);
    }
};

// A fresh folder per test, removed afterwards.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's folders.
        // An earlier process may have had the same id, so leftovers are removed before the folder
        // is made.
        dir = fs::temp_directory_path() / ("voviv-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        oldData = Folders::persistentDataPath();
        oldApp = Folders::applicationDataPath();
        // The sink holds `this`, so it has to be taken away before the fixture is destroyed;
        // `TearDown` does that.
        Debug::SetSink([this](LogLevel, const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The old folders go back before the reload, so the preferences are read from there and
        // not from the folder about to be deleted. The sink goes last, while `logs` still exists
        // to receive anything the reload reports.
        Folders::SetPersistentData(oldData);
        Folders::SetApplicationData(oldApp);
        PlayerPrefs::Reload();
        fs::remove_all(dir);
        Debug::SetSink(nullptr);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
    std::string oldData, oldApp;
    // Lines of every level, in order of arrival. Tests compare the exact count, so an extra
    // message from the code under test makes them fail.
    std::vector<std::string> logs;
};
}  // namespace

using StorePrefs = StoreTest;

TEST_F(StorePrefs, StringsIntsAndFloatsByKeyLiveInThePersistentDataFolder) {
    Folders::SetPersistentData(Path("data"));
    Folders::SetApplicationData(Path("app"));
    EXPECT_EQ(Folders::persistentDataPath(), Path("data"));
    EXPECT_EQ(Folders::applicationDataPath(), Path("app"));
    PlayerPrefs::Reload();

    EXPECT_FALSE(PlayerPrefs::HasKey("Language"));
    EXPECT_EQ(PlayerPrefs::GetString("Language", "English"), "English");
    EXPECT_EQ(PlayerPrefs::GetInt("Lives", 3), 3);
    PlayerPrefs::SetString("Language", "Chinese");
    PlayerPrefs::SetInt("Lives", -2);
    PlayerPrefs::SetFloat("Volume", 0.1f);
    // Nothing was called to save: the setters alone have produced the file.
    EXPECT_TRUE(fs::exists(Path("data/prefs.json"))) << "written through into the folder";

    PlayerPrefs::Reload();  // read back from the file
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "Chinese");
    EXPECT_EQ(PlayerPrefs::GetInt("Lives"), -2);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("Language", 7), 7) << "a key of another type reads as the fallback";
    EXPECT_TRUE(PlayerPrefs::HasKey("Volume"));
    PlayerPrefs::DeleteKey("Volume");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Volume"));
    EXPECT_TRUE(PlayerPrefs::HasKey("Lives"));

    // Another folder holds other preferences; a damaged file starts empty.
    Folders::SetPersistentData(Path("other"));
    // No reload comes between, so changing the folder is enough to put the old one's keys out of
    // sight.
    EXPECT_FALSE(PlayerPrefs::HasKey("Lives"));
    // The file is damaged while the preferences point at the other folder, and is met only after
    // switching back.
    ASSERT_TRUE(Files::WriteAtomic(Path("data/prefs.json"), "{ not json"));
    Folders::SetPersistentData(Path("data"));
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Lives"));
    EXPECT_EQ(PlayerPrefs::GetInt("Lives", 9), 9);
    // One report in all, although the folder switch, the reload and two lookups came after the
    // damage.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("prefs.json"), std::string::npos);

    // Missing parents are made along the way, unlike in `WriteAtomic`, which fails when the folder
    // is absent.
    EXPECT_TRUE(Folders::Ensure(Path("deep/er/still")));
    EXPECT_TRUE(fs::is_directory(Path("deep/er/still")));
}

TEST_F(StorePrefs, HostileValuesFallBackAndHostileFilesStartEmpty) {
    Folders::SetPersistentData(Path("data"));
    ASSERT_TRUE(Folders::Ensure(Path("data")));
    // 4294967296 is 2 to the 32nd and would wrap to 0 in an int, -2147483649 is one below the
    // smallest int, and 1e300 is beyond a float. "typed" has a number for its type and "bare" is
    // no object at all. Each bad entry falls back by itself, so "ok" beside them is still read.
    ASSERT_TRUE(Files::WriteAtomic(Path("data/prefs.json"), R"({
        "big": {"type": "int", "value": 4294967296}, "low": {"type": "int", "value": -2147483649},
        "huge": {"type": "float", "value": 1e300}, "ok": {"type": "float", "value": 0.5},
        "typed": {"type": 4.5, "value": "x"}, "bare": 7 })"));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("big", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("low", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("huge", 2), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("ok", 2), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("typed", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetString("bare", "d"), "d");

    // Nested past the limit: a damaged file like any other, and the preferences start empty.
    logs.clear();
    // 100000 open brackets would exhaust the stack of a parser that recursed without a limit. The
    // valid-looking "ok" key must not survive either, since the file is rejected as a whole.
    ASSERT_TRUE(Files::WriteAtomic(Path("data/prefs.json"),
                                   "{\"ok\": " + std::string(100000, '[') + std::string(100000, ']') + "}"));
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("ok"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("nested"), std::string::npos) << logs[0];
}

using StoreJson = StoreTest;

TEST_F(StoreJson, AnOverlayKeepsMissingKeysAndIgnoresUnknownOrMistypedOnes) {
    TestRecord r;
    std::string error;
    // The call succeeds in spite of the bad keys: "ratio", "list" and "zeta" are skipped one by
    // one, while "count", "flag" and "kind" around them are taken. The nested object is overlaid
    // in the same way, so its "name" stays.
    ASSERT_TRUE(JsonText::Overlay(R"({
        "count": 9, "unknown": [1, 2], "ratio": "high", "flag": false, "kind": 2,
        "list": "nope", "inner": {"level": 4, "extra": true}, "zeta": null })",
                                  r, &error))
        << error;
    EXPECT_EQ(r.count, 9);
    EXPECT_EQ(r.ratio, 0.1f) << "a wrongly typed key is ignored";
    EXPECT_FALSE(r.flag);
    EXPECT_EQ(r.kind, TestKind::Two);
    EXPECT_EQ(r.list, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.inner.level, 4);
    EXPECT_EQ(r.inner.name, "inner") << "a missing key keeps the initial value";
    EXPECT_EQ(r.zeta, "z");

    struct Case {
        const char* text;
        // What `count` holds afterwards. 5 is its initial value and so means ignored: 3.0 is
        // accepted as a whole number, while 3.5 is neither rounded nor cut.
        int count;
    } cases[] = {{R"({"count": 3.0})", 3}, {R"({"count": 3.5})", 5}, {R"({"count": true})", 5}};
    for (auto& c : cases) {
        TestRecord t;
        ASSERT_TRUE(JsonText::Overlay(c.text, t)) << c.text;
        EXPECT_EQ(t.count, c.count) << c.text;
    }

    for (const char* bad : {"", "[1, 2]", "{\"count\": 1", "42"}) {
        TestRecord t;
        // 11 is neither the initial 5 nor the 1 in the cut-off text, so both a reset and a partial
        // read would show.
        t.count = 11;
        EXPECT_FALSE(JsonText::Overlay(bad, t, &error)) << bad;
        EXPECT_EQ(t.count, 11) << "untouched";
    }

    // A number the field cannot hold is an error even here: the file is not what it claims.
    for (const char* far : {R"({"count": 99999999999})", R"({"count": -2147483649})", R"({"count": 9.3e18})",
                            R"({"ratio": 1e39})", R"({"ratio": -3.5e38})", R"({"inner": {"level": 1e300}})"}) {
        // The limits are probed closely: -2147483649 is one below the smallest int, 9.3e18 is just
        // over what 64 signed bits hold, and -3.5e38 is just past the largest float in size. The
        // last case shows that a nested field fails the whole text too. Preferences differ here,
        // as they fall back for such a value.
        TestRecord t;
        error.clear();
        EXPECT_FALSE(JsonText::Overlay(far, t, &error)) << far;
        EXPECT_NE(error.find("out of range"), std::string::npos) << far << ": " << error;
    }
}

TEST_F(StoreJson, AListWithAWronglyTypedElementIsWronglyTypedAsAWhole) {
    TestRecord r;
    ASSERT_TRUE(JsonText::Overlay(R"({"list": [1, "bad", 3], "count": 7})", r));
    EXPECT_EQ(r.list, (std::vector<int>{1, 2})) << "ignored like any wrongly typed key, not read as 1 0 3";
    EXPECT_EQ(r.count, 7);
    // The new elements replace the old list and are not added to it; otherwise 1 and 2 would still
    // lead.
    ASSERT_TRUE(JsonText::Overlay(R"({"list": [4, 5, 6]})", r));
    EXPECT_EQ(r.list, (std::vector<int>{4, 5, 6}));

    std::string error;
    // The strict reader turns the mistyped element into an error. Its message joins the source
    // name given by the caller, the path to the element, counted from 0, and what was expected.
    EXPECT_FALSE(JsonText::ReadStrict(R"({"list": [1, "bad", 3]})", r, "records/test.json", &error));
    EXPECT_EQ(error, "records/test.json: list[1]: expects a whole number");
}

TEST_F(StoreJson, PrettyWritingKeepsDeclarationOrderAndShortestFloats) {
    TestRecord r;
    r.ratio = 0.1f;
    r.inner.name = "a\"b";
    // Four spaces a level and no newline at the end. The ratio must appear as 0.1: widened to a
    // double first, it would come out as 0.10000000149 or so.
    const std::string expected =
        "{\n"
        "    \"zeta\": \"z\",\n"
        "    \"count\": 5,\n"
        "    \"ratio\": 0.1,\n"
        "    \"flag\": true,\n"
        "    \"kind\": 1,\n"
        "    \"list\": [\n"
        "        1,\n"
        "        2\n"
        "    ],\n"
        "    \"inner\": {\n"
        "        \"level\": 1,\n"
        "        \"name\": \"a\\\"b\"\n"
        "    }\n"
        "}";
    EXPECT_EQ(JsonText::Write(r), expected);

    // What is written reads back the same.
    TestRecord back;
    // These fields are moved off their initial values first. A fresh record already equals what
    // was written, so an overlay that did nothing would pass unnoticed.
    back.count = 0;
    back.ratio = 0;
    back.list.clear();
    ASSERT_TRUE(JsonText::Overlay(JsonText::Write(r), back));
    EXPECT_EQ(JsonText::Write(back), expected);
    // The float must come back equal, not merely close. 3.4028235e38 is the largest one, so text
    // rounded upwards would be refused as out of range.
    for (float f : {1e-7f, 3.4028235e38f, 0.3f, 123456.7f}) {
        TestRecord x, y;
        x.ratio = f;
        ASSERT_TRUE(JsonText::Overlay(JsonText::Write(x), y));
        EXPECT_EQ(y.ratio, f);
    }
}

using StoreFiles = StoreTest;

TEST_F(StoreFiles, AReplacingWriteGoesThroughATemporaryFileAndARename) {
    const std::string save = Path("save.json");
    ASSERT_TRUE(Files::WriteAtomic(save, "old"));
    // A second name for the old file: an in-place write would change it too.
    fs::create_hard_link(save, Path("old-link"));
    std::string error;
    ASSERT_TRUE(Files::WriteAtomic(save, "new contents", &error)) << error;
    EXPECT_EQ(Files::Read(save, Files::kSaveBytes), std::optional<std::string>("new contents"));
    // The rename gives the name to a new file, and the link still leads to the old contents.
    EXPECT_EQ(Files::Read(Path("old-link"), Files::kSaveBytes), std::optional<std::string>("old"));
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old-link", "save.json"})) << "no temporary file is left";

    // A failed write leaves the old file whole and says why.
    fs::create_directories(Path("blocked"));
    ASSERT_TRUE(Files::WriteAtomic(Path("blocked/file"), "keep"));
    // Without write permission on the folder no temporary file can be made in it. The file itself
    // stays writable, so writing in place would succeed and lose "keep".
    fs::permissions(Path("blocked"), fs::perms::owner_read | fs::perms::owner_exec);
    error.clear();
    bool wrote = Files::WriteAtomic(Path("blocked/file"), "lost", &error);
    // Given back before the checks, so that the folder can be deleted even if one of them fails.
    fs::permissions(Path("blocked"), fs::perms::owner_all);
    // Root is not held back by permissions, so the write may succeed there and the result is not
    // checked.
    if (::geteuid() != 0) {
        EXPECT_FALSE(wrote);
        EXPECT_NE(error.find("blocked"), std::string::npos) << error;
        EXPECT_EQ(Files::Read(Path("blocked/file"), Files::kSaveBytes), std::optional<std::string>("keep"));
    }
    EXPECT_FALSE(Files::WriteAtomic(Path("missing/dir/file"), "x", &error));
    EXPECT_FALSE(Files::Read(Path("missing/dir/file"), Files::kSaveBytes));

    EXPECT_EQ(Files::Join("a/b", "c.txt"), "a/b/c.txt");
    EXPECT_TRUE(Files::Rename(save, Path("moved.json")));
    EXPECT_TRUE(Files::Exists(Path("moved.json")));
    EXPECT_TRUE(Files::Remove(Path("moved.json")));
    EXPECT_FALSE(Files::Exists(Path("moved.json")));
}

TEST_F(StoreFiles, OnlyARegularFileWithinItsLimitIsRead) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
    fs::create_directories(Path("folder"));
    // 64 bytes is exactly the limit passed below and 65 is one over it: the limit itself is still
    // allowed.
    std::ofstream(Path("full")) << std::string(64, 'x');
    std::ofstream(Path("over")) << std::string(65, 'x');
    struct Case {
        std::string path;
        const char* says;  // empty: read
    } cases[] = {
        {Path("pipe"), "not a regular file"},  // a pipe with no writer would block for ever
        {"/dev/zero", "not a regular file"},   // a device would be read until memory ran out
        {Path("folder"), "folder"},
        {Path("absent"), "no such file"},
        {Path("over"), "larger than 64 bytes"},
        {Path("full"), ""},
    };
    for (auto& c : cases) {
        std::string error;
        auto text = Files::Read(c.path, 64, &error);
        EXPECT_EQ(text.has_value(), !*c.says) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << " -> " << error;
    }
    // `Missing` answers only whether the path is absent. A pipe exists though it cannot be read,
    // so a failed `Read` does not by itself mean that there is no file.
    EXPECT_FALSE(Files::Missing(Path("pipe")));
    EXPECT_TRUE(Files::Missing(Path("absent")));
}
