// The results sheets: the stamp, the approval, the counters, the badges, the speed-run record
// and the certificates, played in their scenes.
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/store/Files.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/SceneEnding.hpp"
#include "state/Globals.hpp"
#include "state/MathUtil.hpp"
#include "state/ObstacleData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "state/StageData.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

// Each test gets its own temporary folder, used as both the persistent and the application data
// folder. The usual path is Start, Load, then RunUntilReady, with the outcome read from the
// scene's own components, from the data manager and from the trace lines that Events filters by
// name.
class Results : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folders are redirected before the preferences and the languages are reloaded, so the
        // reload already works on the test's own folder. Globals and the record library are
        // reached through static calls and outlive a fixture, which is why they are cleared here
        // as well as in TearDown.
        Folders::SetPersistentData(dir.path());
        Folders::SetApplicationData(dir.path());
        PlayerPrefs::Reload();
        Localization::Reload();
        Localization::SetCurrentLanguage("English");
        Globals::ResetForTests();
        RecordLibrary::Clear();
    }
    void TearDown() override {
        // Globals can hold references to a level and an obstacle, as the reality run test sets
        // them, so they are dropped before the engine fixture goes down.
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    // A run of stage `stage` in `mode`, played in slot 0, then the results scene loaded.
    QAVDataManager* Start(const char* mode, int stage) {
        StartInSaveSlot(0);
        StartGameMode(mode, "SceneLevel1a");
        // Written after StartGameMode, so the caller's stage is the one the results scene finds,
        // whatever index the start of the mode left behind.
        Globals::currentStageIndex = stage;
        return QAVDataManager::Instance();
    }
    void Load(const char* scene) {
        std::string error;
        // A fatal assertion leaves only this helper, not the calling test. Callers therefore still
        // check the component they look up after loading.
        ASSERT_TRUE(SceneManager::LoadNow(scene, &error)) << error;
    }
    template <class T>
    T* RunUntilReady(int maxFrames = 60 * 15) {
        // The check comes before the step, so a scene that is already ready costs no frame. The
        // default limit of 900 frames is 15 seconds at 60 a second; when it runs out the result is
        // null. The component is looked up anew on each pass instead of being kept across frames.
        for (int i = 0; i < maxFrames; ++i) {
            if (auto* s = FindObjectOfType<T>(); s && s->isReady) return s;
            Frames(1);
        }
        return nullptr;
    }
    // Parsing runs with exceptions off: a trace line that is not JSON yields a discarded value,
    // fails is_object and is passed over. An object without an "event" key counts as having an
    // empty name.
    std::vector<Json> Events(const std::string& name) const {
        std::vector<Json> out;
        for (auto& t : traces) {
            Json j = Json::parse(t, nullptr, false);
            if (j.is_object() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
    // The marker keeps a reference that was never set apart from a text that is merely empty.
    static std::string Text(const Ref<TextMesh>& t) { return t ? t->text : "<none>"; }
    TempDir dir;
};

TEST_F(Results, StoryResultsCountTheStageMoveTheStampAndApproveIntoTheNextStage) {
    QAVDataManager* data = Start("normal", 0);
    auto stage = data->stages[0];
    // Every level is zeroed first, so the sheet's totals come only from the figures below: 7 + 5 =
    // 12 deaths, and 95.25 seconds, which reads 01:35.250.
    for (auto& l : stage->levels) l->totalDeaths = 0, l->totalPlayTime = 0;
    stage->levels[0]->totalDeaths = 7;
    stage->levels[1]->totalDeaths = 5;
    stage->levels[0]->totalPlayTime = 95.25f;
    // Locked on purpose, so that finding it open after one frame can only be the scene's doing.
    data->stages[1]->isUnlocked = false;
    Load("SceneEnding");
    // After a single frame the sheet is set up but its counters still stand at zero; the totals
    // are compared once isReady is true.
    Frames(1);
    auto* r = FindObjectOfType<SceneEndingStoryMode>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Text(r->textDeath), "0");
    EXPECT_EQ(Text(r->textTimer), "00:00.000");
    EXPECT_EQ(Text(r->textTitle), "\"" + stage->name() + "\"");
    EXPECT_TRUE(data->stages[1]->isUnlocked) << "the next stage opens at the first start";

    // the stamp leans towards its anchor while it cannot move yet
    Frames(10);
    ASSERT_FALSE(r->isReady);
    {
        Vector3 a = r->stamp->transform().position(), b = r->stampAnchor->transform().position();
        const float lean = r->stamp->transform().eulerAngles().z - MathUtil::RotationTo(a.x, a.y, b.x, b.y);
        // Angles that differ by whole turns are equal, so the difference is brought into -180 to
        // 180 before it is compared with zero. For -359.99 the sum with 180 is -179.99, the modulo
        // gives 180.01, and taking 180 off leaves 0.01.
        EXPECT_NEAR(MathUtil::PositiveMod(lean + 180, 360.f) - 180, 0, 0.01f);
    }
    ASSERT_EQ(RunUntilReady<SceneEndingStoryMode>(), r);
    EXPECT_EQ(Text(r->textDeath), "12");
    EXPECT_EQ(Text(r->textTimer), "01:35.250");
    // The sequence reports its result once, and the death count travels in the trace as a string,
    // hence the string default.
    ASSERT_EQ(Events("results").size(), 1u);
    EXPECT_EQ(Events("results")[0].value("deaths", ""), "12");

    Frames(12);  // the stamp's entrance ends
    // left at 15 units a second, up at 8, each stopped by the area's edges
    Transform& t = r->stamp->transform();
    // Starting from the origin makes the position equal to the distance moved: 15 units a second
    // for 0.2 s is 3 units to the left. Another 60 frames would add 15 more, but the edge holds
    // the stamp at -5.
    t.localPosition = Vector3(0, 0, 0);
    Input::SetKey(KeyCode::LeftArrow, true);
    Frames(12);  // 0.2 s
    EXPECT_NEAR(t.localPosition.x, -3.0f, 0.3f);
    Frames(60);
    EXPECT_FLOAT_EQ(t.localPosition.x, -5.0f);
    Input::SetKey(KeyCode::LeftArrow, false);
    Input::SetKey(KeyCode::UpArrow, true);
    // 8 units a second for 0.25 s is 2 units, which is also the upper edge, so the next 60 frames
    // must not change the height.
    Frames(15);  // 0.25 s
    EXPECT_NEAR(t.localPosition.y, 2.0f, 0.2f);
    Frames(60);
    EXPECT_FLOAT_EQ(t.localPosition.y, 2.0f);
    Input::SetKey(KeyCode::UpArrow, false);
    // the touch arrow alone moves it too, and releasing stops it
    t.localPosition = Vector3(0, 0, 0);
    // The axis stays set until it is changed, as a held arrow would. Six frames at 15 units a
    // second make 1.5 units.
    r->SetAxis(1, 0);
    Frames(6);
    EXPECT_NEAR(t.localPosition.x, 1.5f, 0.3f);
    r->SetAxis(0, 0);
    const float still = t.localPosition.x;
    Frames(6);
    EXPECT_FLOAT_EQ(t.localPosition.x, still);

    // Taken just before the key press, on the unscaled clock, so the 1.6 s to the scene request
    // are measured from the stamp. The loop below looks after every frame, which keeps the error
    // to about a frame, and gives up after 200 frames.
    const double stampedAt = Time::unscaledTime();
    Input::TapKey(KeyCode::Space);
    Frames(1);
    EXPECT_FALSE(r->isReady);
    r->OnClickOK();  // not ready any more: no second stamp
    double requested = -1;
    for (int i = 0; i < 200 && requested < 0; ++i) {
        Frames(1);
        if (!Events("scene_request").empty()) requested = Time::unscaledTime();
    }
    EXPECT_EQ(Events("stamp").size(), 1u);
    ASSERT_GT(requested, 0);
    EXPECT_NEAR(requested - stampedAt, 1.6, 0.05);
    auto req = Events("scene_request")[0];
    EXPECT_EQ(req.value("next", ""), "SceneMap");
    EXPECT_EQ(req.value("loading", ""), "SceneLoadingBlank");
    EXPECT_EQ(Globals::currentStageIndex, 1);
    // the save file has the next stage open
    data->saves.clear();
    // The saves in memory were emptied first, so what is checked next can only have come from the
    // file.
    ASSERT_TRUE(data->LoadDataFromFile());
    ASSERT_GT(data->saves[0].stages.size(), 1u);
    EXPECT_TRUE(data->saves[0].stages[1].isUnlocked);
}

// Five unclaimed badges pop one after another. The expected lists show how clips are chosen: the
// first two badges have their own, the third clip serves the third badge and those after it, and a
// badge whose clip is absent from the list pops silently.
TEST_F(Results, NewlyUnlockedBadgesPopWithTheirSoundsAndAShortListSkipsTheRest) {
    struct Case {
        size_t clips;
        std::vector<std::string> sounds;
    } cases[] = {
        {3, {"sfx_ui_click_1", "sfx_ui_click_2", "sfx_ui_in", "sfx_ui_in", "sfx_ui_in"}},
        {1, {"sfx_ui_click_1"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.clips);
        traces.clear();
        QAVDataManager* data = Start("normal", 0);
        int n = 0;
        for (auto& a : data->stages[0]->achievements) {
            if (a->achievementType != AchievementData::Type::Stage) continue;
            a->isUnlocked = true;
            // The counter goes up only for stage achievements. Numbers 0 to 4 stay unclaimed and
            // will pop; number 5 and any later one are already claimed.
            a->isClaimed = n++ >= 5;  // the sixth was shown on an earlier visit
        }
        ASSERT_GE(n, 6);
        Load("SceneEnding");
        auto* r = FindObjectOfType<SceneEndingStoryMode>();
        ASSERT_NE(r, nullptr);
        // Cut to length between loading and the first frame, before the sequence has had a chance
        // to play a clip.
        r->sfxAchievements.resize(c.clips);
        Frames(1);
        ASSERT_EQ(r->badges.size(), static_cast<size_t>(n));
        EXPECT_TRUE(r->badges[5]->icon->activeSelf()) << "a claimed badge is shown from the start";
        EXPECT_FALSE(r->badges[0]->icon->activeSelf());
        traces.clear();
        ASSERT_NE(RunUntilReady<SceneEndingStoryMode>(), nullptr);
        std::vector<std::string> badgeSounds;
        // The stamp's own sound belongs to the same sequence, so it is filtered out to leave just
        // the badge sounds in order.
        for (auto& s : SoundsPlayed())
            if (s != "sfx_stamp_ending") badgeSounds.push_back(s);
        EXPECT_EQ(badgeSounds, c.sounds);
        // Popping a badge also marks it claimed, which is what makes it appear from the start on
        // the next visit.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(r->badges[i]->achievement->isClaimed);
    }
}

// A best time of zero means that none is stored. It needs its own case, since 90 is not less than
// 0 and a plain comparison would refuse the first record.
TEST_F(Results, SpeedRunStoresTheRunsDeathsAndShowsANewRecordOnlyWhenBeaten) {
    struct Case {
        float best, run;
        bool record;
        std::string prevText;
    } cases[] = {
        {0, 90, true, "01:30.000"},      // no earlier time
        {100, 90, true, "01:30.000"},    // beaten
        {80, 90, false, "01:20.000"},    // slower: the old best stays
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.best);
        traces.clear();
        QAVDataManager* data = Start("speedrun", 0);
        data->stages[0]->speedRunTime = c.best;
        data->stages[0]->speedRunDeaths = 0;
        Globals::gameTimer = c.run;
        // The two counters differ on purpose: a sheet that read the lives would show 1, while the
        // run's deaths give 2.
        Globals::gameNumDeaths = 1;  // one life left after two deaths
        Globals::runNumDeaths = 2;
        Load("SceneEndingSpeedRun");
        auto* r = RunUntilReady<SceneEndingSpeedRunMode>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(Text(r->textDeath), "2");
        EXPECT_EQ(Text(r->textTimer), "01:30.000");
        EXPECT_EQ(r->stampNewRecord->activeSelf(), c.record);
        // This text shows the best time after the run has been taken into account: the new
        // 01:30.000 when it is a record, otherwise the stored 80 seconds as 01:20.000.
        EXPECT_EQ(Text(r->textPrevTimer), c.prevText);
        EXPECT_FLOAT_EQ(data->stages[0]->speedRunTime, c.record ? c.run : c.best);
        if (c.record) { EXPECT_EQ(data->stages[0]->speedRunDeaths, 2u) << "the deaths of the run, not the lives"; }
    }
}

TEST_F(Results, RealityRunCertificates) {
    // lost: the killing obstacle and the level's place, no confetti, the map after the stamp
    {
        QAVDataManager* data = Start("reality", 2);
        Globals::realityRun_level = data->stages[2]->levels[0];
        Globals::realityRun_obstacle = data->obstacles.front();
        // Locked beforehand to show that a lost run still opens the stage after the one it ended
        // in.
        data->stages[3]->isUnlocked = false;
        Load("SceneEndingRealityRun");
        auto* r = RunUntilReady<SceneEndingRealityRunMode>();
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->isSuccessful);
        EXPECT_EQ(Text(r->certificate.textDeathBy), data->obstacles.front()->name());
        EXPECT_EQ(Text(r->certificate.textDeathLocation), data->stages[2]->levels[0]->location());
        EXPECT_FALSE(r->confetti->particleRain->activeSelf());
        EXPECT_TRUE(data->stages[3]->isUnlocked);
        EXPECT_EQ(r->nextSceneName, "SceneMap");
    }
    // won: the success heading, and "SceneAllGameEnding" after the stamp
    traces.clear();
    {
        Start("reality", 5);
        Load("SceneEndingRealityRun");
        auto* r = RunUntilReady<SceneEndingRealityRunMode>();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->isSuccessful);
        EXPECT_TRUE(r->resultTitleSuccess->activeSelf());
        EXPECT_FALSE(r->resultTitle->activeSelf());
        r->BtnYes();
        // Two seconds of frames leave room for the delay between the stamp and the scene request.
        Frames(120);
        ASSERT_FALSE(Events("scene_request").empty());
        EXPECT_EQ(Events("scene_request")[0].value("next", ""), "SceneAllGameEnding");
    }
}

