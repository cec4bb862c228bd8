// The whole game in one replay, as a new player plays it: the first start's health advisory and
// consent, the main menu, a new game in slot 1, the opening chain, every level of every stage with
// each stage's results, the world map between the stages, the end of the game through the credits
// and the completion, and the world map again. The slot's save then holds every level beaten with
// its time and its deaths, every memo, every memento the run obtained, and the game completed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/RunTrace.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;
using Names = std::vector<std::string>;

constexpr const char* kReplay = "WholeGame.input";
constexpr int kFrames = 400000;  // a bound only: the replay quits on the world map at the end

Json Records(const std::string& name) {
    std::ifstream in(std::string(VOVIV_SOURCE_CONTENT) + "/records/" + name + ".json");
    return Json::parse(in, nullptr, false)["records"];
}

struct Language {
    std::string name;      // the test's
    std::string argument;  // --language, none for the language the game starts in
};

void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

class WholeGame : public ::testing::TestWithParam<Language> {};

TEST_P(WholeGame, ANewPlayerPlaysEveryStageToTheCompletedGame) {
    const Language& language = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (!language.argument.empty()) GTEST_SKIP() << "the sanitizer build plays the game in its start language only";
#endif
    TempDir dir;
    const replay::Result run = replay::Run(
        dir.path(), replay::Path(kReplay),
        "--frames " + std::to_string(kFrames) +
            (language.argument.empty() ? "" : " --language " + replay::Quote(language.argument)),
        1500);
    ASSERT_TRUE(run.ok);

    // The first start: the host's advisory, its 2 s, then the consent, agreed before the main menu.
    double advisory = -1, consentShown = -1, consentAgreed = -1, mainMenu = -1;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "host_callback" && e["method"] == "ReceivePrivacyContent" && advisory < 0 &&
            !std::string(e["text"]).empty())
            advisory = e["time"];
        if (ev == "consent" && e["state"] == "shown" && consentShown < 0) consentShown = e["time"];
        if (ev == "consent" && e["state"] == "agreed" && consentAgreed < 0) consentAgreed = e["time"];
        if (ev == "scene" && e["name"] == "SceneMainMenu" && mainMenu < 0) mainMenu = e["time"];
    }
    const Names scenes = replay::Scenes(run.events);
    const Names levels = replay::StartingWith(scenes, "SceneLevel");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "SceneStartup");
    ASSERT_GE(advisory, 0) << "the advisory text reached the start-up scene";
    EXPECT_GE(consentShown, advisory + 2.0 - 1e-3) << "the advisory shows 2 s before the consent";
    EXPECT_GT(consentAgreed, consentShown);
    EXPECT_GT(mainMenu, consentAgreed);

    // Every level once, in the order of the records; after each stage's last level its results and
    // the world map; after the last stage's the final certificate, the credits, the completion.
    std::map<std::string, std::string> sceneOf;
    for (const Json& l : Records("levels")) sceneOf[l["id"]] = l["sceneName"];
    const Json stages = Records("stages");
    Names expected = {"SceneLevel0"}, ids;
    std::vector<std::pair<std::string, int>> stageResults;
    for (size_t stage = 0; stage < stages.size(); ++stage) {
        for (const Json& ref : stages[stage]["levels"]) {
            const std::string id = std::string(ref).substr(std::string(ref).find('/') + 1);
            expected.push_back(sceneOf[id]);
            ids.push_back(id);
        }
        const bool last = stage + 1 == stages.size();
        stageResults.emplace_back(last ? "ending" : "story", static_cast<int>(stage));
        const Names after = last ? Names{"SceneEndingEnding", "SceneCredits", "SceneAllGameEnding", "SceneMap"}
                                 : Names{"SceneEnding", "SceneMap"};
        const auto at = std::find(scenes.begin(), scenes.end(), expected.back());
        if (scenes.end() - at <= static_cast<std::ptrdiff_t>(after.size())) {
            ADD_FAILURE() << "not played to the end of " << expected.back();
            continue;
        }
        EXPECT_EQ(Names(at + 1, at + 1 + after.size()), after) << "after " << expected.back();
    }
    EXPECT_EQ(levels, expected);
    std::vector<std::pair<std::string, int>> results;
    for (const Json& e : replay::Of(run.events, "results")) results.emplace_back(e["kind"], e["stage"]);
    EXPECT_EQ(results, stageResults);
    EXPECT_EQ(scenes.back(), "SceneMap");

    // The save: every level beaten with the run's time and deaths, every memo, the mementos, the end.
    const std::map<std::string, replay::Finish> finishes = replay::Finishes(run.events);
    EXPECT_EQ(size_t(replay::Count(run.events, "level_finished")), finishes.size()) << "each level finished once";
    const Json slot = replay::ReadSlot(dir.path());
    ASSERT_TRUE(slot.is_object());
    replay::ExpectBeatenAsFinished(slot, finishes, ids);
    Names memos, mementos;
    for (const Json& m : Records("memos")) memos.push_back(m["id"]);
    replay::ExpectUnlocked(slot, "memos", memos);
    for (const Json& e : replay::Of(run.events, "memento", {{"state", "obtained"}})) mementos.push_back(e["id"]);
    EXPECT_FALSE(mementos.empty());
    replay::ExpectUnlocked(slot, "mementos", mementos);
    EXPECT_TRUE(slot["playerData"]["hasCompletedGame"].get<bool>());

    if (language.argument.empty()) {
        std::ifstream prefs(dir.path() + "/data/prefs.json");
        EXPECT_EQ(Json::parse(prefs, nullptr, false)["Language"]["value"], "Chinese (Simplified)")
            << "a new player's game starts in Chinese";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGame,
                         ::testing::Values(Language{"Chinese", ""}, Language{"English", "English"}),
                         [](const auto& info) { return info.param.name; });

