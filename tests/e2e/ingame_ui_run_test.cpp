// The in-level interface in a played level: pause and the journal from the keyboard, the death
// screen after the last life with its Space restart, the advert continue (granted and refused),
// the decline and the exit, and the level-1b aid in a stand-in of "SceneLevel1b".
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "edition/EventCenter.hpp"
#include "edition/GameCesData.hpp"
#include "edition/GameTipsStop.hpp"
#include "edition/HostCallAndroid.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/host/Host.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/host/ScriptedHost.hpp"
#include "platform/input/Input.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/MenuSelectorMenu.hpp"
#include "stages/stage4/DeathCircle.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenData.hpp"
#include "screens/ScreenDead.hpp"
#include "screens/ScreenDeadPanel.hpp"
#include "screens/ScreenIdle.hpp"
#include "screens/ScreenPause.hpp"
#include "platform/ui/Text.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/FixtureLevelContent.hpp"
#include "tests/support/GameHostFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;
// Length of one frame in seconds, used to turn durations into frame counts: 3 s is about 180
// frames. The counts hold only while Frames advances the game by this same step.
constexpr double kDt = 1.0 / 60.0;

// Plays a level inside the test process, with input, host answers and trace all in the test's
// hands. Play must come first in a test, since it fills the pointers that the other helpers
// dereference.
class InGameUiRun : public GameHostTest {
protected:
    explicit InGameUiRun(std::string scene = FixtureLevelContent::kScene,
                         std::string file = "/level/LevelFixture.json")
        : scene_(std::move(scene)), content(std::string(VOVIV_TEST_FIXTURES) + file, scene_) {}

    void SetUp() override {
        GameHostTest::SetUp();
        // The content root has to point at the fixture before Play loads the scene by name.
        Content::SetRoot(content.root());
    }

