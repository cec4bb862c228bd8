// The stage-1 boss level on its own scene: the falling pipes and the gate, the way into the
// fight, and the minotaur's rounds with their timings, crashes, mirror, goldfish resume and
// narrative walls.
#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/FallingObstacle.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/store/Files.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/BossMinotaur.hpp"
#include "stages/stage1-3/Level1d.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "story/CutScene.hpp"
#include "story/QAVCutSceneManager.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/LevelSceneFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

// The fixture drives the real scene and then judges it by the JSON lines collected in `traces`.
// Its query helpers parse that whole list again on each call, so they see what has happened since
// the last `traces.clear()` and nothing earlier. A fight test calls Play, then StartFight, then
// RunUntil for the state it wants to examine.
class Level1dTest : public LevelSceneTest<Level1d> {
protected:
    // Clearing the traces after the load keeps loading events out of the counts. The
    // HasFatalFailure check is needed because an ASSERT inside LoadLevel returns from LoadLevel
    // alone, and the next line would then use a level that may not be there.
    void Play(const std::string& mode) {
        LoadLevel(mode, "SceneLevel1d");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(level->boss);
        traces.clear();
    }
    // One "boss" trace line. A key missing from the line becomes 0, an empty state, round -1 or
    // bar -1, so an absent round or bar can't pass for round 0 or an empty bar.
    struct Event {
        double time;
        std::string state;
        int round;
        double bar;
    };
    // The boss's trace events in order.
    std::vector<Event> Boss() const {
        std::vector<Event> out;
        for (auto& line : traces) {
            // With exceptions turned off, a line that isn't JSON yields a discarded value. That
            // value is not an object, so the next test skips the line instead of ending the test
            // run.
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "boss")
                out.push_back({j.value("time", 0.0), j.value("state", ""), j.value("round", -1), j.value("bar", -1.0)});
        }
        return out;
    }
    // Returns the first match in trace order, as a copy, so the result stays usable after more
    // frames add traces. A negative round matches every round.
    std::optional<Event> Find(const std::string& state, int round = -1) const {
        for (auto& e : Boss())
            if (e.state == state && (round < 0 || e.round == round)) return e;
        return std::nullopt;
    }
    int Count(const std::string& state, int round = -1) const {
        int n = 0;
        for (auto& e : Boss()) n += e.state == state && (round < 0 || e.round == round);
        return n;
    }
    // Sounds with this name or clip whose trace time lies in [from, to).
    int SoundsBetween(const std::string& sound, double from, double to) const {
        int n = 0;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (!j.is_object() || j.value("event", "") != "sfx") continue;
            const double t = j.value("time", 0.0);
            // A line whose clip and name both match still counts once. The end is exclusive, so a
            // sound at the very moment of the charge is not taken for one of the pulses before it.
            if ((j.value("clip", "") == sound || j.value("name", "") == sound) && t >= from && t < to) ++n;
        }
        return n;
    }
    // Looks for the event before each frame, so one already in the traces returns at once without
    // running the game. To wait for a later occurrence, clear the traces or ask for another round.
    // The limit is in simulated seconds, and the failure text carries the last trace line to show
    // where the fight stopped.
    void RunUntil(const std::string& state, int round = -1, double limit = 40) {
        for (int i = 0; i < int(limit / kDt) && !Find(state, round); ++i) Frames(1, kDt);
        ASSERT_TRUE(Find(state, round).has_value()) << state << round << " " << traces.size() << " " << (traces.empty() ? "" : traces.back());
    }
    // Into the fight as at a respawn in the arena, with the boss's body harmless so the boy
    // lives through every charge.
    void StartFight() {
        boy->transform().SetPosition(Vector3{42, 0, 0});
        Frames(2, kDt);
        level->boss->transform().Find("Body")->gameObject()->SetActive(false);
        // what the first entry measured
        level->isBossFirstTime = false;
        level->bossInitialDistance = 10;
        // The height the boss keeps above the boy while mirroring him; the mirror test expects
        // this same 0.95.
        level->bossInitialDistanceY = 0.95f;
        level->SensorBossTriggered();
    }
    HealthBarBoss* Bar() const { return QAVGUIManager::Instance()->GUI->healthBar.get(); }
    float BossX() const { return level->boss->transform().position().x; }
};

