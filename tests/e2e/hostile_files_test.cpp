// Damaged content, save and preference files against the real binary: every one stops the run
// with one line that names the file, or (saves, preferences) is set aside while the game starts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "state/NrbfString.hpp"

#include "tests/support/ReplayRun.hpp"
#include "tests/support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {
using replay::Quote;
using replay::ReadAll;

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}
std::string Deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

struct Outcome {
    int code = -1;
    std::string err;
    double seconds = 0;
    size_t Lines() const {
        size_t n = 0;
        std::istringstream in(err);
        for (std::string l; std::getline(in, l);) n += !l.empty();
        return n;
    }
};

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("voviv-hostile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh copy of the game's content to damage.
    fs::path FreshContent() {
        fs::path c = dir / "content";
        fs::remove_all(c);
        fs::copy(VOVIV_SOURCE_CONTENT, c, fs::copy_options::recursive);
        return c;
    }
    Outcome Start(const fs::path& content, const std::vector<std::string>& extra = {}) {
        std::string cmd = "cd " + Quote(dir.string()) + " && timeout 60 " + Quote(VOVIV_BINARY) +
                          " --headless --frames 3 --content " + Quote(content.string()) + " --data-dir " +
                          Quote((dir / "data").string()) + " --app-dir " + Quote((dir / "app").string());
        for (auto& a : extra) cmd += " " + Quote(a);
        cmd += " >/dev/null 2>err.txt";
        auto t0 = std::chrono::steady_clock::now();
        int status = std::system(cmd.c_str());
        Outcome r;
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = ReadAll(dir / "err.txt");
        return r;
    }
    fs::path dir;
};
}  // namespace

