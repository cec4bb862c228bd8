// The world map through the binary, on a save slot with stage 1 beaten (or the game completed):
// the scripted walks of tests/replays/SceneMap-*.input start a story run from node 1, a speed
// run from the special node and a reality run that passes the intro level; and a frame of the
// map with the level selection open, in both languages; a panel opened over the map hides it.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "state/NrbfString.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

// Reads a whole file as raw bytes, because the save is handed to NrbfString::Unwrap and a
// text-mode change would alter it. A file that cannot be opened gives an empty string rather than
// an error, so callers notice it only through their own checks.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The replays directory is a sibling of the fixtures directory, so the path climbs one level from
// VOVIV_TEST_FIXTURES.
std::string ReplayPath(const std::string& name) { return std::string(VOVIV_TEST_FIXTURES) + "/../replays/" + name; }

// Each test prepares a data directory, runs the binary as a separate process and judges it by its
// exit code, its trace or its screenshot. Nothing passes between runs except files under dir.
class WorldMapRun : public ::testing::Test {
protected:
    // Each run of a test must use these same directories, or the map would not find the save that
    // PrepareSave edited. The paths go into the shell command unquoted, so the temporary
    // directory's path must hold no spaces or shell characters.
    std::string Common() const {
        return " --data-dir " + dir.path() + "/data --app-dir " + dir.path() + "/app";
    }
    // Slot 0 gets a new game, then its stage 1 (levels 1a-1d) is beaten and stage 2 opened.
    void PrepareSave(bool completed) {
        // One frame of the map is enough for the binary to write its own save. Editing that file
        // keeps the test free of a full copy of the save's layout; only the fields touched below
        // have to keep their names.
        ASSERT_EQ(std::system((std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --frames 1" +
                               Common() + " >/dev/null 2>&1")
                                  .c_str()),
                  0);
        // The numbering differs by place: the file name ends in 1, while the command line and the
        // saves array both count this slot as 0.
        const std::string path = dir.path() + "/data/vorlanquist_1.dat";
        std::string text;
        ASSERT_TRUE(NrbfString::Unwrap(Slurp(path), text));
        Json file = Json::parse(text);
        Json& slot = file["saves"][0];
        // Ids are compared as text, both ends included. "level1c" falls inside the range,
        // "level2a" sorts after "level1d", and an id such as "level10" would sort before "level1a"
        // because '0' comes before 'a'.
        for (Json& l : slot["levels"])
            if (std::string id = l["id"]; id >= "level1a" && id <= "level1d") {
                l["isBeaten"] = true;
                l["isBeatenWithoutGoldfish"] = true;
                l["bestPlayTime"] = 61.5;
                l["totalPlayTime"] = 200.0;
            }
        // Stage 2 is unlocked but its levels are not marked as beaten, a difference the speed run
        // test depends on.
        for (Json& s : slot["stages"])
            if (s["id"] == "stage1" || s["id"] == "stage2") s["isUnlocked"] = true;
        slot["playerData"]["hasCompletedGame"] = completed;
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before the next process reads it.
        std::ofstream(path, std::ios::binary) << NrbfString::Wrap(file.dump());
    }
    // Runs the map with a scripted input, which either reaches the scene named by until or uses up
    // the frame limit, and returns the trace as one JSON value per line.
    std::vector<Json> Play(const std::string& input, const std::string& until, int frames) {
        const std::string trace = dir.path() + "/trace.jsonl";
        const std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --input " +
                                ReplayPath(input) + " --trace " + trace + " --until-scene " + until + " --frames " +
                                std::to_string(frames) + Common() + " >" + dir.path() + "/out.txt 2>&1";
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        // After a failed run the trace is still read, and a line that is not valid JSON makes
        // parse throw.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << Slurp(dir.path() + "/out.txt");
        std::vector<Json> events;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) events.push_back(Json::parse(line));
        return events;
    }
    // Keeps trace order and repeats, so a loading scene passed twice is listed twice and a whole
    // route can be compared exactly.
    static std::vector<std::string> Scenes(const std::vector<Json>& events) {
        std::vector<std::string> names;
        for (const Json& e : events)
            if (e["event"] == "scene") names.push_back(e["name"]);
        return names;
    }
    // The pointer leads into the caller's vector, so that vector must outlive it; never pass a
    // temporary. It is null when no such event was traced, which is why callers assert before
    // reading fields.
    static const Json* First(const std::vector<Json>& events, const std::string& name) {
        for (const Json& e : events)
            if (e["event"] == name) return &e;
        return nullptr;
    }
    TempDir dir;
};