TEST_F(Level1dTest, RoundsKeepTheirPulsesAndDelaysInNormalAndNarrativeRuns) {
    // For each round, `pulses` is the number of roars between the mirror and charge events and
    // `delays` the seconds between those events. In a normal run round 0 roars six times and
    // charges 7 s after its mirror, while round 2 roars once and charges after 2 s.
    struct Case {
        const char* mode;
        int pulses[3];
        double delays[3];
    };
    for (const Case& c : {Case{"normal", {6, 3, 1}, {7, 4, 2}}, Case{"narrative", {1, 1, 1}, {2, 2, 2}}}) {
        SCOPED_TRACE(c.mode);
        Play(c.mode);
        StartFight();
        // The whole fight runs first and is judged afterwards from the traces. Play cleared them,
        // so the second mode doesn't find the first mode's rounds.
        RunUntil("defeated", -1, 45);
        for (int i = 0; i < 3; ++i) {
            const auto mirror = Find("mirror", i);
            const auto charge = Find("charge", i);
            ASSERT_TRUE(mirror && charge) << i;
            EXPECT_NEAR(charge->time - mirror->time, c.delays[i], 0.05) << i;
            EXPECT_EQ(SoundsBetween("vo_boss_roar", mirror->time, charge->time), c.pulses[i]) << i;
            EXPECT_EQ(Count("round", i), 1) << i;
        }
        // A charge may use either voice, so only the sum is fixed: one voice for each of three
        // rounds. The 1e9 stands for "no end".
        EXPECT_EQ(SoundsBetween("vo_boss_charge1", 0, 1e9) + SoundsBetween("vo_boss_charge2", 0, 1e9), 3);
    }
}

TEST_F(Level1dTest, EachChargeCrashesOnceAndTheBarFallsInThirds) {
    Play("normal");
    StartFight();
    // Stopping at the last crash, before the defeat, gives a moment at which the boss must still
    // be active although its bar is already empty.
    RunUntil("crash", 2, 45);
    EXPECT_TRUE(level->boss->gameObject()->activeSelf()) << "still there until its charge is over";
    RunUntil("defeated");
    Frames(2, kDt);
    std::vector<double> bars;
    for (auto& e : Boss())
        if (e.state == "crash") bars.push_back(e.bar);
    ASSERT_EQ(bars.size(), 3u);
    // The bar in a crash event is the value after that crash: 2/3, then 1/3, then 0.
    EXPECT_NEAR(bars[0], 2.0 / 3, 1e-4);
    EXPECT_NEAR(bars[1], 1.0 / 3, 1e-4);
    EXPECT_NEAR(bars[2], 0, 1e-6);
    EXPECT_FLOAT_EQ(Bar()->value(), 0);
    EXPECT_GE(Find("defeated")->time - Find("crash", 2)->time, 1.0);
    EXPECT_FALSE(level->boss->gameObject()->activeSelf());
    EXPECT_FALSE(level->bossBound->activeSelf());
    EXPECT_FALSE(level->bossBoundRight->activeSelf());
    EXPECT_EQ(SoundsBetween("sfx_celebration", 0, 1e9), 1);
}

TEST_F(Level1dTest, AChargeThatFallsShortOfTheWallLeavesTheBarButTheRoundStillCounts) {
    Play("normal");
    StartFight();
    RunUntil("charge", 0);
    // Moved only once the charge has begun, so it is round 0 that finds no wall to crash into.
    level->bossBound->transform().SetPosition(Vector3{-1000, 0, 0});  // out of the charge's reach
    RunUntil("defeated", -1, 45);
    EXPECT_EQ(Count("crash", 0), 0);
    EXPECT_EQ(Count("crash", 1), 1);
    EXPECT_EQ(Count("crash", 2), 1);
    // The bar follows the round and not the number of crashes. This is the first crash of the
    // fight, yet the bar drops straight to 1/3, where counting crashes would give 2/3.
    EXPECT_NEAR(Find("crash", 1)->bar, 1.0 / 3, 1e-4);
}