TEST_F(HostileFiles, EveryDamagedContentFileStopsTheStartNamingFileAndPlace) {
    struct Case {
        const char* file;
        const char* find;     // replaced by `replace`; empty: the whole file becomes `replace`
        std::string replace;
        const char* named;    // what the line must say besides the file
        bool hung = false;    // once a hang: refused within a second
    } cases[] = {
        {"records/game.json", "", "{\"class\": \"GameRecords\", \"records\": [", "line"},
        {"records/achievements.json", "\"achievementType\": 1", "\"achievementType\": 1, \"colour\": 2", "colour"},
        {"records/obstacles.json", "\"kind\": 0", "\"kind\": \"zero\"", "kind", true},
        {"records/talents.json", "", "{\"class\": \"TalentData\", \"records\": " + Deep(300) + "}", "nested"},
        {"resources/QAV/QAVCheckPoint.json", "\"size\": [1, 3]", "\"size\": [1e30, 3]", "size"},
        {"templates/BGMusicManager.json", "\"loop\": true", "\"loop\": 7", "loop"},
        // Broken only where it is instantiated: a reference within the instance that cannot resolve.
        {"templates/BGMusicManager.json", "\"primaryAudioSource\": \".\"", "\"primaryAudioSource\": \"./Speaker\"", "Speaker"},
        {"templates/VovivDeadBody.json", "\"size\": [1.2, 0.4]", "\"size\": [1.2, 0.4]}, {\"type\": \"CircleCollider2D\", \"radius\": 1e38", "radius"},
        {"templates/VovivDeadHead.json", "\"name\": \"VovivDeadHead\",", "\"name\": \"VovivDeadHead\", \"position\": [1e30, 0],", "position"},
        {"templates/Voviv.json", "\"size\": [0.7, 1.4]", "\"size\": [0.7, 1.4], \"sizee\": 1", "sizee"},
        {"animators/Voviv.json", "\"length\": 0.5", "\"length\": \"half\"", "length"},
        {"animators/Voviv.json", "\"function\": \"FootStep\", \"int\": 0", "\"function\": \"FootStep\", \"int\": \"left\"", "int"},
        {"animators/Voviv.json", "\"loop\": true, \"sprite\": \"boy_walk\"", "\"loop\": true, \"sprit\": \"boy_walk\"", "sprit"},
        {"animators/Voviv.json", "\"function\": \"FootStep\"", "\"function\": \"FootStepp\"", "FootStepp"},
        {"layers.json", "", "{\"layers\": {\"8\": 8}}", "layers"},
        {"sorting-layers.json", "", "{\"sortingLayers\": [\"Background\", 3]}", "sortingLayers"},
        {"scene-list.json", "", "{\"scenes\": [\"SceneStartup\", 5]}", "scenes[1]"},
        {"audio/clips.json", "\"name\": \"sfx_jump\"", "\"name\": \"sfx_jump\", \"volume\": 1", "volume"},
        {"audio/clips.json", "", "{\"clips\": [{\"name\": \"x\", \"length\": 1e308}]}", "length", true},
        {"audio/clips.json", "", "{\"clips\": [{\"name\": \"x\", \"length\": 1, \"layers\": [{\"every\": 1e-30}]}]}", "every", true},
        {"sprites.json", "\"size\": [0.8, 1.5]", "\"size\": [\"wide\", 1.5]", "size"},
        {"terms/general.tsv", "", "Key\tEnglish\nGeneral/january\tJanuary\textra\n", "general.tsv"},
        {"scenes/SceneStartup.json", "", "{\"scene\": \"SceneStartup\", \"objects\": " + Deep(100000) + "}", "nested"},
        {"scenes/SceneStartup.json", "", "{\"scene\": \"SceneStartup\", \"objects\": [{\"name\": 5, \"template\": \"BloodSplat\"}]}", "name"},
        // Scenes after the first are read at start too.
        {"scenes/SceneMap.json", "", "", "SceneMap.json"},
        {"scenes/SceneLoadingLevel.json", "", "", "SceneLoadingLevel.json"},
        // Values that once drew or played wrong without a word.
        {"templates/Voviv.json", "\"sortingLayerName\": \"Characters\"", "\"sortingLayerName\": \"Charactres\"", "Charactres"},
        {"templates/Voviv.json", "\"size\": [0.7, 1.4]", "\"size\": [-0.7, 1.4]", "size"},
        {"templates/VovivDeadHead.json", "\"radius\": 0.24", "\"radius\": -0.24", "radius"},
        {"animators/Voviv.json", "\"length\": 0.5", "\"length\": 0", "length"},
        {"animators/Voviv.json", "\"time\": 0.125, \"function\": \"FootStep\"", "\"time\": -0.125, \"function\": \"FootStep\"", "time"},
        // Not a file to read: refused at once, never waited on.
        {"layers.json", "", "", "regular", true},
        {"sprites.json", "", "", "MiB", true},
        // a menu entry whose handler nobody has: the button would be dead
        {"scenes/SceneMainMenu.json", "\"MenuContinueSelected\"", "\"MenuContinueSelectd\"", "MainMenu/Menu/Continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + (c.find[0] ? c.find : "whole file"));
        fs::path content = FreshContent();
        fs::path file = content / c.file;
        std::string text = ReadAll(file);
        if (std::string(c.named) == "regular") {
            fs::remove(file);
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else if (std::string(c.named) == "MiB") {
            WriteAll(file, "{\"sprites\": [" + std::string(3 << 20, ' ') + "]}");
        } else if (c.find[0]) {
            auto at = text.find(c.find);
            ASSERT_NE(at, std::string::npos) << "the fixture text is not in the file";
            text.replace(at, std::string(c.find).size(), c.replace);
        } else {
            text = c.replace;
        }
        if (fs::is_regular_file(file) && std::string(c.named) != "MiB") WriteAll(file, text);
        Outcome r = Start(content);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.Lines(), 1u) << r.err;
        EXPECT_NE(r.err.find(fs::path(c.file).filename().string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("scene:"), std::string::npos) << "refused before the first scene";
        // A hang ran 33 s or for ever; these are refused before any scene is built, and the
        // sanitizer build on a loaded machine runs many times slower.
#if defined(__SANITIZE_ADDRESS__)
        constexpr double kAtOnce = 15.0;
#else
        constexpr double kAtOnce = 5.0;
#endif
        if (c.hung) { EXPECT_LT(r.seconds, kAtOnce) << "refused at once"; }
    }
}

TEST_F(HostileFiles, ADeeplyNestedSaveOrPreferenceFileIsSetAsideAndTheGameStarts) {
    fs::path save = dir / "data" / "vorlanquist_1.dat";
    fs::path prefs = dir / "data" / "prefs.json";
    const std::string deepSave = NrbfString::Wrap("{\"saves\": [" + Deep(100000) + "]}");
    WriteAll(save, deepSave);
    WriteAll(prefs, "{\"Language\": " + Deep(100000) + "}");
    Outcome r = Start(VOVIV_SOURCE_CONTENT);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadAll(dir / "data" / "vorlanquist_1.dat.unreadable"), deepSave) << "kept byte for byte";
    EXPECT_NE(ReadAll(save), deepSave) << "a new save file in its place";
    EXPECT_NE(r.err.find("prefs.json"), std::string::npos) << r.err;
}

TEST_F(HostileFiles, AScriptWithAByteOrderMarkPlaysAndBadBytesShowEscaped) {
    WriteAll(dir / "bom.input", "\xEF\xBB\xBF" "0.02 quit\n");
    Outcome r = Start(VOVIV_SOURCE_CONTENT, {"--input", (dir / "bom.input").string()});
    EXPECT_EQ(r.code, 0) << r.err;

    WriteAll(dir / "ctl.input", "0 down \x01\x1b[2J\n");
    r = Start(VOVIV_SOURCE_CONTENT, {"--input", (dir / "ctl.input").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("\\x01\\x1b[2J"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw control byte reaches the terminal";
}

TEST_F(HostileFiles, ArgumentsThatWouldFallBackToADefaultAreRefused) {
    fs::create_directories(dir / "folder.input");
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--data-dir", ""}, {"--app-dir", ""}, {"--scene", ""}, {"--language", ""}, {"--input", (dir / "folder.input").string()}}) {
        Outcome r = Start(VOVIV_SOURCE_CONTENT, args);
        EXPECT_EQ(r.code, 2) << args[0] << " -> " << r.err;
        EXPECT_EQ(r.Lines(), 1u) << args[0] << " -> " << r.err;
    }

    // A data folder that cannot be written: root ignores permissions, so a folder in the way of
    // the probe file stands for it.
    fs::create_directories(dir / "data" / ".voviv-write-check" / "x");
    Outcome r = Start(VOVIV_SOURCE_CONTENT);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.Lines(), 1u) << r.err;
    EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
}

TEST_F(HostileFiles, FilesThatAreNotFilesOrTooLargeAreNeverWaitedOnOrRead) {
    // A wait is the 60 s timeout; a start that waits on nothing costs about what a plain one
    // does, whatever the build and the machine's load.
    const double kAtOnce = 3 * Start(VOVIV_SOURCE_CONTENT).seconds + 2.0;
    const fs::path prefs = dir / "data" / "prefs.json";
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string million = "{";
    for (int i = 0; i < 1000000; ++i) million += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    million += "}";
    // Preferences: the game starts without them, and says why.
    for (const std::string kind : {"pipe", "device", "a million keys"}) {
        SCOPED_TRACE(kind);
        fs::remove(prefs);
        if (kind == "pipe") { ASSERT_EQ(::mkfifo(prefs.c_str(), 0644), 0); }
        if (kind == "device") fs::create_symlink("/dev/zero", prefs);
        if (kind == "a million keys") WriteAll(prefs, million);
        Outcome r = Start(VOVIV_SOURCE_CONTENT);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_LT(r.seconds, kAtOnce);
        EXPECT_NE(r.err.find("warning: " + prefs.string() + ": not read"), std::string::npos) << r.err;
    }
    fs::remove(prefs);
    // A host timeline named on the command line that cannot be read is refused, as a missing one is.
    for (const std::string& host : {fifo.string(), std::string("/dev/zero")}) {
        Outcome r = Start(VOVIV_SOURCE_CONTENT, {"--host", host});
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(r.Lines(), 1u) << r.err;
        EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        EXPECT_LT(r.seconds, kAtOnce);
    }
    // A trace into a pipe nobody reads is skipped, with a warning.
    Outcome r = Start(VOVIV_SOURCE_CONTENT, {"--trace", fifo.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("nobody reads"), std::string::npos) << r.err;
    EXPECT_LT(r.seconds, kAtOnce);
}

TEST_F(HostileFiles, AnUnwritableTraceAnAmbiguousLanguageAndARepeatedFlagAreRefused) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--trace", "/dev/full"}, {"--language", "i"}, {"--slot", "0", "--slot", "1"}, {"--headless"}}) {
        Outcome r = Start(VOVIV_SOURCE_CONTENT, args);
        EXPECT_EQ(r.code, 2) << args[0] << " -> " << r.err;
        EXPECT_EQ(r.Lines(), 1u) << args[0] << " -> " << r.err;
    }
    Outcome r = Start(VOVIV_SOURCE_CONTENT, {"--language", "chin"});
    EXPECT_EQ(r.code, 0) << "a part of one name still picks it: " << r.err;
}
