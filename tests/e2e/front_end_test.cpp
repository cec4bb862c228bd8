// The front end through the binary, started with no scene as a player starts it: the boot
// reaches the main menu; a new game in slot 0, then loading it, then deleting it, each in a
// run of its own over the same data folder; the options change the music volume and the
// language, and the next run starts with both. Frames of the main menu and the save selection
// in English and Chinese are written next to the binary for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

class FrontEndRun : public ::testing::Test {
protected:
    TempDir dir;
    bool consented = false;
    static constexpr double kAdvisory = 2.0;  // the host's advisory shows this long
    static constexpr double kConsent = 1.0;   // from the consent panel to agree
    static constexpr const char* kConsentClicks = "2.5 click 240 422\n3.0 click 970 580\n";

    // Runs the game from no scene with `script` as its input; the trace's events. Times and
    // frames are written as if the start-up scene handed over at once (the main menu then
    // shows from 3.65 s): every run adds the host's advisory, and a folder's first run is a
    // new user's, who also ticks the consent box and agrees.
    std::vector<Json> Play(const std::string& name, const std::string& script, int frames,
                           const std::string& extra = "", int atFrame = 0) {
        const double shift = consented ? kAdvisory : kAdvisory + kConsent;
        std::string shifted = consented ? "" : kConsentClicks;
        consented = true;
        std::istringstream lines(script);
        for (std::string l; std::getline(lines, l);) {
            size_t space = l.find(' ');
            shifted += std::to_string(std::stod(l.substr(0, space)) + shift) + l.substr(space) + "\n";
        }
        const int more = static_cast<int>(shift * 60 + 0.5);
        std::string at = atFrame ? " --at-frame " + std::to_string(atFrame + more) : "";
        const std::string input = dir.Write(name + ".input", shifted);
        const std::string trace = dir.path() + "/" + name + ".jsonl";
        std::string cmd = std::string(VOVIV_BINARY) + " --headless --input " + input + " --trace " + trace +
                          " --frames " + std::to_string(frames + more) + " --data-dir " + dir.path() +
                          "/data --app-dir " + dir.path() + "/app " + extra + at + " >" + dir.path() + "/" + name +
                          ".out 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << name;
        std::vector<Json> events;
        std::ifstream in(trace);
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) events.push_back(Json::parse(l, nullptr, false));
        return events;
    }
    static std::vector<Json> Of(const std::vector<Json>& all, const std::string& event) {
        std::vector<Json> out;
        for (auto& j : all)
            if (j.is_object() && j.value("event", "") == event) out.push_back(j);
        return out;
    }
    static std::vector<std::string> Scenes(const std::vector<Json>& all) {
        std::vector<std::string> out;
        for (auto& j : Of(all, "scene")) out.push_back(j.value("name", ""));
        return out;
    }
    // The save file's slots: the JSON text inside the binary wrapping.
    Json Slots() {
        std::ifstream in(dir.path() + "/data/vorlanquist_1.dat", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        size_t a = text.find('{'), b = text.rfind('}');
        if (a == std::string::npos || b == std::string::npos) return {};
        Json j = Json::parse(text.substr(a, b - a + 1), nullptr, false);
        return j.is_object() ? j.value("saves", Json::array()) : Json::array();
    }
};

// The main menu shows from 3.65 s; its entries: play, options, credits, about.
const char* kToSlots = "5.0 tap Space\n";

TEST_F(FrontEndRun, NewGameThenLoadThenDeleteSlotZero) {
    auto boot = Play("new", std::string(kToSlots) + "7.0 tap Space\n8.0 tap Space\n", 560);
    std::vector<std::string> scenes = Scenes(boot);
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(scenes[0], "SceneStartup");
    EXPECT_EQ(scenes[1], "SceneLoadingBlank");
    EXPECT_EQ(scenes[2], "SceneMainMenu");
    EXPECT_EQ(scenes[4], "SceneSelectSave");
    auto requests = Of(boot, "scene_request");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].value("next", ""), "SceneCinematicDrowning1");
    EXPECT_EQ(requests[2].value("color", ""), "#000000");
    bool blackCover = false;
    for (auto& f : Of(boot, "fade")) blackCover |= f.value("color", "") == "#000000" && f.value("way", "") == "in";
    EXPECT_TRUE(blackCover);
    Json slots = Slots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_TRUE(slots[0].value("isActive", false));
    EXPECT_FALSE(slots[1].value("isActive", true));

    auto load = Play("load", std::string(kToSlots) + "7.0 tap Space\n8.0 tap Space\n", 700,
                     "--until-scene SceneMap");
    EXPECT_EQ(Scenes(load).back(), "SceneMap");
    EXPECT_EQ(Of(load, "scene_request").back().value("next", ""), "SceneMap");

    // Load screen: continue, story mode, options, delete; the pop-up opens on "No".
    auto del = Play("delete", std::string(kToSlots) +
                                  "7.0 tap Space\n7.5 tap Down\n7.7 tap Down\n7.9 tap Down\n8.2 tap Space\n"
                                  "8.8 tap Left\n9.1 tap Space\n9.6 quit\n",
                    900);
    EXPECT_FALSE(Slots()[0].value("isActive", true));
    EXPECT_EQ(Scenes(del).back(), "SceneSelectSave");
}

TEST_F(FrontEndRun, OptionsChangeTheLanguageAndTheMusicVolumeForTheNextRun) {
    // Options, language to the next one, down to the music row, two steps down.
    const std::string options =
        "5.0 tap Down\n5.3 tap Space\n6.0 tap Right\n6.3 tap Down\n6.5 tap Down\n6.7 tap Down\n6.9 tap Down\n"
        "7.1 tap Down\n7.4 tap Left\n7.6 tap Left\n8.0 tap Escape\n8.4 quit\n";
    // A new user's consent leaves the game in Chinese: one step on is English.
    auto first = Play("options", options, 900);
    auto settings = Of(first, "setting");
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[0].value("name", ""), "language");
    const std::string chosen = settings[0].value("value", "");
    EXPECT_EQ(chosen, "English");
    EXPECT_EQ(settings[2].value("value", ""), "0.8");

    // The next run opens the options again: one more step from where the last run left.
    auto second = Play("options2", options, 900);
    auto again = Of(second, "setting");
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].value("value", "").rfind("Chinese", 0), 0u) << "started in " << chosen;
    EXPECT_EQ(again[1].value("value", ""), "0.7") << "started at 0.8";
}

TEST_F(FrontEndRun, TheMenuAndTheSlotsReadInBothLanguages) {
    // kept in the build folder for a look
    const std::string shots = std::filesystem::path(VOVIV_BINARY).parent_path().string() + "/";
    for (const char* language : {"English", "Chinese"}) {
        const std::string shot = shots + "front-end-menu-" + language + ".png";
        Play(std::string("menu-") + language, "", 601, std::string("--language ") + language + " --screenshot " + shot, 600);
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
        const std::string slots = shots + "front-end-slots-" + language + ".png";
        Play(std::string("slots-") + language, kToSlots, 621, std::string("--language ") + language + " --screenshot " + slots,
             620);
        EXPECT_TRUE(std::filesystem::exists(slots)) << slots;
    }
}

}  // namespace