// A line `# from OTHER.input [until NAME]`: OTHER and NAME.
bool FromLine(const std::string& line, std::string& name, std::string& stop) {
    std::istringstream words(line);
    std::string hash, from, until;
    if (!(words >> hash >> from >> name) || hash != "#" || from != "from" || name.size() <= 6 ||
        name.compare(name.size() - 6, 6, ".input") != 0)
        return false;
    stop.clear();
    if (words >> until && until == "until") words >> stop;
    return true;
}

// The blocks from `# from OTHER.input` to `# end of OTHER.input` are that long replay as it stands
// (up to the part its `until` names), and any level part outside them is the level's own replay:
// what scripts/join-replays.py copies in.
TEST(WholeGame, EachPartIsTheReplayItNames) {
    const std::vector<std::string> lines = replay::Lines(kReplay);
    int blocks = 0;
    std::string name, stop;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (FromLine(lines[i], name, stop)) {
            SCOPED_TRACE(name);
            std::vector<std::string> want;
            for (const std::string& l : replay::Lines(name)) {
                std::istringstream w(l.substr(0, l.find('#')));
                std::string verb, scene;
                if (!stop.empty() && w >> verb >> scene && verb == "scene" && scene == stop) break;
                want.push_back(l);
            }
            while (!want.empty() && want.back().empty()) want.pop_back();
            std::vector<std::string> got;
            for (++i; i < lines.size() && lines[i] != "# end of " + name; ++i) got.push_back(lines[i]);
            ASSERT_LT(i, lines.size()) << "the block's end";
            EXPECT_EQ(got, want);
            ++blocks;
            continue;
        }
        std::istringstream w(lines[i].substr(0, lines[i].find('#')));
        std::string verb, scene;
        if (!(w >> verb >> scene) || verb != "scene" || scene.rfind("SceneLevel", 0) != 0) continue;
        SCOPED_TRACE(scene);
        std::vector<std::string> got;
        for (++i; i < lines.size() && lines[i].rfind("scene ", 0) != 0 && !FromLine(lines[i], name, stop); ++i)
            got.push_back(lines[i]);
        --i;
        while (!got.empty() && got.back().empty()) got.pop_back();
        EXPECT_EQ(got, replay::Lines(scene + ".input"));
    }
    EXPECT_GE(blocks, 5) << "stages 1 and 2, then stages 3 to 6";
}

}  // namespace