    void Play(const std::string& mode = "normal") {
        StartGameMode(mode, scene_);
        std::string error;
        // An ASSERT here leaves only Play, not the test that called it, so the pointers below it
        // stay null after a failed load.
        ASSERT_TRUE(SceneManager::LoadNow(scene_, &error)) << error;
        manager = QAVLevelManager::InstanceQAV();
        ASSERT_NE(manager, nullptr);
        // The player is read after one frame and the interface after twenty more, so that objects
        // set up during the first frames are there to be found.
        Frames(1);
        boy = manager->player.get();
        ASSERT_NE(boy, nullptr);
        Frames(20);
        gui = QAVGUIManager::Instance();
        ASSERT_NE(gui, nullptr);
        gm = QAVGameManager::InstanceQAV();
    }
    template <class F>
    bool Hold(KeyCode key, double seconds, F until) {
        // The condition is tested before each frame, so one that is already true costs only the
        // release frame. The key is let go on both outcomes, which keeps a failed wait from
        // steering the boy in later steps.
        Input::SetKey(key, true);
        bool met = false;
        for (int i = 0; i < int(seconds / kDt) && !(met = until()); ++i) Frames(1);
        Input::SetKey(key, false);
        Frames(1);
        return met;
    }
    void Tap(KeyCode key, int after = 1) {
        Input::TapKey(key);
        Frames(after);
    }
    bool Dead() const { return boy->isKilled(); }
    float X() const { return boy->transform().position().x; }
    // Scans the whole trace anew on each call and returns copies in trace order. A count taken
    // before an action and compared afterwards therefore shows what that action added.
    std::vector<Json> Events(const std::string& name) const {
        std::vector<Json> out;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
    // Into the spikes on the left, and the respawn after it unless it was the last life.
    void DieOnTheLeft() { ASSERT_TRUE(Hold(KeyCode::LeftArrow, 4, [&] { return Dead(); })); }
    // The last life lost beyond the second checkpoint; returns once the certificate has settled.
    ScreenDead* DieForGoodAtTheSecondCheckpoint() {
        // gameNumDeaths counts lives left, not deaths. Setting it to 1 once the second checkpoint
        // (index 1) is reached makes the next death the last one, without playing through the two
        // before it. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Hold(KeyCode::RightArrow, 3, [&] { return manager->currentCheckPointIndex() == 1; }));
        Globals::gameNumDeaths = 1;
        EXPECT_TRUE(Hold(KeyCode::RightArrow, 6, [&] { return Dead(); }));
        ScreenDead* dead = gui->screenDead.get();
        for (int i = 0; i < 300 && !dead->isActionEnabled; ++i) Frames(1);
        EXPECT_TRUE(dead->isActionEnabled);
        return dead;
    }
    void Reward(const std::string& result) {
        // Answers an advert as the host would, through the inbox, and then runs two frames so the
        // game can take the message and act on it.
        HostInbox::Post({"HostCallAndroid", "QZADCallBack", result});
        Frames(2);
    }
    // A touch on an entry of a screen's touch interface.
    void Touch(const std::string& path) {
        // The path is relative to the death screen, so only its entries can be reached this way.
        // The entry's handler is called directly, with no pointer position or hit test involved.
        Transform* t = gui->screenDead->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        GameObject* go = t->gameObject();
        go->GetComponent<MenuSelectorMenu>()->OnStartGame();
        Frames(1);
    }

    // Must stay declared before content: members are initialised in declaration order, and
    // content's initialiser reads scene_.
    std::string scene_;
    FixtureLevelContent content;
    QAVLevelManager* manager = nullptr;
    QAVGUIManager* gui = nullptr;
    QAVGameManager* gm = nullptr;
    VovivCharacter* boy = nullptr;
};

TEST_F(InGameUiRun, SpacePausesForGoodAndTheJournalAndEscapeGoThroughTheTabScreen) {
    Play();
    ASSERT_NE(gui->GUICinematics.get(), nullptr);
    ASSERT_NE(gui->screenIdle.get(), nullptr);
    EXPECT_FALSE(gui->screenIdle->isShown());

    // Five frames leave time for the same press to be taken a second time, which would close the
    // pause again.
    Tap(KeyCode::Space, 5);
    EXPECT_TRUE(gm->Paused) << "the press that opens the pause is not also its Resume";
    EXPECT_TRUE(gui->screenPause->isShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);

    // One frame of Down moves the selection a single entry, from Resume to the journal, and the
    // Space after it opens that entry.
    Input::SetKey(KeyCode::DownArrow, true);
    Frames(1);
    Input::SetKey(KeyCode::DownArrow, false);
    Tap(KeyCode::Space, 3);
    EXPECT_FALSE(gui->screenPause->isShown());
    EXPECT_TRUE(gui->screenData->isShown());
    EXPECT_TRUE(gm->Paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);

    // Escape goes from the journal straight back to the running level, not to the pause screen.
    Tap(KeyCode::Escape, 3);
    EXPECT_FALSE(gui->screenData->isShown());
    EXPECT_FALSE(gm->Paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    // The trace shows what the end states cannot: the pause screen is hidden before the journal
    // appears, and it does not come back when the journal closes.
    std::vector<std::string> screens;
    for (auto& e : Events("screen"))
        if (e["name"] == "ScreenPause" || e["name"] == "ScreenData")
            screens.push_back(e["name"].get<std::string>() + " " + e["state"].get<std::string>());
    EXPECT_EQ(screens, (std::vector<std::string>{"ScreenPause shown", "ScreenPause hidden", "ScreenData shown",
                                                 "ScreenData hidden"}));
}

TEST_F(InGameUiRun, ThreeDeathsOpenTheCertificateAndOneSpaceOnlyRestarts) {
    Play();
    EXPECT_EQ(Globals::gameNumDeaths, 3);
    DieOnTheLeft();
    Tap(KeyCode::Space, 2);  // a Space in the dying window
    EXPECT_FALSE(gm->Paused) << "the restart is not held by a pause";
    // Waits for the respawn, at most 200 frames, because the next walk into the spikes needs a
    // living boy. The third death has no such wait, as the certificate opens in its place.
    for (int i = 0; i < 200 && Dead(); ++i) Frames(1);
    ASSERT_FALSE(Dead());
    DieOnTheLeft();
    for (int i = 0; i < 200 && Dead(); ++i) Frames(1);
    DieOnTheLeft();
    EXPECT_EQ(Globals::gameNumDeaths, 0);
    ScreenDead* dead = gui->screenDead.get();
    ASSERT_TRUE(dead->isShown());
    EXPECT_EQ(dead->panel->textDeathBy->text, "Rusty Spikes") << "an uncounted obstacle is still named";

    Tap(KeyCode::Space, 3);  // during the entrance
    EXPECT_TRUE(dead->isShown());
    EXPECT_FALSE(gm->Paused);
    // The Space during the entrance was ignored; the screen takes one only after isActionEnabled
    // is set.
    for (int i = 0; i < 300 && !dead->isActionEnabled; ++i) Frames(1);
    // The first two deaths have already left respawns in the trace, so the restart is measured as
    // one more than this count.
    const size_t respawns = Events("respawn").size();
    Tap(KeyCode::Space, 1);
    EXPECT_FALSE(dead->isShown());
    EXPECT_EQ(Events("respawn").size(), respawns + 1);
    // Extra frames, so that a pause opened late by the same key press would still be caught.
    Frames(5);
    EXPECT_FALSE(gm->Paused) << "the restart's Space does not pause";
    EXPECT_FALSE(gui->screenPause->isShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Globals::gameNumDeaths, 0) << "Space keeps the lives as they are";
    EXPECT_EQ(gui->GUI->textDeath->text, "0");
}

TEST_F(InGameUiRun, AGrantedAdvertGivesThreeLivesAtTheCurrentCheckpointAndARefusedOneNothing) {
    Play();
    ScreenDead* dead = DieForGoodAtTheSecondCheckpoint();
    // Replay does not restart at once; it opens the advert prompt, where Yes and No decide.
    Touch("ExitNote/Replay");
    EXPECT_TRUE(dead->VideoUI->activeSelf());
    EXPECT_NE(dead->ResTx.get(), nullptr);

    Touch("VideoUI/Yes");
    ASSERT_FALSE(host->calls().empty());
    // Start-up makes a host call of its own, so the advert is looked for at the end of the list.
    EXPECT_EQ(host->calls().back().second, "ShowRewardVideoAd");
    Reward("Skipped");
    EXPECT_TRUE(dead->isShown()) << "no reward, no continue";
    EXPECT_TRUE(dead->VideoUI->activeSelf());
    EXPECT_EQ(Globals::gameNumDeaths, 0);

    Touch("VideoUI/Yes");
    // The refusal left the prompt open, so a second Yes can ask again without going back through
    // Replay.
    Reward("Reward");
    EXPECT_FALSE(dead->isShown());
    EXPECT_EQ(Globals::gameNumDeaths, 3);
    EXPECT_EQ(manager->currentCheckPointIndex(), 1);
    // The second checkpoint puts the boy at x = 8; a restart from the first one would put him at
    // 0.
    EXPECT_NEAR(X(), 8, 0.01);
    auto adverts = Events("advert");
    ASSERT_EQ(adverts.size(), 2u);
    EXPECT_EQ(adverts[0]["granted"], false);
    EXPECT_EQ(adverts[1]["result"], "Reward");
    EXPECT_EQ(adverts[1]["granted"], true);
    Reward("Reward");
    // No life was lost with a respawn before this point, so the single event is the one from the
    // granted advert.
    EXPECT_EQ(Events("respawn").size(), 1u) << "a stray second result restarts nothing";
}

TEST_F(InGameUiRun, DecliningStartsTheLevelAgainFromItsFirstCheckpoint) {
    int levelRes = 0;
    Play();
    EventCenter::AddListener(EventTypes::LevelRes, CallBack(std::function<void()>([&] { ++levelRes; })));
    ScreenDead* dead = DieForGoodAtTheSecondCheckpoint();
    Touch("ExitNote/Replay");
    Touch("VideoUI/No");
    EXPECT_FALSE(dead->isShown());
    // The restart is announced exactly once. Unlike the advert, which keeps checkpoint 1,
    // declining returns the boy to checkpoint 0 while also giving three lives.
    EXPECT_EQ(levelRes, 1);
    EXPECT_EQ(Globals::gameNumDeaths, 3);
    EXPECT_EQ(manager->currentCheckPointIndex(), 0);
    EXPECT_NEAR(X(), 0, 0.01);
    EXPECT_FALSE(Globals::leve2bVideo);
    // Compares the objects themselves: the level must be back on the shared bounds, not on an
    // equal copy.
    EXPECT_EQ(manager->levelBounds.get(), Globals::levelBounds.get());
}

TEST_F(InGameUiRun, TwoTapsOnTheExitConfirmationLeaveOnce) {
    Play();
    ScreenDead* dead = DieForGoodAtTheSecondCheckpoint();
    Touch("ExitNote/Exit");
    EXPECT_TRUE(dead->modeExit->activeSelf());
    Touch("ModeExit/Yes");
    // Touch calls the handler directly, so the second tap arrives even if the first has already
    // closed the confirmation.
    Touch("ModeExit/Yes");
    for (int i = 0; i < 240 && Events("scene_request").empty(); ++i) Frames(1);
    // The loop stops at the first request; a further 60 frames give a second one time to show up.
    Frames(60);
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], "SceneMap");
}

