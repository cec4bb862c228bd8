// The bongo level on its own scene: the get-up once per scene load, the bongo leader's run with
// its one turn, the latched sensors and the zombie lift in story and speed runs.
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/store/Files.hpp"
#include "screens/GrowlLevel.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenGrowl.hpp"
#include "stages/stage1-3/Level1c.hpp"
#include "stages/stage1-3/LiftZombie.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/LevelSceneFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

// Plays the bongo level through its sensors and follows the leader's position and scale frame by
// frame. Run is the measuring tool for the leader's path, and Die gives the tests a new life with
// the sensors re-armed.
class Level1cTest : public LevelSceneTest<Level1c> {
protected:
    void Play(const std::string& mode) {
        LoadLevel(mode, "SceneLevel1c");
        // A fatal assertion leaves just the function it stands in, so without this check a failed
        // load would go on to dereference `level` below.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(level->bongoLead && level->sensorPropeller);
    }
    int Count(const std::string& event, const std::string& field = "", const std::string& value = "") const {
        int n = 0;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == event && (field.empty() || j.value(field, "") == value)) ++n;
        }
        return n;
    }
    bool Raising() const { return boy->vovivRaiseAnimation && boy->vovivRaiseAnimation->activeSelf(); }
    bool TitleShown() const {
        ScreenGrowl* growl = QAVGUIManager::Instance()->screenGrowl.get();
        return growl && growl->growlLevel && growl->growlLevel->isShown;
    }
    void Die() {
        manager->KillPlayer(nullptr);
        // Four seconds go past the respawn, so callers continue with a living boy.
        Frames(240, kDt);
    }
    float LeadX() const { return level->bongoLead->transform().position().x; }
    // The sign tells the leader's direction: 1 on the way out, -1 once it has turned.
    float LeadScaleX() const { return level->bongoLead->transform().localScale.x; }
    // Sends the leader off from `startX` with the boy standing still, and returns the leader's x
    // at its last active frame.
    float Run(float startX, double dt, int* turns = nullptr) {
        // the run's first step comes with the sensor; above the boy's head, out of his way
        level->bongoLead->transform().SetPosition(Vector3{startX, 5, 0});
        level->SensorBongoTeamTriggered();
        float lastX = startX, prevX = startX, prevScale = 1;
        int turned = 0;
        // The cap is eight simulated seconds at any step, 240 frames at 1/30 and 480 at 1/60, so a
        // leader that never vanishes cannot hang the test.
        for (int i = 0; i < int(8 / dt) && level->bongoLead->activeSelf(); ++i) {
            Frames(1, dt);
            // Leaves before the readings are updated, so a position given to the leader as it is
            // hidden never reaches the result.
            if (!level->bongoLead->activeSelf()) break;
            const float boyX = boy->transform().position().x;
            // A changed scale marks the turn. The lead must exceed the turn distance on this frame
            // and not yet on the one before, which pins the turn to the first frame past the
            // limit.
            if (LeadScaleX() != prevScale) {
                ++turned;
                EXPECT_GT(LeadX() - boyX, Level1c::kBongoTurnDistance) << "turns once more than 11.5 u ahead";
                EXPECT_LE(prevX - boyX, Level1c::kBongoTurnDistance) << "and on the first such frame";
            }
            // Stored after the check, so `prevX` still means the previous frame during it.
            prevX = lastX = LeadX();
            prevScale = LeadScaleX();
        }
        if (turns) *turns = turned;
        return lastX;
    }
};

TEST_F(Level1cTest, TheBoyGetsUpOncePerSceneLoadAndLaterLivesStartWithTheMonologueOnly) {
    Play("normal");
    // the opening: the boy lies on the street, the first sensor waits
    EXPECT_TRUE(Raising());
    EXPECT_FALSE(level->sensorPropeller->activeSelf());
    EXPECT_TRUE(level->camera->isCinematicMode);
    EXPECT_FALSE(TitleShown()) << "the title waits for the get-up";
    EXPECT_EQ(Count("monologue", "key", "level1c1"), 0);
    // at startFaderDuration + 2 s (the scene started half a second ago)
    const double opening = level->startFaderDuration + Level1c::kOpeningWait;
    // Takes off the half second already played and stops 0.1 s short of the opening's end; the
    // next 0.2 s cross it. The end is thus pinned to within about 0.1 s either way.
    Frames(int((opening - 0.5 - 0.1) / kDt), kDt);
    EXPECT_FALSE(level->sensorPropeller->activeSelf());
    Frames(int(0.2 / kDt), kDt);
    EXPECT_TRUE(level->sensorPropeller->activeSelf());
    EXPECT_FALSE(level->camera->isCinematicMode);
    EXPECT_FALSE(level->isFirstTimeCutscene);
    EXPECT_EQ(Count("monologue", "key", "level1c1"), 1);
    EXPECT_TRUE(TitleShown());
    // The get-up animation may outlast the opening, so it gets another second before it must be
    // gone.
    Frames(60, kDt);
    EXPECT_FALSE(Raising());

    // a death at the first checkpoint: the monologue, no second get-up
    Die();
    EXPECT_FALSE(Raising());
    EXPECT_TRUE(level->sensorPropeller->activeSelf());
    EXPECT_EQ(Count("monologue", "key", "level1c1"), 2);
    // a later checkpoint: neither
    manager->currentCheckPointIndex(1);
    Die();
    EXPECT_FALSE(Raising());
    EXPECT_EQ(Count("monologue", "key", "level1c1"), 2);
}

