// The monumental run and the closing level of stage 2 on their own scenes: what the run's
// sensor changes at once and over the following physics steps, what a death during the run
// keeps, the song handing over to its loop, and the reaper's warp-portal ending in every mode.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/store/Files.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenGrowl.hpp"
#include "stages/stage1-3/Level2f.hpp"
#include "stages/stage1-3/Level2f2.hpp"
#include "state/Globals.hpp"
#include "state/ItemData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "story/CharacterGrim.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

// One fixture serves both closing levels: Play prepares game data, starts the mode, loads the
// scene and returns the level's component. Tests then call the level's sensors directly, advance
// time in frames or single physics steps, and read results from live objects and from JSON trace
// lines. Play must come first because it fills manager and boy. TearDown resets the globals and
// the record library before the base class tears down, so one test's mode does not reach the next.
class Stage2EndTest : public EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    // Returns null when LevelManagers or the wanted component is absent, and leaves boy null
    // without a level manager; callers therefore assert both before using them.
    template <class L>
    L* Play(const std::string& mode, const std::string& scene) {
        FreshGameData(data.path());
        // The mode is started before the load so that the scene comes up under it.
        StartGameMode(mode, scene);
        std::string error;
        // ASSERT_TRUE needs a function returning void, so a failed load is only recorded here and
        // the caller's assertion on the returned pointer ends the test.
        EXPECT_TRUE(SceneManager::LoadNow(scene, &error)) << error;
        Frames(30, kDt);
        manager = QAVLevelManager::InstanceQAV();
        boy = manager ? manager->player.get() : nullptr;
        GameObject* go = GameObject::Find("LevelManagers");
        return go ? go->GetComponent<L>() : nullptr;
    }
    void TearDown() override {
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EngineTest::TearDown();
    }
    // Keeps trace order, so tests can index the first and second event. Lines that are not JSON
    // objects are passed over.
    std::vector<Json> Events(const std::string& event) const {
        std::vector<Json> out;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == event) out.push_back(j);
        }
        return out;
    }
    // One engine frame per physics step, so each frame runs exactly one step.
    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }
    void Die() {
        // 240 frames at 1/60 s are four seconds, enough for the death and the respawn after it.
        manager->KillPlayer(nullptr);
        Frames(240, kDt);
    }
    TempDir data;
    QAVLevelManager* manager = nullptr;
    VovivCharacter* boy = nullptr;
};

TEST_F(Stage2EndTest, BeforeTheRunTheLevelIsPinnedAtItsZoomAndTheTitleWaitsOutOfView) {
    Level2f* level = Play<Level2f>("normal", "SceneLevel2f");
    ASSERT_TRUE(level && boy);
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 8.1f);
    // Equal minimum and maximum leave the zoom no room to move: this is the pin that the run later
    // widens and a death puts back.
    EXPECT_FLOAT_EQ(level->camera->MinimumZoom, 8.1f);
    EXPECT_FLOAT_EQ(level->camera->MaximumZoom, 8.1f);
    // The title is parked far away while songTitlePosition remembers where it belongs, so the
    // sensor can put it back.
    EXPECT_EQ(level->songTitle->transform().position(), (Vector3{-100, -100, 0}));
    EXPECT_EQ(level->songTitlePosition, (Vector3{34, 7.4f, 0}));
    EXPECT_TRUE(Events("music").empty()) << "no music of its own before the run";
    EXPECT_TRUE(boy->JumpEnabled);
}

