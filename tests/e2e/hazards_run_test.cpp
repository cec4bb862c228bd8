// The hazards fixture level through the binary in save slot 0: a memento held for its
// countdown is unlocked in the save file; one run through into the spikes leaves it locked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "state/NrbfString.hpp"
#include "tests/support/FixtureLevelContent.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool BinaryHasSlotFlag() {
    TempDir dir;
    const std::string out = dir.path() + "/help.txt";
    std::system((std::string(VOVIV_BINARY) + " --help > " + out + " 2>&1").c_str());
    return Slurp(out).find("--slot") != std::string::npos;
}

class HazardsRun : public ::testing::Test {
protected:
    // Plays the fixture in slot 0 with `script`; the save file's record of memento1a
    // (null when the slot does not list it).
    Json Run(const std::string& script, const std::string& trace) {
        const std::string input = dir.Write("run.input", script);
        const std::string data = dir.path() + "/data";
        std::string cmd = std::string(VOVIV_BINARY) + " --headless --content " + content.root() +
                          " --scene HazardsFixture --mode normal --slot 0 --input " + input + " --trace " + trace +
                          " --frames 1200 --data-dir " + data + " --app-dir " + dir.path() + "/app >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::string text;
        EXPECT_TRUE(NrbfString::Unwrap(Slurp(data + "/vorlanquist_1.dat"), text));
        Json file = Json::parse(text, nullptr, false);
        for (auto& m : file["saves"][0]["mementos"])
            if (m["id"] == "memento1a") return m;
        return nullptr;
    }
    static int Count(const std::string& trace, const std::string& what) {
        std::istringstream in(Slurp(trace));
        int n = 0;
        for (std::string l; std::getline(in, l);)
            if (l.find("\"event\":\"memento\"") != std::string::npos && l.find(what) != std::string::npos) ++n;
        return n;
    }

    TempDir dir;
    FixtureLevelContent content{std::string(VOVIV_TEST_FIXTURES) + "/level/HazardsFixture.json", "HazardsFixture"};
};

TEST_F(HazardsRun, AMementoHeldForItsCountdownIsUnlockedInTheSlotAndADeathBeforeItLeavesItLocked) {
    // The level's end saves through the between-levels loading scene.
    if (!BinaryHasSlotFlag() || !std::filesystem::exists(content.root() + "/scenes/SceneLoadingLevel.json"))
        GTEST_SKIP() << "needs --slot and the scene SceneLoadingLevel";
    {
        // A few steps left onto the memento, a wait, then right to the finish.
        const std::string trace = dir.path() + "/kept.jsonl";
        Json kept = Run("0.5 down Left\n0.9 up Left\n3.0 down Right\n18.0 quit\n", trace);
        EXPECT_EQ(Count(trace, "\"obtained\""), 1);
        ASSERT_TRUE(kept.is_object());
        EXPECT_EQ(kept["isUnlocked"], true);
    }
    std::filesystem::remove_all(dir.path() + "/data");
    {
        // Left through the memento into the spikes, well within 1.5 s.
        const std::string trace = dir.path() + "/lost.jsonl";
        Json lost = Run("0.5 down Left\n2.5 up Left\n5.0 quit\n", trace);
        EXPECT_EQ(Count(trace, "\"cancelled\""), 1);
        EXPECT_EQ(Count(trace, "\"obtained\""), 0);
        if (lost.is_object()) {
            EXPECT_EQ(lost["isUnlocked"], false);
        }
    }
}

}  // namespace
