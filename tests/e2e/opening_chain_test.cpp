// A new game's opening, from its first cinematic to the first level of stage 1, in each story
// flavour a new game offers: only the walk in the intro level and the presses the scenes ask for.
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "story/CutScene.hpp"
#include "story/Dialogue.hpp"
#include "story/SceneCinematic.hpp"
#include "story/ScenePreLevel.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameHostFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

class OpeningChain : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        EngineTest::SetUp();
        FreshGameData(data.path());
        Localization::Reload();
    }
    void TearDown() override {
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }

    struct Result {
        std::vector<std::string> scenes;
        double arrival = -1;  // seconds from the start to the first level of stage 1
        int presses = 0;
        int deaths = 0;
    };

    // Plays from the new game's first scene; `skip` double-presses through every cinematic.
    Result Play(const std::string& mode, bool skip) {
        Result r;
        StartGameMode(mode, "SceneCinematicDrowning1");
        std::string error;
        EXPECT_TRUE(SceneManager::LoadNow("SceneCinematicDrowning1", &error)) << error;
        std::string scene;
        const double start = Time::unscaledTime();
        double since = 0, lastPress = -10, ready = -1;
        auto press = [&] {
            Input::TapKey(KeyCode::Space);
            lastPress = Time::unscaledTime();
            ++r.presses;
        };
        for (int frame = 0; frame < 60 * 150 && r.arrival < 0; ++frame) {
            const double now = Time::unscaledTime();
            if (SceneManager::ActiveSceneName() != scene) {
                scene = SceneManager::ActiveSceneName();
                since = now;
                ready = -1;
                // the walk to the right, the intro level's only input
                Input::SetKey(KeyCode::RightArrow, scene == "SceneLevel0");
            }
            const double in = now - since;
            if (scene == "SceneLevel1a") r.arrival = now - start;
            if (skip && FindObjectOfType<SceneCinematic>() && !FindObjectOfType<SceneCinematic>()->isEnded &&
                (std::abs(in - 1.0) < kDt / 2 || std::abs(in - 1.5) < kDt / 2))
                press();
            // a line fully shown, read for a moment, then proceeded
            if (auto* cut = FindObjectOfType<CutScene>(); cut && cut->isActive() && !cut->dialogue->isTyping()) {
                if (ready < 0) ready = now;
                if (now - ready >= 0.5 && now - lastPress > 0.4) {
                    press();
                    ready = -1;
                }
            }
            if (auto* card = FindObjectOfType<ScenePreLevel>(); card && card->isReady) press();
            Engine::Get().Frame(kDt);
        }
        Input::SetKey(KeyCode::RightArrow, false);
        for (auto& t : traces) {
            Json j = Json::parse(t, nullptr, false);
            if (!j.is_object()) continue;
            if (j.value("event", "") == "scene") r.scenes.push_back(j.value("name", ""));
            if (j.value("event", "") == "death") ++r.deaths;
        }
        return r;
    }
    TempDir data;
};

const std::vector<std::string> kChain = {"SceneCinematicDrowning1", "SceneLoading", "SceneLevel0",
                                         "SceneCinematicIntro", "SceneLoadingBlank", "SceneStoryIntro",
                                         "SceneCinematicLift", "SceneLoadingBlank", "ScenePreLevel",
                                         "SceneLoading", "SceneLevel1a"};

TEST_F(OpeningChain, EveryFlavourReachesTheFirstLevelThroughTheWholeChain) {
    for (const char* mode : {"normal", "goldfish", "narrative"}) {
        SCOPED_TRACE(mode);
        traces.clear();
        Result r = Play(mode, false);
        EXPECT_EQ(r.scenes, kChain);
        EXPECT_EQ(r.deaths, 1) << "the intro ends with his death in every flavour";
        // three lines in the intro, three in the lift, one for the title card
        EXPECT_GE(r.presses, 7);
        EXPECT_GT(r.arrival, 0);
        int completed = 0, skipped = 0;
        for (auto& t : traces) {
            completed += t.find("\"state\":\"completed\"") != std::string::npos && t.find("\"cinematic\"") != std::string::npos;
            skipped += t.find("\"state\":\"skipped\"") != std::string::npos;
        }
        EXPECT_EQ(completed, 2);
        EXPECT_EQ(skipped, 0);
    }
}

TEST_F(OpeningChain, SkippingTheCinematicsArrivesSooner) {
    Result full = Play("normal", false);
    traces.clear();
    Globals::ResetForTests();
    Result skipped = Play("normal", true);
    EXPECT_EQ(skipped.scenes, kChain);
    ASSERT_GT(skipped.arrival, 0);
    EXPECT_LT(skipped.arrival, full.arrival - 10) << "two cinematics passed by";
    int skips = 0;
    for (auto& t : traces) skips += t.find("\"state\":\"skipped\"") != std::string::npos;
    EXPECT_EQ(skips, 2);
}

}  // namespace

namespace {

// The same chain through the binary, as the command line starts a new game: a scripted walk,
// then a press a second once the cinematics are over (a press a second never skips one).
TEST(OpeningChainRun, TheBinaryPlaysTheOpeningToTheFirstLevel) {
    TempDir dir;
    std::string script = "13.9 down Right\n22.0 up Right\n";
    for (int t = 33; t <= 90; ++t) script += std::to_string(t) + " tap Space\n";
    const std::string input = dir.Write("chain.input", script);
    const std::string log = dir.path() + "/log.txt";
    std::string cmd = std::string(VOVIV_BINARY) +
                      " --headless --verbose --scene SceneCinematicDrowning1 --mode narrative --until-scene SceneLevel1a --frames 6000"
                      " --input " + input + " --data-dir " + dir.path() + "/data --app-dir " + dir.path() + "/app > " + log +
                      " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<std::string> scenes;
    std::ifstream in(log);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("scene: ", 0) == 0) scenes.push_back(l.substr(7));
    EXPECT_EQ(scenes, kChain);
}

}  // namespace

namespace {

// Frames of a storyboard with its caption and of a title card, in both languages: the
// picture, the caption's light text in the band under it, the title on its panel.
TEST(StoryScreens, AStoryboardCaptionAndATitleCardAreDrawnInBothLanguages) {
    TempDir dir;
    struct Shot {
        const char* scene;
        int frame;
        int bandTop, bandBottom;  // rows where the text is
        int minText;              // light text pixels there
    } shots[] = {
        {"SceneCinematicDrowning1", 120, 600, 700, 1500},  // the first caption under the picture
        {"ScenePreLevel", 300, 170, 330, 1500},            // the title and its subtitle on the panel
    };
    for (const char* language : {"English", "Chinese (Simplified)"})
        for (const auto& s : shots) {
            SCOPED_TRACE(std::string(s.scene) + " " + language);
            const std::string png = dir.path() + "/shot.png";
            std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene " + s.scene + " --mode normal --frames " +
                              std::to_string(s.frame) + " --screenshot " + png + " --language \"" + language +
                              "\" --data-dir " + dir.path() + "/data --app-dir " + dir.path() + "/app >/dev/null 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            int w = 0, h = 0, n = 0;
            unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
            ASSERT_NE(px, nullptr);
            int text = 0;
            for (int y = s.bandTop; y < s.bandBottom && y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const unsigned char* p = px + 3 * (y * w + x);
                    if (p[0] > 200 && p[1] > 200 && p[2] > 190) ++text;
                }
            stbi_image_free(px);
            EXPECT_GT(text, s.minText);
        }
}

}  // namespace