TEST_F(Level1dTest, TheBossMirrorsTheLivingBoyAndSkipsItsMoveOnADroppedFrame) {
    Play("normal");
    StartFight();
    RunUntil("mirror", 0);
    Frames(2, kDt);
    const Vector3 p = boy->transform().position();
    boy->transform().SetPosition(Vector3{p.x - 1, p.y, 0});
    Frames(1, kDt);
    // Read again after the frame, because the boy's own movement in that frame may have changed
    // the position set above.
    const Vector3 b = boy->transform().position();
    // The boss stands at the boy's reflection about bossOffsetPosition.x. With that centre at 50
    // and the boy at 48, the boss would be at 2 * 50 - 48 = 52.
    EXPECT_NEAR(BossX(), 2 * level->bossOffsetPosition.x - b.x, 1e-3);
    EXPECT_NEAR(level->boss->transform().position().y, b.y + 0.95f, 1e-3);

    RunUntil("charge", 0);
    Frames(2, kDt);
    const float before = BossX();
    Frames(1, 0.6);
    EXPECT_FLOAT_EQ(BossX(), before) << "a frame of 0.6 s is a dropped frame";
    Frames(1, kDt);
    // The first charge runs to the left, so an ordinary frame must lower x again after the skipped
    // one.
    EXPECT_LT(BossX(), before);

    // a dead boy is not mirrored
    RunUntil("mirror", 1, 10);
    Frames(2, kDt);
    manager->KillPlayer(nullptr);
    const float still = BossX();
    Frames(20, kDt);
    EXPECT_FLOAT_EQ(BossX(), still);
    EXPECT_EQ(Count("charge", 1), 0) << "the death stopped the fight";
}

TEST_F(Level1dTest, GoldfishResumesTheRoundReachedWithItsBarAndNoNewReport) {
    Play("goldfish");
    // Set before the fight starts, because the trigger reads the round to resume from here.
    level->bossCheckPointIndex = 2;
    StartFight();
    const float x0 = 42;
    RunUntil("round", 2, 10);
    EXPECT_NEAR(boy->transform().position().x, x0 + 12, 0.3) << "moved on to where the round is fought";
    // A third is what the crashes of rounds 0 and 1 would have left, so the resumed fight carries
    // on from the same bar.
    EXPECT_NEAR(Bar()->value(), 1.0f / 3, 1e-4);
    EXPECT_EQ(Count("round", 0) + Count("round", 1), 0);
    RunUntil("defeated", -1, 20);
    EXPECT_EQ(SoundsBetween("sfx_checkpoint", 0, 1e9), 0) << "round 2 was reported when it was first reached";

    // a respawn in round 1 faces the boss that comes from the left
    level->bossCheckPointIndex = 1;
    // Turned right first, so that facing left afterwards can only come from Reset.
    boy->FaceRight();
    level->Reset();
    EXPECT_FALSE(boy->IsFacingRight);
}

TEST_F(Level1dTest, NarrativeWallsAndTouchingTheBoss) {
    for (const char* mode : {"normal", "narrative"}) {
        SCOPED_TRACE(mode);
        const bool narrative = std::string(mode) == "narrative";
        Play(mode);
        EXPECT_EQ(level->bossBoundRightNarrativeMode->activeSelf(), narrative);
        // Every wall and the boss are switched on whatever the mode, so a wall found off below was
        // switched off by the touch. In a narrative run the touch clears three walls and leaves
        // the narrative one; in a normal run it clears none.
        level->bossBound->SetActive(true);
        level->bossBoundLeft->SetActive(true);
        level->bossBoundRight->SetActive(true);
        level->bossBoundRightNarrativeMode->SetActive(true);
        level->boss->gameObject()->SetActive(true);
        level->boss->ObjectTouched(boy);  // the puppet passes the touch up to the level
        EXPECT_EQ(level->bossBound->activeSelf(), !narrative);
        EXPECT_EQ(level->bossBoundLeft->activeSelf(), !narrative);
        EXPECT_EQ(level->bossBoundRight->activeSelf(), !narrative);
        EXPECT_TRUE(level->bossBoundRightNarrativeMode->activeSelf());
    }
}

TEST_F(Level1dTest, SkippingTheBossSceneStartsTheChangeAtOnceAndTheFightOnce) {
    Play("normal");
    // The same steps as StartFight, but isBossFirstTime is left alone, so the sensor plays the
    // boss scene instead of going straight to the fight.
    boy->transform().SetPosition(Vector3{42, 0, 0});
    Frames(2, kDt);
    level->boss->transform().Find("Body")->gameObject()->SetActive(false);
    level->SensorBossTriggered();
    Frames(5, kDt);
    ASSERT_FALSE(level->cutSceneBoss->isCompleted);
    level->cutSceneBoss->SetSkippable(true);
    const size_t before = traces.size();
    ASSERT_TRUE(QAVCutSceneManager::Instance()->CallOnCutSceneStop());
    // No frame has run since the stop call, so the change must begin inside that call.
    EXPECT_TRUE(Find("evolving").has_value());
    EXPECT_GT(traces.size(), before);
    RunUntil("mirror", 0, 15);
    // Three more seconds give a second start, for instance from the skipped scene's own ending,
    // time to show up as a second title, round or mirror.
    Frames(int(3 / kDt), kDt);
    EXPECT_EQ(Count("title"), 1);
    EXPECT_EQ(Count("round", 0), 1);
    EXPECT_EQ(Count("mirror", 0), 1);
}

