// The start-up scene through the binary on an empty data folder: the advisory, the consent
// panel on the first run and not on the next, and the host's calls in their order. Frames of
// the advisory and the consent panel in English and Chinese are written next to the binary.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

class StartupRun : public ::testing::Test {
protected:
    TempDir dir;
    const std::string fixtures = VOVIV_TEST_FIXTURES;

    // The run's notable steps: host calls, consent, scenes.
    std::vector<std::string> Play(const std::string& name, const std::string& extra) {
        const std::string trace = dir.path() + "/" + name + ".jsonl";
        std::string cmd = "timeout 120 " + std::string(VOVIV_BINARY) + " --headless --trace " + trace + " --data-dir " +
                          dir.path() + "/data --app-dir " + dir.path() + "/app " + extra + " >" + dir.path() + "/" +
                          name + ".out 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << name;
        std::vector<std::string> steps;
        std::ifstream in(trace);
        for (std::string l; std::getline(in, l);) {
            Json j = Json::parse(l, nullptr, false);
            if (!j.is_object()) continue;
            const std::string ev = j.value("event", "");
            if (ev == "host_call") steps.push_back("call " + j.value("method", ""));
            if (ev == "consent") steps.push_back("consent " + j.value("state", ""));
            if (ev == "scene") steps.push_back("scene " + j.value("name", ""));
        }
        return steps;
    }
};

TEST_F(StartupRun, TheFirstRunAsksForConsentAndTheNextPassesStraightOn) {
    const std::string host = " --host " + fixtures + "/host/consent.host";
    auto first = Play("first", "--until-scene SceneMainMenu --frames 900 --input " + fixtures +
                                   "/host/consent.input" + host);
    const std::vector<std::string> asked = {"call getQZSDKMsg",    "scene SceneStartup", "consent shown",
                                            "consent agreed",      "call InitQZSDK",     "scene SceneLoadingBlank",
                                            "scene SceneMainMenu"};
    EXPECT_EQ(first, asked);

    // The same folder, with nobody to click: no panel, the SDK at once after the advisory.
    auto second = Play("second", "--until-scene SceneMainMenu --frames 900" + host);
    const std::vector<std::string> passed = {"call getQZSDKMsg", "scene SceneStartup", "call InitQZSDK",
                                             "scene SceneLoadingBlank", "scene SceneMainMenu"};
    EXPECT_EQ(second, passed);
}

// As a player starts it: no scene, the desktop host, a new user who ticks and agrees.
TEST_F(StartupRun, WithNoArgumentsANewUserReachesTheMainMenu) {
    auto steps = Play("plain", "--until-scene SceneMainMenu --frames 900 --input " + fixtures + "/host/consent.input");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "scene SceneMainMenu");
    EXPECT_NE(std::find(steps.begin(), steps.end(), "consent agreed"), steps.end());
}

// Without a pointer: the keys tick and agree; Escape on the panel ends the program at once,
// and cleanly, on the desktop host.
TEST_F(StartupRun, TheConsentByKeysAndEscapeEndsTheProgram) {
    auto agreed = Play("keys", "--until-scene SceneMainMenu --frames 900 --input " + fixtures + "/host/consent_keys.input");
    ASSERT_FALSE(agreed.empty());
    EXPECT_EQ(agreed.back(), "scene SceneMainMenu");
    EXPECT_NE(std::find(agreed.begin(), agreed.end(), "consent agreed"), agreed.end());

    std::filesystem::remove_all(dir.path() + "/data");
    auto left = Play("escape", "--frames 900 --input " + fixtures + "/host/consent_escape.input");
    EXPECT_EQ(left, (std::vector<std::string>{"call getQZSDKMsg", "scene SceneStartup", "consent shown", "call exitGame"}));
    int last = 0;
    std::ifstream in(dir.path() + "/escape.jsonl");
    for (std::string l; std::getline(in, l);)
        if (Json j = Json::parse(l, nullptr, false); j.is_object()) last = j.value("frame", last);
    EXPECT_LT(last, 200) << "the run went on after the exit";
}

// A new user gets from the consent to the first level with the keys alone, and again with the
// mouse alone.
TEST_F(StartupRun, ANewGameReachesTheFirstLevelByKeysAloneAndByMouseAlone) {
    for (const char* way : {"keys", "mouse"}) {
        SCOPED_TRACE(way);
        std::filesystem::remove_all(dir.path() + "/data");
        auto steps = Play(std::string("new-") + way, "--until-scene SceneLevel0 --frames 2400 --input " + fixtures +
                                                         "/host/new_game_" + way + ".input");
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), "scene SceneLevel0");
        EXPECT_NE(std::find(steps.begin(), steps.end(), "consent agreed"), steps.end());
        EXPECT_NE(std::find(steps.begin(), steps.end(), "scene SceneSelectSave"), steps.end());
    }
}

// A level started on its own has the same host bridge as in the game.
TEST_F(StartupRun, ASceneRunTalksToTheHost) {
    auto steps = Play("scene", "--scene SceneLevel1b --mode normal --frames 30");
    EXPECT_NE(std::find(steps.begin(), steps.end(), "call getQZSDKMsg"), steps.end());
}

TEST_F(StartupRun, WithoutConsentTheGameStaysOnThePanel) {
    auto steps = Play("waits", "--frames 600 --host " + fixtures + "/host/consent.host");
    EXPECT_EQ(steps, (std::vector<std::string>{"call getQZSDKMsg", "scene SceneStartup", "consent shown"}));
}

// Light text pixels in rows [top, bottom) of a screenshot.
int LightPixels(const std::string& png, int top, int bottom) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!px) return -1;
    int count = 0;
    for (int y = top; y < bottom && y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + 3 * (y * w + x);
            count += p[0] > 200 && p[1] > 200 && p[2] > 180;
        }
    stbi_image_free(px);
    return count;
}

TEST_F(StartupRun, TheAdvisoryAndTheConsentPanelReadInBothLanguages) {
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        std::filesystem::remove_all(dir.path() + "/data");
        // kept in the build folder for a look
        const std::string shots = std::filesystem::path(VOVIV_BINARY).parent_path().string() + "/";
        const std::string advisory = shots + "startup-advisory-" + language + ".png";
        Play(std::string("adv-") + language,
             std::string("--language ") + language + " --frames 60 --screenshot " + advisory);
        EXPECT_GT(LightPixels(advisory, 250, 420), 2000) << "the advisory text";
        EXPECT_GT(LightPixels(advisory, 20, 140), 1000) << "the heading and the badge";
        const std::string consent = shots + "startup-consent-" + language + ".png";
        Play(std::string("consent-") + language,
             std::string("--language ") + language + " --frames 150 --screenshot " + consent);
        EXPECT_GT(LightPixels(consent, 190, 290), 2000) << "the consent text";
        EXPECT_GT(LightPixels(consent, 555, 605), 800) << "the button labels";
    }
}

}  // namespace