TEST_F(WorldMapRun, NodeOneStartsTheFirstLevelOfStageTwoAfterOneSave) {
    PrepareSave(false);
    const std::vector<Json> events = Play("SceneMap-story.input", "SceneCinematicDrowning2", 600);
    std::vector<int> nodes;
    int savesOnTheMap = 0;
    // Turns false at the first scene other than SceneMap and is never set again, so saves written
    // while loading or in the cinematic are left out of the count.
    bool onTheMap = true;
    for (const Json& e : events) {
        if (e["event"] == "map_node") nodes.push_back(e["index"]);
        if (e["event"] == "scene" && e["name"] != "SceneMap") onTheMap = false;
        if (e["event"] == "save_written" && onTheMap) ++savesOnTheMap;
    }
    EXPECT_EQ(nodes, (std::vector<int>{0, 1})) << "spawned on node 0, walked onto node 1";
    EXPECT_EQ(savesOnTheMap, 1);
    const Json* start = First(events, "run_start");
    ASSERT_NE(start, nullptr);
    // Stage and level count from zero in the trace: stage 1 with level 0 is the first level of
    // stage two.
    EXPECT_EQ((*start)["type"], "story");
    EXPECT_EQ((*start)["stage"], 1);
    EXPECT_EQ((*start)["level"], 0);
    const Json* request = First(events, "scene_request");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ((*request)["next"], "SceneCinematicDrowning2");
    EXPECT_EQ((*request)["loading"], "SceneLoading");
    // If the run starts at 3.00 s, the scene request has to come between 3.58 s and 3.62 s.
    EXPECT_NEAR((*request)["time"].get<double>() - (*start)["time"].get<double>(), 0.6, 0.02) << "after the white fade";
    // The fade must carry the same frame number as run_start, so a white fade at another moment
    // does not satisfy the check.
    bool whiteFade = false;
    for (const Json& e : events)
        whiteFade |= e["event"] == "fade" && e["way"] == "in" && e["color"] == "#FFFFFF" && e["frame"] == (*start)["frame"];
    EXPECT_TRUE(whiteFade);
    EXPECT_EQ(Scenes(events), (std::vector<std::string>{"SceneMap", "SceneLoading", "SceneCinematicDrowning2"}));
}