TEST_F(InGameUiRun, ThePauseScreensExitConfirmationLeavesForTheMap) {
    Play();
    Tap(KeyCode::Space, 2);
    ScreenPause* pause = gui->screenPause.get();
    pause->MenuExitSelected();
    Frames(1);
    pause->PopupConfirmExit_OnProceed();
    // Checked with no frame in between, so the screen must be hidden by the call itself and not by
    // a later update.
    EXPECT_FALSE(pause->isShown()) << "hidden before the fade";
    for (int i = 0; i < 120 && Events("scene_request").empty(); ++i) Frames(1);
    ASSERT_EQ(Events("scene_request").size(), 1u);
    EXPECT_EQ(Events("scene_request")[0]["next"], "SceneMap");
}

// A stand-in of "SceneLevel1b": the fixture level with the aid's offer panel under "Canvas".
class Level1bAidRun : public InGameUiRun {
protected:
    // The scene name differs from the file name: the fixture is loaded as "SceneLevel1b", so code
    // that depends on the level's name takes its level-1b path.
    Level1bAidRun() : InGameUiRun("SceneLevel1b", "/level/Level1bAidFixture.json") {}
    bool Wudi() const { return SingletonComponent<GameCesData>::Instance()->Wudi; }
};

TEST_F(Level1bAidRun, TheOfferFreezesTheLevelAndOneAdvertGivesLivesAndSevenSecondsOfShield) {
    Play();
    ASSERT_NE(manager->gametis.get(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "stopped behind the offer";
    Tap(KeyCode::Space, 3);
    EXPECT_FALSE(gm->Paused) << "the offer's own Space does not pause";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "Space took the offer's selected entry (No)";
    EXPECT_FALSE(manager->gametis->gabegin->activeSelf());
    // Declining leaves the aid off; the advert further down switches this same flag on.
    EXPECT_FALSE(Globals::leve2bVideo);

    ScreenDead* dead = DieForGoodAtTheSecondCheckpoint();
    EXPECT_EQ(dead->ResTx->text, Localization::Translate("ScreenDead/advert_prompt_level1b"));
    EXPECT_NE(dead->ResTx->text.find("buff immunity"), std::string::npos) << "the prompt follows the language";
    Touch("ExitNote/Replay");
    Touch("VideoUI/Yes");
    Reward("Reward");
    EXPECT_EQ(Globals::gameNumDeaths, 3);
    EXPECT_TRUE(Globals::leve2bVideo);
    EXPECT_EQ(manager->currentCheckPointIndex(), 1);
    // Two calls in all also prove that declining the opening offer asked for no advert.
    EXPECT_EQ(host->calls().size(), 2u) << "the start-up request and one advert";
    EXPECT_TRUE(Wudi());
    // With the two frames run by Reward this is about 416 frames, or 6.93 s, just short of the
    // limit. The next step adds about 13 and ends near 7.15 s, just past it.
    Frames(int(6.9 / kDt));
    EXPECT_TRUE(Wudi());
    Frames(int(0.2 / kDt) + 1);
    EXPECT_FALSE(Wudi()) << "seven seconds";
}

// The real "SceneLevel4b": its offer panel under "Canvas", the death circle the aid changes.
class Level4bAidRun : public InGameUiRun {
protected:
    // The path climbs out of the fixtures folder to the game's own content, so changes to the real
    // scene can change this test's result.
    Level4bAidRun() : InGameUiRun("SceneLevel4b", "/../../content/scenes/SceneLevel4b.json") {}
};

TEST_F(Level4bAidRun, OneAdvertOnTheDeathScreenGivesLivesAndTheGentlerSlowerCircle) {
    Play();
    ASSERT_NE(manager->gametis.get(), nullptr);
    DeathCircle* circle = manager->gametis->DeathCriceScript.get();
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "stopped behind the offer";
    Tap(KeyCode::Space, 3);  // No
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // These are the circle's values without the aid, the baseline for the checks after the advert
    // and after the decline.
    EXPECT_FLOAT_EQ(circle->maxScale, 1.6f);
    EXPECT_FLOAT_EQ(Globals::Level4Speen, 1);

    // One life left, so a single death in the ring opens the certificate.
    Globals::gameNumDeaths = 1;
    ASSERT_TRUE(Hold(KeyCode::UpArrow, 4, [&] { return Dead(); })) << "up into the ring";
    ScreenDead* dead = gui->screenDead.get();
    for (int i = 0; i < 300 && !dead->isActionEnabled; ++i) Frames(1);
    ASSERT_TRUE(dead->isActionEnabled);
    EXPECT_EQ(dead->ResTx->text, Localization::Translate("ScreenDead/advert_prompt_stage4"));
    Touch("ExitNote/Replay");
    Touch("VideoUI/Yes");
    Reward("Reward");
    EXPECT_EQ(Globals::gameNumDeaths, 3);
    EXPECT_EQ(host->calls().size(), 2u) << "the start-up request and one advert";
    EXPECT_FLOAT_EQ(Globals::Level4Speen, 0.5f);
    // Compared with the panel's own fields rather than fixed numbers, so the scales can be retuned
    // in the scene without touching the test.
    EXPECT_FLOAT_EQ(circle->minScale, manager->gametis->minfl);
    EXPECT_FLOAT_EQ(circle->maxScale, manager->gametis->maxfl);
    std::vector<bool> aid;
    for (auto& e : Events("aid")) aid.push_back(e["on"].get<bool>());
    EXPECT_EQ(aid, (std::vector<bool>{false, true})) << "declined at the start, granted by the advert";

    manager->gametis->Level4NoInfo();  // the decline path gives the circle its own scales back
    EXPECT_FLOAT_EQ(circle->minScale, 0.2f);
    EXPECT_FLOAT_EQ(circle->maxScale, 1.6f);
    EXPECT_FLOAT_EQ(Globals::Level4Speen, 1);
}

// The binary's headless screenshots of the pause screen and of the certificate, in both languages:
// the panels are drawn from their art, with no stand-in shapes.
TEST(InGameUiShots, ThePauseScreenAndTheCertificateAreDrawn) {
    TempDir dir;
    const std::string pause = dir.Write("pause.input", "2.0 tap Space\n");
    // Right is never released, so the boy keeps running into danger after each respawn until his
    // lives are gone.
    const std::string die = dir.Write("die.input", "0.5 down Right\n");
    struct Shot {
        const char *input, *language;
        int frame;
        unsigned char r, g, b;  // a colour of the screen's panel
        const char* what;
    } shots[] = {{"pause", "English", 180, 0x2A, 0x28, 0x38, "pause panel"},
                 {"pause", "Chinese", 180, 0x2A, 0x28, 0x38, "pause panel"},
                 {"die", "English", 700, 0xE6, 0xDE, 0xC8, "certificate paper"},
                 {"die", "Chinese", 700, 0xE6, 0xDE, 0xC8, "certificate paper"}};
    // Files are named by input and language, so the four runs share one folder without overwriting
    // each other's picture or trace. They do share the data folder.
    for (const Shot& s : shots) {
        const std::string png = dir.path() + "/" + s.input + "-" + s.language + ".png";
        const std::string trace = dir.path() + "/" + s.input + "-" + s.language + ".jsonl";
        std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene SceneLevel1a --mode normal --language " +
                          s.language + " --input " + (std::string(s.input) == "pause" ? pause : die) +
                          " --frames " + std::to_string(s.frame) + " --screenshot " + png + " --trace " + trace +
                          " --data-dir " + dir.path() + "/data --app-dir " + dir.path() + "/app >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        int w = 0, h = 0, n = 0;
        // The last argument asks for three channels whatever the PNG holds, which is what makes
        // the stride of 3 below correct.
        unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr) << png;
        int count = 0;
        // A pixel counts when each channel is less than 10 away from the wanted colour. For the
        // pause panel's red, 0x2A or 42, that accepts 33 to 51.
        for (int i = 0; i < w * h; ++i)
            if (std::abs(px[3 * i] - s.r) < 10 && std::abs(px[3 * i + 1] - s.g) < 10 && std::abs(px[3 * i + 2] - s.b) < 10)
                ++count;
        stbi_image_free(px);
        EXPECT_GT(count, 20000) << s.what << " in " << png;
        std::ifstream in(trace);
        std::string line, fallback;
        // Keeps the last matching line. If there is none, fallback stays empty and the check below
        // fails, so a trace without the report does not pass as zero fallbacks.
        while (std::getline(in, line))
            if (line.find("\"art_fallback\"") != std::string::npos) fallback = line;
        EXPECT_NE(fallback.find("\"count\":0"), std::string::npos) << fallback;
    }
}

}  // namespace