TEST_F(Level1dTest, ASpeedRunEndsTheSceneAtOnceButTheChangeStillTakesFiveSeconds) {
    Play("speedrun");
    boy->transform().SetPosition(Vector3{42, 0, 0});
    Frames(2, kDt);
    level->boss->transform().Find("Body")->gameObject()->SetActive(false);
    level->SensorBossTriggered();
    Frames(2, kDt);
    ASSERT_TRUE(Find("evolving").has_value());
    RunUntil("title", -1, 8);
    // Measured between the two trace times, so the frames spent before "evolving" don't count.
    EXPECT_NEAR(Find("title")->time - Find("evolving")->time, 5, 0.05);
}

TEST_F(Level1dTest, PipesFallInTurnAndTheGateTakesThemForGood) {
    Play("normal");
    level->SensorFallingPipesTriggered();
    Frames(60, kDt);
    EXPECT_TRUE(level->fallingPipesDust->emission.enabled);
    Frames(int(2 / kDt), kDt);
    EXPECT_FALSE(level->fallingPipesDust->emission.enabled);
    std::vector<std::pair<std::string, double>> fell;
    for (auto& line : traces) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "obstacle_triggered")
            fell.push_back({j.value("name", ""), j.value("time", 0.0)});
    }
    // One event for each pipe in the row and one for the last pipe, which is not in the
    // `fallingPipes` list.
    ASSERT_EQ(fell.size(), level->fallingPipes.size() + 1);
    for (size_t i = 0; i + 1 < fell.size(); ++i) {
        EXPECT_EQ(fell[i].first, "Pipe" + std::to_string(i));
        EXPECT_NEAR(fell[i].second - fell[0].second, 0.3 * i, 0.02);
    }
    EXPECT_EQ(fell.back().first, "LastPipe");
    // `fell.size() - 1` is the number of pipes in the row. With four of them they fall at 0, 0.3,
    // 0.6 and 0.9 s, and the last pipe at 0.3 * 4 + 0.5 = 1.7 s.
    EXPECT_NEAR(fell.back().second - fell[0].second, 0.3 * (fell.size() - 1) + 0.5, 0.02);
    EXPECT_FALSE(level->audioSource && level->audioSource->isPlaying()) << "the earthquake stops";

    // A copy of the references, because the gate empties the level's own list. Once the objects
    // are destroyed these copies test false, which is how the loop below sees it.
    std::vector<Ref<FallingObstacle>> pipes = level->fallingPipes;
    level->SensorBossGateTriggered();
    Frames(1, kDt);
    EXPECT_TRUE(level->fallingPipes.empty());
    for (auto& p : pipes) EXPECT_FALSE(p) << "destroyed";

    // the next respawn reaches no destroyed pipe, and the pipes drop only the last one
    manager->KillPlayer(nullptr);
    Frames(int(2 / kDt), kDt);
    ASSERT_FALSE(boy->isKilled());
    traces.clear();
    level->SensorFallingPipesTriggered();
    Frames(int(3 / kDt), kDt);
    int triggered = 0;
    for (auto& line : traces) triggered += line.find("\"obstacle_triggered\"") != std::string::npos;
    EXPECT_EQ(triggered, 1);
}

TEST_F(Level1dTest, PipesAndResetWorkWithoutTheDustOrTheChargeVoices) {
    Play("normal");
    level->fallingPipesDust = nullptr;
    level->voBossCharges.clear();
    level->SensorFallingPipesTriggered();
    Frames(int(3 / kDt), kDt);
    int triggered = 0;
    for (auto& line : traces) triggered += line.find("\"obstacle_triggered\"") != std::string::npos;
    EXPECT_EQ(triggered, int(level->fallingPipes.size()) + 1);
    // Reset must also cope with the missing dust, and the fight after it must reach a crash with
    // no charge voice to play.
    level->Reset();
    StartFight();
    RunUntil("crash", 0, 20);
    EXPECT_EQ(SoundsBetween("vo_boss_charge1", 0, 1e9) + SoundsBetween("vo_boss_charge2", 0, 1e9), 0);
}

}  // namespace