TEST_F(WorldMapRun, TheSpecialNodeOffersTheSpeedRunsOfBeatenStagesOnly) {
    PrepareSave(false);
    const std::vector<Json> events = Play("SceneMap-speedrun.input", "ScenePreLevel", 600);
    const Json* tab = First(events, "tab");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ((*tab)["panel"], 0);
    // Down found no second act to move to, so the one entry starts act 1.
    const Json* start = First(events, "run_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ((*start)["type"], "speed");
    EXPECT_EQ((*start)["stage"], 0);
    const Json* request = First(events, "scene_request");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ((*request)["next"], "ScenePreLevel");
}

// The save is marked as completed here, unlike in the other walks, and the frame limit is far
// higher because the route runs through thirteen scenes, a playable level among them.
TEST_F(WorldMapRun, ARealityRunPassesTheIntroLevelIntoTheStory) {
    PrepareSave(true);
    const std::vector<Json> events = Play("SceneMap-reality.input", "SceneLevel1a", 7000);
    const Json* start = First(events, "run_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ((*start)["type"], "reality");
    const std::vector<std::string> chain = {"SceneMap",         "SceneLoading",       "SceneCinematicDrowning1",
                                            "SceneLoading",     "SceneLevel0",        "SceneCinematicIntro",
                                            "SceneLoadingBlank", "SceneStoryIntro",   "SceneCinematicLift",
                                            "SceneLoadingBlank", "ScenePreLevel",     "SceneLoading",
                                            "SceneLevel1a"};
    EXPECT_EQ(Scenes(events), chain) << "the intro's death hands over to its cinematic, not to the run's certificate";
    int deaths = 0;
    // The comparison adds 1 for a match and 0 otherwise. Deaths are counted over the whole trace,
    // so a second one on the way to SceneLevel1a would fail the test.
    for (const Json& e : events) deaths += e["event"] == "death";
    EXPECT_EQ(deaths, 1);
}

// The boy on node 1 with the level selection open: its panel carries light text in both languages.
TEST_F(WorldMapRun, TheLevelSelectionIsDrawnInBothLanguages) {
    PrepareSave(false);
    for (const char* language : {"English", "Chinese (Simplified)"}) {
        SCOPED_TRACE(language);
        const std::string png = dir.path() + "/shot.png";
        // The story walk is reused but cut off at frame 220, while the selection is open. The
        // language is quoted since one of the names contains a space and brackets.
        const std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --input " +
                                ReplayPath("SceneMap-story.input") + " --frames 220 --screenshot " + png + " --language \"" +
                                language + "\"" + Common() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        int w = 0, h = 0, n = 0;
        // The last argument forces three channels whatever the PNG holds, so the pixel arithmetic
        // below can step by 3.
        unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);
        int text = 0, gold = 0;
        // Only the panel's part of the picture is scanned. At 1280 by 720 that is rows 180 to 599
        // and columns 678 to 1279.
        for (int y = h / 4; y < h * 5 / 6; ++y)
            for (int x = w * 53 / 100; x < w; ++x) {
                const unsigned char* p = px + 3 * (y * w + x);
                // No pixel can count as both: text needs blue above 190 and gold needs it below
                // 90. A pixel of (230, 180, 60) is gold.
                text += p[0] > 200 && p[1] > 200 && p[2] > 190;
                gold += p[0] > 220 && p[1] > 160 && p[1] < 210 && p[2] < 90;
            }
        stbi_image_free(px);
        EXPECT_GT(text, 1500) << "titles, rows and figures";
        EXPECT_GT(gold, 300) << "the heading and the place";
    }
}

// The map's title plate, its stage ribbon and the node panel do not show through a panel
// opened over them: along a row inside each panel's body, every pixel is the panel's colour.
TEST_F(WorldMapRun, APanelOverTheMapHidesWhatLiesUnderIt) {
    struct Case {
        const char* name;
        const char* input;
        int y, x0, x1;  // a row of the panel's body, over the plate or the node panel and the sky
    };
    // PrepareSave is not called, so the map opens on a new game. The journal row covers 971 pixels
    // and the menu row 341, both ends included.
    for (const Case& c : {Case{"journal", "1.0 down B\n1.1 up B\n", 30, 130, 1100}, Case{"menu", "1.0 tap M\n", 178, 470, 810}}) {
        SCOPED_TRACE(c.name);
        const std::string input = dir.path() + "/open.input", png = dir.path() + "/shot.png";
        std::ofstream(input) << c.input;
        const std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene SceneMap --mode normal --slot 0 --input " +
                                input + " --frames 200 --screenshot " + png + Common() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);
        // The row must lie inside the picture before any pixel is read, since the coordinates are
        // fixed numbers.
        ASSERT_TRUE(c.x1 < w && c.y < h);
        const unsigned char* first = px + 3 * (c.y * w + c.x0);
        int other = 0;
        for (int x = c.x0; x <= c.x1; ++x) {
            const unsigned char* p = px + 3 * (c.y * w + x);
            // The reference is the row's own first pixel, so no panel colour is written down here.
            // The three channel differences are summed: one step off in each channel gives 3 and
            // passes, while 2, 1 and 1 give 4 and count as different.
            other += std::abs(p[0] - first[0]) + std::abs(p[1] - first[1]) + std::abs(p[2] - first[2]) > 3;
        }
        stbi_image_free(px);
        EXPECT_EQ(other, 0) << "pixels of the row that differ from the panel's colour";
    }
}

}  // namespace