TEST_F(Level1cTest, TheChatAndSweatSensorsActOncePerLife) {
    Play("normal");
    // Lets the opening play out first, so that its monologue and cinematic camera do not mix with
    // what the sensors do.
    Frames(int(4.5 / kDt), kDt);
    traces.clear();
    // Both sensors fire twice in one life, and the second round must add nothing to the counts.
    for (int i = 0; i < 2; ++i) {
        level->SensorChatTriggered();
        Frames(6, kDt);
        level->SensorSWTTriggered();
        Frames(6, kDt);
    }
    EXPECT_EQ(Count("monologue", "key", "level1c2"), 1);
    EXPECT_EQ(Count("monologue", "key", "mark_swt"), 1);
    Die();
    // The counts continue from the first life, so a total of two means one more monologue from
    // each sensor after the respawn.
    level->SensorChatTriggered();
    Frames(6, kDt);
    level->SensorSWTTriggered();
    Frames(6, kDt);
    EXPECT_EQ(Count("monologue", "key", "level1c2"), 2);
    EXPECT_EQ(Count("monologue", "key", "mark_swt"), 2);
}

TEST_F(Level1cTest, TheBongoLeaderTurnsOnceOnItsWayOutAndVanishesAfterItsRun) {
    Play("normal");
    Frames(int(4.5 / kDt), kDt);
    const float boyX = boy->transform().position().x;
    int turns = 0;
    // Starting 4.5 u behind the boy, the leader covers 4.5 + 11.5 = 16 u before it turns. The
    // remaining 84 u bring it to boyX + 11.5 - 84, which is 72.5 u behind him. The tolerance
    // absorbs the frame steps.
    const float endX = Run(boyX - 4.5f, kDt, &turns);
    EXPECT_EQ(turns, 1);
    // out 16 u, back the rest of about 100 u
    EXPECT_NEAR(endX, boyX + Level1c::kBongoTurnDistance - (100 - 16), 0.8f);
    EXPECT_FALSE(level->bongoLead->activeSelf());
    // The turned scale stays after the leader vanishes at the end of a run; the death test below
    // sees it back at 1.
    EXPECT_EQ(LeadScaleX(), -1);
}

TEST_F(Level1cTest, ALeaderThatNeverGetsFarEnoughAheadNeverTurnsAndCoversAHundredUnitsAtAnyFrameRate) {
    Play("normal");
    Frames(int(4.5 / kDt), kDt);
    // From 100 u behind, a run of 100 u ends about level with the boy, so the lead never reaches
    // the 11.5 u that a turn needs.
    const float start = boy->transform().position().x - 100;
    float ends[2];
    int i = 0;
    for (double dt : {1.0 / 30.0, 1.0 / 60.0}) {
        SCOPED_TRACE(dt);
        int turns = 0;
        ends[i++] = Run(start, dt, &turns);
        EXPECT_EQ(turns, 0);
        EXPECT_NEAR(ends[i - 1] - start, 100, 0.6f);
        EXPECT_FALSE(level->bongoLead->activeSelf());
        Die();  // re-arms the sensor for the second run
    }
    // Halving the frame time must not shift the end by more than the tolerance, so the distance
    // cannot depend on the number of frames.
    EXPECT_NEAR(ends[0], ends[1], 0.6f);
}

TEST_F(Level1cTest, ADeathCutsTheRunShortAndPutsTheLeaderBack) {
    Play("normal");
    Frames(int(4.5 / kDt), kDt);
    // Copied before the run, as the reference for the position after the death.
    const Vector2 home = level->bongoLeadProps.initialPosition;
    level->SensorBongoTeamTriggered();
    Frames(int(1.5 / kDt), kDt);
    ASSERT_TRUE(level->bongoLead->activeSelf());
    Die();
    EXPECT_FALSE(level->bongoLead->activeSelf());
    EXPECT_EQ(LeadX(), home.x);
    EXPECT_EQ(level->bongoLead->transform().position().y, home.y);
    EXPECT_EQ(LeadScaleX(), 1);
    Frames(30, kDt);
    EXPECT_EQ(LeadX(), home.x) << "the run was stopped, not only the leader hidden";
    // a new run starts from home, its first step with the sensor
    level->SensorBongoTeamTriggered();
    // The sensor is called between frames, so deltaTime here is the same value that the leader's
    // first step used.
    EXPECT_NEAR(LeadX(), home.x + Level1c::kBongoSpeed * Time::deltaTime(), 1e-4f);
}

TEST_F(Level1cTest, TheZombieSensorPlaysTheCutSceneInAStoryRunAndOnlyTheLiftSoundInASpeedRun) {
    struct Case {
        const char* mode;
        bool cutScene;
    };
    for (const Case& c : {Case{"normal", true}, Case{"speedrun", false}}) {
        SCOPED_TRACE(c.mode);
        Play(c.mode);
        Frames(int(4.5 / kDt), kDt);
        traces.clear();
        level->SensorZombroTriggered();
        // One second in, the cut-scene is still under way, so the camera checks below see its
        // settings before they are undone.
        Frames(60, kDt);
        int lifts = 0;
        // Each match adds 1, so the lift sound must play exactly once in both run kinds, with or
        // without the cut-scene.
        for (auto& s : SoundsPlayed()) lifts += s == "sfx_lift";
        EXPECT_EQ(lifts, 1);
        EXPECT_EQ(Count("cutscene", "state", "started"), c.cutScene ? 1 : 0);
        // The lift runs by itself exactly when no cut-scene is there to lead it.
        EXPECT_EQ(level->liftZombro->isAutomatic, !c.cutScene);
        EXPECT_EQ(level->camera->isCinematicMode, c.cutScene);
        EXPECT_EQ(level->camera->fixedLookAhead.x, c.cutScene ? 6.f : 0.f);
    }
}

}  // namespace