TEST_F(Stage2EndTest, TheRunSlowsTheBoyOnePhysicsStepAtATimeAndWidensTheZoomLinearly) {
    Level2f* level = Play<Level2f>("normal", "SceneLevel2f");
    ASSERT_TRUE(level && boy);
    QAVGUIGame* gui = QAVGUIManager::Instance()->GUI.get();
    level->SensorStartMonumentalTouched();
    EXPECT_FLOAT_EQ(boy->MovementSpeed, 8.f) << "the first speed at once";
    EXPECT_FALSE(boy->JumpEnabled);
    EXPECT_TRUE(boy->isMuted);
    EXPECT_TRUE(level->camera->isCinematicMode);
    EXPECT_EQ(level->songTitle->transform().position(), level->songTitlePosition);
    auto music = Events("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["clip"], "song_valley");
    EXPECT_EQ(music[0]["loop"], false);
    EXPECT_EQ(music[0]["volume"], 2);

    // speeds starts with the value before any step, so speeds[i] is the speed after i steps; zooms
    // has no such entry, and zooms[0] is already one step in.
    std::vector<float> speeds{boy->MovementSpeed}, zooms;
    for (int i = 0; i < 70; ++i) {
        Steps(1);
        speeds.push_back(boy->MovementSpeed);
        zooms.push_back(level->camera->cameraZoom());
    }
    // The speed falls by 4.8 over 60 steps, 0.08 a step: 8 at step 0, 5.6 at step 30, 3.2 at step
    // 60, and constant from there.
    for (int i = 0; i <= 60; ++i) EXPECT_NEAR(speeds[i], 8.f - 4.8f * i / 60.f, 1e-4f) << "step " << i;
    for (int i = 61; i < int(speeds.size()); ++i) EXPECT_FLOAT_EQ(speeds[i], 3.2f);
    // the zoom goes up by the same amount each step from 8.1 towards 16.2 over 397 steps
    const float perStep = (16.2f - 8.1f) / 397.f;
    // Comparing neighbours instead of absolute values tests that the widening is even, about
    // 0.0204 a step, whichever step it began on.
    for (int i = 1; i < int(zooms.size()); ++i) EXPECT_NEAR(zooms[i] - zooms[i - 1], perStep, 1e-3f) << i;
    EXPECT_NEAR(static_cast<const Vector3&>(gui->topLeft->transform().localPosition).x, -3.f, 1e-3f) << "the corners have slid out";
    EXPECT_NEAR(static_cast<const Vector3&>(gui->topRight->transform().localPosition).x, 3.f, 1e-3f);
    // With the 70 steps above this makes 410, past the 397 the widening takes, so the zoom must
    // rest exactly on its end value.
    Steps(340);
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 16.2f);
}

TEST_F(Stage2EndTest, ADeathDuringTheRunBringsBackOnlyTheZoomAndTheSongHandsOverToItsLoop) {
    Level2f* level = Play<Level2f>("normal", "SceneLevel2f");
    ASSERT_TRUE(level && boy);
    level->SensorStartMonumentalTouched();
    // About 510 frames, by which time the widening is over; the assertion below confirms it. The
    // death during the widening has its own test.
    Frames(int(8.5 / kDt), kDt);
    ASSERT_FLOAT_EQ(level->camera->cameraZoom(), 16.2f);
    Die();
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 8.1f);
    EXPECT_FLOAT_EQ(boy->MovementSpeed, 3.2f);
    EXPECT_FALSE(boy->JumpEnabled);
    EXPECT_TRUE(boy->isMuted);
    BGMusicManager* bgm = BGMusicManager::Instance();
    ASSERT_TRUE(bgm->music);
    EXPECT_EQ(bgm->music->clip.name(), "song_valley") << "the song plays on through the death";
    // The song began 8.5 s before the death and Die ran four more, so this brings it to about 15
    // s, by when the loop has taken over.
    Frames(int(2.5 / kDt), kDt);
    auto music = Events("music");
    // Exactly two events, the song and its loop: a respawn that started music again would add a
    // third.
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1]["clip"], "music_stage2_valley");
    EXPECT_EQ(music[1]["loop"], true);
    EXPECT_FALSE(level->isStopMusicOnDestroy) << "the music carries into the next scene";
}

TEST_F(Stage2EndTest, ADeathWhileTheZoomWidensEndsTheZoomAtItsPin) {
    Level2f* level = Play<Level2f>("normal", "SceneLevel2f");
    ASSERT_TRUE(level && boy);
    level->SensorStartMonumentalTouched();
    Frames(int(2.0 / kDt), kDt);
    ASSERT_GT(level->camera->cameraZoom(), 9.f) << "the zoom is under way";
    Die();
    EXPECT_FALSE(level->camera->isZoomAnimation);
    // Eight samples over four seconds: a widening that survived the respawn would pull the zoom
    // off 8.1 in one of them.
    for (int i = 0; i < 8; ++i) {
        Frames(30, kDt);
        EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 8.1f) << "half-second " << i << " after the respawn";
    }
}

TEST_F(Stage2EndTest, TheSongTitleFadesInForItsDurationAndOut) {
    Level2f* level = Play<Level2f>("normal", "SceneLevel2f");
    ASSERT_TRUE(level && boy);
    TextMesh* title = level->songTitle->GetComponent<TextMesh>();
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->color.a, 0.f);
    level->SensorStartMonumentalTouched();
    Frames(int(0.6 / kDt), kDt);
    EXPECT_FLOAT_EQ(title->color.a, 1.f);
    // Brings the time since the sensor to the duration less 0.1 s, just before the fade-out is
    // due. With a duration of 5 the three checks would fall at 0.6, 4.9 and 6.2 s.
    Frames(int((level->songTitleDuration - 0.7) / kDt), kDt);
    EXPECT_FLOAT_EQ(title->color.a, 1.f) << "the wait starts with the fade-in";
    Frames(int(1.3 / kDt), kDt);
    EXPECT_FLOAT_EQ(title->color.a, 0.f);
}