// In reality mode the story sheet is only a passage: within three frames it requests the first
// level of the following stage, without waiting for a stamp. The unlocking and the change of stage
// index must still happen on this short path.
TEST_F(Results, AStoryResultInARealityRunPassesStraightToTheNextStageButKeepsItsProgress) {
    QAVDataManager* data = Start("reality", 0);
    data->stages[1]->isUnlocked = false;
    Load("SceneEnding");
    Frames(3);
    ASSERT_FALSE(Events("scene_request").empty());
    auto req = Events("scene_request")[0];
    // The expected name goes through the same scene mapping, since the level's stored name need
    // not be the one requested.
    EXPECT_EQ(req.value("next", ""), Globals::GetSceneMapping(data->stages[1]->levels[0]->sceneName));
    EXPECT_EQ(req.value("color", ""), "#000000");
    EXPECT_EQ(Globals::currentStageIndex, 1);
    EXPECT_TRUE(data->stages[1]->isUnlocked);
    EXPECT_TRUE(Events("results").empty()) << "no sequence";
}


TEST_F(Results, ANarrativeRunShowsNoFiguresYetPopsItsBadgesAndSnapshotsAreDealtOnce) {
    QAVDataManager* data = Start("narrative", 0);
    auto stage = data->stages[0];
    ASSERT_GE(stage->levels.size(), 2u);
    // Every level is emptied first, so exactly two snapshots are left to hand out to the sheet's
    // three frames.
    for (auto& l : stage->levels) l->snapshot.clear();
    stage->levels[0]->snapshot = "results_sheet";
    stage->levels[1]->snapshot = "results_badge";
    // Two assignments joined by a comma form the loop's single statement: only stage achievements
    // are unlocked, and none is claimed.
    for (auto& a : stage->achievements) a->isUnlocked = a->achievementType == AchievementData::Type::Stage, a->isClaimed = false;
    Load("SceneEnding");
    Frames(1);
    auto* r = FindObjectOfType<SceneEndingStoryMode>();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->snapshots.size(), 3u);
    EXPECT_TRUE(r->snapshots[0]->gameObject()->activeSelf());
    EXPECT_TRUE(r->snapshots[1]->gameObject()->activeSelf());
    // Only the difference is checked, not which frame received which picture, so the order of
    // dealing is left open.
    EXPECT_NE(r->snapshots[0]->sprite.name(), r->snapshots[1]->sprite.name());
    EXPECT_FALSE(r->snapshots[2]->gameObject()->activeSelf()) << "more frames than snapshots";
    ASSERT_NE(RunUntilReady<SceneEndingStoryMode>(), nullptr);
    EXPECT_EQ(Text(r->textDeath), "N/A");
    EXPECT_EQ(Text(r->textTimer), "--:--.---");
    for (auto& b : r->badges) EXPECT_TRUE(b->achievement->isClaimed);
}

TEST_F(Results, HidingTheConfettiDuringABurstKeepsTheBurstOff) {
    GameObject* go = GameObject::Create("Confetti");
    auto* c = go->AddComponent<SceneEndingConfetti>();
    // The loop runs over the addresses of the three reference fields, so each one can be filled
    // with a child object of its own.
    for (auto* slot : {&c->particleRain, &c->particleBurstLeft, &c->particleBurstRight}) {
        GameObject* e = GameObject::Create("Effect");
        e->transform().SetParent(&go->transform());
        *slot = Ref<GameObject>(e);
    }
    Frames(1);
    EXPECT_FALSE(c->particleRain->activeSelf());
    c->Show();
    c->Burst();
    // Half a second in, the burst is under way, so Hide is called on a running sequence and not on
    // an idle one.
    Frames(30);
    EXPECT_TRUE(c->particleBurstLeft->activeSelf());
    c->Hide();
    EXPECT_FALSE(c->particleBurstLeft->activeSelf());
    EXPECT_FALSE(c->particleRain->activeSelf());
    // Hide must end the coroutine as well as switch the objects off. If it kept running, these two
    // seconds would give it time to turn the right burst on again.
    Frames(120);
    EXPECT_FALSE(c->particleBurstRight->activeSelf());
    EXPECT_EQ(c->RunningCoroutines("BurstCo"), 0u);
}

}  // namespace