TEST_F(Stage2EndTest, TurnAreasSwitchTheTurningAnimation) {
    Level2f* level = Play<Level2f>("normal", "SceneLevel2f");
    ASSERT_TRUE(level && boy);
    level->VovivTurnAreaEnter();
    EXPECT_TRUE(boy->isTurning);
    level->VovivTurnAreaExit();
    EXPECT_FALSE(boy->isTurning);
}

// One run mode and the scene that its ending must request.
struct PortalCase {
    const char* mode;
    const char* results;
};

// The fixture base already brings in the test class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class Level2f2Ending : public Stage2EndTest, public ::testing::WithParamInterface<PortalCase> {};

TEST_P(Level2f2Ending, TheReaperLeavesTheMemoQuietlyAndThePortalTakesTheBoy) {
    Level2f2* level = Play<Level2f2>(GetParam().mode, "SceneLevel2f2");
    ASSERT_TRUE(level && boy);
    GameObject* portal = level->warpPortal.get();
    EXPECT_FALSE(portal->activeSelf());
    // Drops what loading the scene traced, so the events counted below begin at the sensor.
    traces.clear();
    level->SensorCutSceneGrimTriggered();
    // through the cut-scene: B a few times a second until the portal shows
    double t = 0;
    while (!portal->activeSelf() && t < 20) {
        // The time divided by the frame length gives back the frame number, so B is tapped about
        // every 20 frames, three times a second. The 20 s limit keeps a stuck scene from looping
        // for ever.
        if (int(t / kDt) % 20 == 0) Input::TapKey(KeyCode::B);
        Frames(1, kDt);
        t += kDt;
    }
    ASSERT_TRUE(portal->activeSelf());
    EXPECT_TRUE(QAVDataManager::Instance()->GetMemo("level2f")->isUnlocked);
    EXPECT_EQ(QAVGUIManager::Instance()->screenGrowl->RunningCoroutines("GrowlMemoCo"), 0u)
        << "the memo comes without its notification";
    EXPECT_NEAR(portal->transform().position().x, boy->transform().position().x + 0.8f, 1e-3f);
    EXPECT_LT(static_cast<const Vector3&>(portal->transform().localScale).x, 0.2f);
    auto sounds = SoundsPlayed();
    EXPECT_EQ(sounds.back(), "sfx_warpportal_appear");
    // Timeline from the portal's appearance: full size by 2.05 s, the suck sound by 2.55 s, the
    // level finished by 4.1 s. Each wait ends shortly after its step is due, and the checks
    // between them show that nothing came early.
    Frames(int(2.05 / kDt), kDt);
    EXPECT_NEAR(static_cast<const Vector3&>(portal->transform().localScale).x, 1.f, 1e-3f);
    EXPECT_EQ(SoundsPlayed().back(), "sfx_warpportal_appear");
    Frames(int(0.5 / kDt), kDt);
    EXPECT_EQ(SoundsPlayed().back(), "sfx_warpportal_suck");
    EXPECT_TRUE(Events("level_finished").empty());
    EXPECT_TRUE(level->grimReaper->gameObject()->activeSelf());
    EXPECT_FALSE(QAVGameManager::InstanceQAV()->CanMove);
    Frames(int(1.55 / kDt), kDt);
    EXPECT_EQ(Events("level_finished").size(), 1u);
    EXPECT_TRUE(level->grimReaper->gameObject()->activeSelf()) << "the reaper stays to the end";
    EXPECT_TRUE(level->camera->isCinematicMode);
    // The scene request is looked for a second after the finish, and its number is asserted before
    // the first one is indexed.
    Frames(60, kDt);
    auto requests = Events("scene_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["next"], GetParam().results);
}

INSTANTIATE_TEST_SUITE_P(Modes, Level2f2Ending,
                         ::testing::Values(PortalCase{"normal", "SceneEnding"},
                                           PortalCase{"speedrun", "SceneEndingSpeedRun"}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(Stage2EndTest, ADeathBeforeThePortalPutsAwayThePortalAndTheReaper) {
    Level2f2* level = Play<Level2f2>("normal", "SceneLevel2f2");
    ASSERT_TRUE(level && boy);
    // Reaper and portal are shown by hand, without the cut-scene, so that the death's clean-up
    // alone is tested.
    level->grimReaper->Show(25, 0, true);
    level->warpPortal->SetActive(true);
    Die();
    EXPECT_FALSE(level->warpPortal->activeSelf());
    EXPECT_FALSE(level->grimReaper->gameObject()->activeSelf());
}

}  // namespace