namespace {

// The game itself, scripted: the first stage's results stamped, then the save file and the
// trace read back; frames of a story result and of a certificate in both languages.
TEST_F(Results, AScriptedStampOpensTheNextStageAndTheSheetsAreLegible) {
    const std::string trace = dir.path() + "/trace.jsonl";
    // The built game runs as a separate process on the folder that SetUp chose for this one, so
    // both work on the same save data. Its output is discarded; the exit status, the trace and the
    // files are all that is examined.
    std::string cmd = std::string(VOVIV_BINARY) + " --headless --scene SceneEnding --mode normal --slot 0 --frames 420" +
                      " --input " + VOVIV_TEST_FIXTURES + "/results/SceneEnding.input --trace " + trace +
                      " --data-dir " + dir.path() + " --app-dir " + dir.path() + "/app >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(trace);
    std::string line;
    bool stamped = false, toMap = false;
    while (std::getline(in, line)) {
        Json j = Json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        if (j.value("event", "") == "stamp") stamped = true;
        // The map request takes over the value of the stamp flag, so a request that came before
        // any stamp leaves the result false. The order of events is tested this way, not just
        // their presence.
        if (j.value("event", "") == "scene_request" && j.value("next", "") == "SceneMap" &&
            j.value("loading", "") == "SceneLoadingBlank")
            toMap = stamped;
    }
    EXPECT_TRUE(toMap) << "the stamp, then the map through the plain loading scene";
    // the slot as written: stage index 1 open
    QAVDataManager* data = QAVDataManager::Instance();
    ASSERT_GT(data->saves.size(), 0u);
    ASSERT_GT(data->saves[0].stages.size(), 1u);
    EXPECT_TRUE(data->saves[0].stages[1].isUnlocked);

    struct Shot {
        const char* scene;
        const char* mode;
    } shots[] = {{"SceneEnding", "normal"}, {"SceneEndingRealityRun", "reality"}};
    for (const char* language : {"English", "Chinese (Simplified)"})
        for (const auto& s : shots) {
            SCOPED_TRACE(std::string(s.scene) + " " + language);
            const std::string png = dir.path() + "/shot.png";
            // The language is quoted because one of the names contains a space and parentheses,
            // which the shell would otherwise interpret.
            std::string shot = std::string(VOVIV_BINARY) + " --headless --scene " + s.scene + " --mode " + s.mode +
                               " --frames 240 --screenshot " + png + " --language \"" + language + "\" --data-dir " +
                               dir.path() + "/shots --app-dir " + dir.path() + "/app >/dev/null 2>&1";
            ASSERT_EQ(std::system(shot.c_str()), 0);
            int w = 0, h = 0, n = 0;
            // Three channels are asked for, so a pixel takes three bytes whatever the file holds;
            // n receives the file's own count and is not used for indexing. In a picture 1280
            // wide, the pixel at x 240, y 240 starts at byte 3 * (240 * 1280 + 240) = 922320.
            unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
            ASSERT_NE(px, nullptr);
            // dark ink on the light sheet, in the band of the counters or the certificate
            int ink = 0;
            // The band is 580 by 200 pixels, 116000 in all, so the 1500 dark ones asked for are a
            // little over one percent: enough to tell text from a blank sheet. The extra limits
            // keep a smaller picture from being read past its end.
            for (int y = 240; y < 440 && y < h; ++y)
                for (int x = 240; x < 820 && x < w; ++x) {
                    const unsigned char* p = px + 3 * (y * w + x);
                    if (p[0] < 60 && p[1] < 60 && p[2] < 70) ++ink;
                }
            stbi_image_free(px);
            EXPECT_GT(ink, 1500);
        }
}

}  // namespace
