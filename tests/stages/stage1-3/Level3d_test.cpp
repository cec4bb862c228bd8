// The stage-3 boss level on its real scene: the bridge collapse's timetable, the phases a
// respawn puts back per checkpoint, the arena's platform patterns and the three rounds, the
// retries of a story and a goldfish run, the narrative run's rounds and the zoom re-pin.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "edition/EventCenter.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/MovingObstacle.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Animator.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage1-3/JungleBridge.hpp"
#include "stages/stage1-3/Level3d.hpp"
#include "stages/stage1-3/VigilBoss.hpp"
#include "stages/stage1-3/VigilPlatform.hpp"
#include "story/CutScene.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

using Json = nlohmann::json;
using Shown = std::set<int>;

// Drives the real scene and reads it back through platform colliders, obstacle group poses and
// JSON trace lines. Each test calls Load before it touches level or manager. Time passes only
// through Seconds, Frames and Run, so a check sees the state after the last of these.
class Level3dTest : public Stage2LevelTest<Level3d> {
protected:
    void SetUp() override {
        Stage2LevelTest<Level3d>::SetUp();
        // EventCenter is reached through static calls, so its listeners do not belong to the
        // fixture. It is cleared before a test loads its scene and again after it, so that no
        // listener carries over into the next test.
        EventCenter::ResetForTests();
    }
    void TearDown() override {
        EventCenter::ResetForTests();
        Stage2LevelTest<Level3d>::TearDown();
    }
    void Load(const std::string& mode = "normal") { Play("SceneLevel3d", mode); }
    void Respawn(int checkpoint) {
        Globals::gameNumDeaths = 3;  // lives enough for a respawn, not the death screen
        // The index has to be set before the kill, because the respawn puts back the phase of the
        // current checkpoint.
        manager->currentCheckPointIndex(checkpoint);
        manager->KillPlayer(nullptr);
        // These 2.5 s cover both the death and the respawn, so the phase that was put back has
        // already run for a while when the caller looks at it.
        Seconds(2.5);
    }
    HealthBarBoss* Bar() const { return QAVGUIManager::Instance()->GUI->healthBar.get(); }
    // A group that is out of play stays active: it is moved to x = -1000 and scaled to zero.
    // activeSelf alone therefore cannot tell a hidden group from a shown one.
    static bool Parked(const GameObject* group) {
        return group->activeSelf() && group->transform().position().x == -1000 && group->transform().localScale.x == 0;
    }
    // Not the plain opposite of Parked: a group that is inactive, or moved but not scaled, fails
    // both. That is why some tests check the two together.
    static bool InPlace(const GameObject* group) {
        return group->activeSelf() && group->transform().position() == Vector3{} &&
               group->transform().localScale == Vector3{1, 1, 1};
    }
    // A platform without a collider counts as not standing.
    static bool Solid(const VigilPlatform* p) { return p->collider && p->collider->enabled(); }
    // Returns indices into vigilPlatforms, as a set, so that a comparison with a pattern does not
    // depend on the order in which the pattern lists them.
    Shown Standing() const {
        Shown s;
        for (size_t p = 0; p < level->vigilPlatforms.size(); ++p)
            if (Solid(level->vigilPlatforms[p].get())) s.insert(int(p));
        return s;
    }
    // Returns the matching events in trace order, from the last traces.clear() onwards.
    std::vector<Json> Events(const std::string& name) const {
        std::vector<Json> out;
        for (auto& line : traces) {
            // With exceptions off, a line that is not JSON gives a discarded value. is_object() is
            // false for it, so plain log lines are skipped.
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }
    // Counts since the last traces.clear(), with rounds numbered from 0. The events are const, so
    // operator[] has no fallback: a boss event must carry "state", and "round" too where the state
    // matches.
    int BossEvents(const std::string& state, int round) const {
        int n = 0;
        for (const Json& e : Events("boss")) n += e["state"] == state && e["round"] == round;
        return n;
    }
    // Each frame of `seconds`: `each()`, and B through any cut-scene of the fight.
    void Run(double seconds, const std::function<bool()>& each = nullptr) {
        // Counts only the frames spent inside a cut-scene, and carries on from one scene to the
        // next. A tap every 40th such frame gives separate presses of B rather than one on every
        // frame.
        int frame = 0;
        for (int i = 0; i < int(seconds / kDt); ++i) {
            bool inScene = level->cutSceneVigilEnd && level->cutSceneVigilEnd->isActive();
            for (auto& c : level->cutSceneVigils) inScene = inScene || (c && c->isActive());
            if (inScene && ++frame % 40 == 0) Input::TapKey(KeyCode::B);
            Frames(1, kDt);
            // Asked after the frame has run; true ends the wait early. If it never turns true, Run
            // simply stops at the time limit, so callers assert the condition again afterwards.
            if (each && each()) return;
        }
    }
    // The boy waits on the arena's ledge, where nothing reaches him, and the fight runs.
    void FightFromTheLedge() {
        // The arena's phase comes first and gets 1.2 s to take hold. Checkpoint 3, where the
        // retries respawn, is reached next, and only then does the last sensor start the fight.
        level->SensorChangePhaseBossTouched();
        Seconds(1.2);
        ReachCheckpoint(3);
        level->SensorBossBattleTouched();
    }
};

TEST_F(Level3dTest, TheSceneHoldsWhatTheScriptCounts) {
    Load();
    // Other tests use fixed indices into these lists: bridges[4] is the last bridge, and the sets
    // of platforms run from 0 to 6. A change in a count here changes what those numbers mean.
    EXPECT_EQ(level->bridges.size(), 5u);
    EXPECT_EQ(level->jungleBridges.size(), 5u);
    EXPECT_EQ(level->bridgeProps.size(), 5u);
    for (auto& jb : level->jungleBridges) EXPECT_TRUE(jb);
    EXPECT_EQ(level->vigilPlatforms.size(), 7u);
    EXPECT_EQ(level->vigilPlatformsRight.size(), 6u);
    EXPECT_EQ(level->vigilObstacles.size(), 3u);
    EXPECT_EQ(level->cutSceneVigils.size(), 3u);
    // ASSERT rather than EXPECT, as the lines below index the list and would run past its end.
    ASSERT_GE(manager->QAVCheckpoints.size(), 6u);
    // no goldfish checkpoint before the one the win opens
    for (int i = 0; i <= Level3d::kPostBossCheckPoint; ++i)
        EXPECT_EQ(manager->QAVCheckpoints[i]->kind, QAVCheckPoint::Kind::Normal) << i;
    EXPECT_EQ(manager->QAVCheckpoints[1].get(), level->checkPointPhaseRun.get());
    EXPECT_EQ(level->phaseRun_checkpoint.get(), level->checkPointPhaseRun.get());
    EXPECT_EQ(level->phaseDownhill_checkpoint.get(), level->checkPointPhaseDownhill.get());
    // every platform stands at the first start
    for (auto& p : level->vigilPlatformsRight) EXPECT_TRUE(Solid(p.get()));
    EXPECT_EQ(Standing(), (Shown{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 8.1f);
    EXPECT_EQ(Music(), "music_s3_jungle");
}

// The same collapse is run with five, two and one bridges, since the times count back from the end
// of the list. With five, bridge 4 drops at 0 s and is hidden at 0.7 s; bridge 0 tilts at 0.76 s,
// drops at 0.96 s and is hidden at 1.66 s.
TEST_F(Level3dTest, TheBridgesFallLastFirstWithTheirSoundsAndTheLongShake) {
    struct Case {
        size_t bridges;
        int sounds;
        double shakeStops;  // seconds after the collapse begins
    };
    for (const Case& c : {Case{5, 3, 0.72}, Case{2, 0, 0}, Case{1, 0, 0}}) {
        SCOPED_TRACE(c.bridges);
        Load();
        // Surplus bridges are switched off before they leave the list, or they would stay standing
        // in the scene.
        for (size_t i = c.bridges; i < level->bridges.size(); ++i) level->bridges[i]->SetActive(false);
        level->bridges.resize(c.bridges);
        // Both lists are cut to the same length because they are paired by index.
        level->jungleBridges.resize(c.bridges);
        const size_t n = c.bridges;
        // -1 means not seen yet, and each entry is written once, at the first frame that shows the
        // change. An event that never comes stays at -1 and fails its check, even where the
        // expected time is 0.
        std::vector<double> drops(n, -1), tilts(n, -1), hidden(n, -1);
        std::vector<float> y0(n), z0(n);
        for (size_t i = 0; i < n; ++i) {
            y0[i] = level->bridges[i]->transform().localPosition.y;
            z0[i] = level->bridges[i]->transform().localEulerAngles.z;
        }
        traces.clear();
        level->ChangePhaseRunStart();
        double shakeStopped = -1;
        std::vector<double> sounds;
        // Each pass samples first and steps the frame afterwards, so t = 0 shows the state
        // straight after ChangePhaseRunStart. Two seconds are enough for the latest event, at 1.66
        // s.
        for (int f = 0; f <= int(2 / kDt); ++f) {
            const double t = f * kDt;
            for (size_t i = 0; i < n; ++i) {
                GameObject* b = level->bridges[i].get();
                // The small margin keeps rounding in the float position from counting as the start
                // of the drop.
                if (drops[i] < 0 && b->transform().localPosition.y < y0[i] - 1e-4f) drops[i] = t;
                if (tilts[i] < 0 && std::fabs(b->transform().localEulerAngles.z - z0[i]) > 1e-3f) tilts[i] = t;
                if (hidden[i] < 0 && !b->activeSelf()) hidden[i] = t;
            }
            // An x of 0 on the first sample means no shake at all, which is what the shorter
            // collapses expect. With five bridges the shake must already be offset at t = 0, or 0
            // would be recorded instead of 0.72.
            if (shakeStopped < 0 && ShakeProbe::Of(level->camera.get()).x == 0) shakeStopped = t;
            Frames(1, kDt);
        }
        // These times come from the trace's clock, not from t, so only the gaps between sounds are
        // compared.
        for (const Json& e : Events("sfx"))
            if (e.value("name", "") == "sfx_bridge_falling") sounds.push_back(e["time"]);
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            // The number of bridges that fall before this one: 0 for the last in the list, n - 1
            // for the first.
            const double k = double(n - 1 - i);
            EXPECT_NEAR(drops[i], k * 0.24, 0.04);
            // The tilt leads the drop by 0.2 s. The last bridge drops at once and has no time for
            // that lead, so its value is held at 0 instead of -0.2.
            EXPECT_NEAR(tilts[i], std::max(0.0, k * 0.24 - 0.2), 0.04);
            EXPECT_NEAR(hidden[i], k * 0.24 + 0.7, 0.04) << "hidden by the drop's completion";
            EXPECT_TRUE(level->jungleBridges[i]->isShaking);
        }
        ASSERT_EQ(int(sounds.size()), c.sounds);
        for (size_t j = 1; j < sounds.size(); ++j) EXPECT_NEAR(sounds[j] - sounds[j - 1], 0.24, 0.02);
        EXPECT_NEAR(shakeStopped, c.shakeStops, 0.04);
        if (n == 5) { EXPECT_NEAR(drops[0] - drops[4], 0.96, 0.04) << "the first bridge last"; }
    }
}

TEST_F(Level3dTest, EachCheckpointPutsItsPhaseBack) {
    struct Case {
        int checkpoint;
        bool bridges, initial, run, downhill;  // bridges standing; groups in place
        Level3dBackgroundManager::Phase background;
    };
    using P = Level3dBackgroundManager::Phase;
    const std::vector<Case> cases = {
        {0, true, true, false, false, P::Bridges},  {1, true, false, true, false, P::Bridges},
        {2, false, false, false, true, P::Downhill}, {3, false, false, false, false, P::Boss},
        {5, false, false, false, false, P::End},
    };
    Load();
    // the collapse under way when the boy dies: every respawn starts from the stored poses
    level->ChangePhaseRunStart();
    // At 0.3 s bridges 4 and 3 are dropping, while 1 and 0 have not moved. The first respawn thus
    // has to restore a mixed state.
    Seconds(0.3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkpoint);
        Respawn(c.checkpoint);
        EXPECT_EQ(manager->currentCheckPointIndex(), c.checkpoint);
        if (c.checkpoint != 1) {
            for (size_t i = 0; i < level->bridges.size(); ++i) {
                GameObject* b = level->bridges[i].get();
                EXPECT_EQ(b->activeSelf(), c.bridges) << i;
                // bridgeProps packs a pose into one vector: x and y are the local position, z is
                // the rotation angle.
                EXPECT_FLOAT_EQ(b->transform().localPosition.x, level->bridgeProps[i].x);
                EXPECT_FLOAT_EQ(b->transform().localPosition.y, level->bridgeProps[i].y);
                EXPECT_FLOAT_EQ(b->transform().localEulerAngles.z, level->bridgeProps[i].z);
                EXPECT_FALSE(level->jungleBridges[i]->isShaking);
            }
        } else {
            // the run's checkpoint collapses them again from where they were made: the last
            // one is gone 0.7 s after the respawn, the first still falling
            Seconds(0.4);
            EXPECT_FALSE(level->bridges[4]->activeSelf());
            EXPECT_TRUE(level->bridges[0]->activeSelf());
            // The run's checkpoint must not start the boss fight.
            EXPECT_EQ(BossEvents("round", 0), 0);
        }
        EXPECT_EQ(InPlace(level->initial_obstacles.get()), c.initial);
        EXPECT_EQ(Parked(level->initial_obstacles.get()), !c.initial);
        EXPECT_EQ(InPlace(level->phaseRun_obstacles.get()), c.run);
        EXPECT_EQ(InPlace(level->phaseDownhill_obstacles.get()), c.downhill);
        EXPECT_EQ(Parked(level->phaseDownhill_obstacles.get()), !c.downhill);
        // Both checkpoints are off only after a respawn at the very start, and on after one at any
        // later checkpoint in the table.
        EXPECT_EQ(level->checkPointPhaseRun->gameObject()->activeSelf(), c.checkpoint > 0);
        EXPECT_EQ(level->checkPointPhaseDownhill->gameObject()->activeSelf(), c.checkpoint > 0);
        for (auto& b : level->backgroundManager->backgrounds) {
            const auto& on = level->backgroundManager->List(c.background);
            // Compared both ways: a background of the phase that is off fails, and so does one
            // left on from another phase.
            EXPECT_EQ(b->activeSelf(), std::find(on.begin(), on.end(), b) != on.end()) << b->name;
        }
        // The checkpoint past the arena opens only with the win, so it must stay shut after any
        // respawn up to the arena. A respawn at 5 lies beyond it and is not checked.
        if (c.checkpoint <= 4) { EXPECT_FALSE(manager->QAVCheckpoints[4]->gameObject()->activeSelf()); }
        GameObject* vigil = level->vigilBoss->gameObject();
        EXPECT_EQ(vigil->activeSelf(), c.checkpoint != 5);
        EXPECT_FLOAT_EQ(vigil->transform().position().y, -12.89f);
        for (const char* pose : VigilBoss::kPoses) EXPECT_FALSE(level->vigilBoss->animator->GetBool(pose));
        EXPECT_TRUE(CanMove());
        // Even at checkpoint 3 the respawn leaves the fight unstarted with all seven platforms
        // back. The battle sensor has to be touched again, as the retry tests do.
        EXPECT_FALSE(level->isPhaseBoss);
        EXPECT_EQ(Standing(), (Shown{0, 1, 2, 3, 4, 5, 6}));
        if (c.checkpoint == 5) {
            EXPECT_EQ(manager->levelBounds.get(), level->phaseEnd_levelBound.get());
            EXPECT_EQ(Music(), "music_s3d_vigil_after");
        }
    }
    // a respawn at the run's checkpoint skips the cut: the slashing Vigil shows for 3 s
    Respawn(1);
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 8.1f);
    EXPECT_TRUE(level->vigilSlash->gameObject()->activeSelf());
    EXPECT_TRUE(level->phaseRun_fallObstacle->gameObject()->activeSelf());
    Seconds(3.2);
    EXPECT_FALSE(level->vigilSlash->gameObject()->activeSelf());
}

TEST_F(Level3dTest, TheBridgesStayStillAfterARespawnThatStoppedTheirTremble) {
    Load();
    // The tremble is started without the collapse, so nothing else moves the bridges.
    for (auto& jb : level->jungleBridges) jb->StartShake();
    Seconds(0.5);
    Respawn(0);
    std::vector<Vector3> planks;
    for (auto& jb : level->jungleBridges) planks.push_back(jb->bridge->transform().localPosition.value());
    Seconds(0.5);
    // Two readings 0.5 s apart show that the motion has stopped; the comparison with the initial
    // position shows that no offset of the tremble was left behind.
    for (size_t i = 0; i < planks.size(); ++i) {
        const Vector3 p = level->jungleBridges[i]->bridge->transform().localPosition.value();
        EXPECT_EQ(p, planks[i]) << i;
        EXPECT_FLOAT_EQ(p.x, level->jungleBridges[i]->bridgeInitialPosition.x);
        EXPECT_FLOAT_EQ(p.y, level->jungleBridges[i]->bridgeInitialPosition.y);
    }
}

// With meanOn the listed platforms stand and the others go; without it the listed ones go. So {0,
// 3, 6} without meanOn leaves {1, 2, 4, 5}.
TEST_F(Level3dTest, PlotShowsEitherTheListedPlatformsOrAllTheOthers) {
    struct Case {
        std::vector<int> pattern;
        bool meanOn;
        Shown shown;
    };
    // -1 matches no platform, so it means all of them without meanOn and none with it. The 9 in
    // {9, 2} is out of range and is passed over.
    const std::vector<Case> cases = {
        {{0, 3, 6}, false, {1, 2, 4, 5}}, {{1, 2, 4, 5}, false, {0, 3, 6}}, {{-1}, false, {0, 1, 2, 3, 4, 5, 6}},
        {{1, 4, 6}, true, {1, 4, 6}},     {{3, 0}, true, {0, 3}},           {{-1}, true, {}},
        {{}, false, {0, 1, 2, 3, 4, 5, 6}}, {{9, 2}, true, {2}},
    };
    Load();
    for (const Case& c : cases) {
        // Nothing is reset between cases: each call has to set all seven platforms, whatever the
        // previous one left.
        level->PlotVigilPlatform(c.pattern, c.meanOn);
        EXPECT_EQ(Standing(), c.shown);
    }
    const auto sessions = Level3d::BuildSessions();
    ASSERT_EQ(sessions.size(), 2u);
    // Four and seven patterns make the eleven changes that the full fight is checked against.
    EXPECT_EQ(sessions[0].patterns.size(), 4u);
    EXPECT_EQ(sessions[1].patterns.size(), 7u);
}

// The fight as the rounds play it, from the trace and the platforms' colliders.
struct FightRecord {
    std::vector<std::pair<double, Shown>> patterns;  // each change of the standing platforms
    std::vector<double> flights;                      // the attack cries
    std::vector<std::pair<double, int>> rightShown;   // the way out
};

class Level3dFightTest : public Level3dTest {
protected:
    // Plays the fight for the whole time and notes changes only. The starting set is not recorded,
    // so a fight whose platforms never move gives an empty list.
    FightRecord Fight(double seconds) {
        FightRecord r;
        Shown last = Standing();
        std::vector<bool> right(level->vigilPlatformsRight.size());
        for (size_t k = 0; k < right.size(); ++k) right[k] = Solid(level->vigilPlatformsRight[k].get());
        double t = 0;
        Run(seconds, [&] {
            t += kDt;
            if (Standing() != last) r.patterns.push_back({t, last = Standing()});
            for (size_t k = 0; k < right.size(); ++k)
                if (Solid(level->vigilPlatformsRight[k].get()) != right[k]) {
                    // The stored state follows both directions, but only a platform that comes
                    // back is recorded. One that stood from the start shows up only if it was
                    // hidden in between.
                    right[k] = !right[k];
                    if (right[k]) r.rightShown.push_back({t, int(k)});
                }
            return false;
        });
        // Flight times are on the trace's clock, while patterns and rightShown count from the
        // start of this call, so the two must not be compared.
        for (const Json& e : Events("sfx"))
            if (e.value("clip", "") == "sfx_s3d_vigil_voice_fly") r.flights.push_back(e["time"]);
        return r;
    }
};

TEST_F(Level3dFightTest, ThreeRoundsWithTheirSessionsThenTheWayOutInPairs) {
    Load("speedrun");  // the cut-scenes end at once; the waits and the attacks run as in a story
    FightFromTheLedge();
    const FightRecord r = Fight(75);
    ASSERT_EQ(r.flights.size(), 3u);
    // The first four sets are the session after round 0, the other seven the session after round
    // 1. Each session ends with all platforms back.
    const std::vector<Shown> want = {
        {1, 2, 4, 5}, {0, 3, 6}, {1, 2, 4, 5}, {0, 1, 2, 3, 4, 5, 6},
        {1, 4, 6}, {0, 3}, {2, 5}, {1, 4}, {0, 3}, {1, 4}, {0, 1, 2, 3, 4, 5, 6},
    };
    ASSERT_EQ(r.patterns.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(r.patterns[k].second, want[k]) << k;
        // Entries 0 and 4 open a session, so the gap before them is not the 1.1 s step between
        // patterns.
        if (k != 0 && k != 4) { EXPECT_NEAR(r.patterns[k].first - r.patterns[k - 1].first, 1.1, 0.03) << k; }
    }
    EXPECT_LT(r.patterns[3].first, r.patterns[4].first);
    // the bar fell by the hits of the three flights to empty, in fractions of the health
    EXPECT_EQ(level->vigilHP, 0);
    EXPECT_FLOAT_EQ(Bar()->value(), 0.f);
    std::vector<double> bars;
    for (const Json& e : Events("vigil_damaged")) bars.push_back(e["bar"]);
    // One event per point of health: 3 hits in the first round, 5 in the second and 7 in the
    // third, as the 12 and 7 left in the goldfish test bear out.
    ASSERT_EQ(bars.size(), 15u);
    EXPECT_NEAR(bars[0], 14.0 / 15, 1e-6) << "a float quotient, not 0 after the first hit";
    // the ending
    EXPECT_TRUE(manager->QAVCheckpoints[4]->gameObject()->activeSelf());
    ASSERT_EQ(r.rightShown.size(), 6u);
    const std::vector<std::pair<int, int>> pairs = {{0, 3}, {1, 4}, {2, 5}};
    for (size_t p = 0; p < pairs.size(); ++p) {
        EXPECT_EQ(r.rightShown[2 * p].second, pairs[p].first);
        EXPECT_EQ(r.rightShown[2 * p + 1].second, pairs[p].second);
        // Both of a pair must appear in the same frame, which gives them exactly the same t.
        // Within a frame the indices are noted in rising order, so the lower one comes first.
        EXPECT_DOUBLE_EQ(r.rightShown[2 * p].first, r.rightShown[2 * p + 1].first);
        if (p) { EXPECT_NEAR(r.rightShown[2 * p].first - r.rightShown[2 * p - 2].first, 0.5, 0.03); }
    }
    EXPECT_EQ(manager->levelBounds.get(), level->phasePostBoss_levelBound.get());
    EXPECT_FALSE(level->isPhaseBoss);
    EXPECT_EQ(Music(), "music_s3d_vigil_after");
    EXPECT_EQ(BossEvents("title", 0), 1);
    // Three scenes from cutSceneVigils and the closing one.
    EXPECT_EQ(Count("cutscene", "state", "started"), 4) << "each ended at once";
    EXPECT_TRUE(CanMove());
}

TEST_F(Level3dFightTest, ANarrativeRunLandsRightAfterEachAttack) {
    Load("narrative");
    FightFromTheLedge();
    const FightRecord r = Fight(75);
    EXPECT_EQ(r.flights.size(), 3u);
    EXPECT_TRUE(r.patterns.empty()) << "the pattern platforms stand all fight long";
    // Only the first two rounds are followed by a platform session in the other modes, so only
    // these could show a delay.
    for (int round : {0, 1}) {
        const std::vector<Json> boss = Events("boss");
        double attack = -1, landing = -1;
        for (const Json& e : boss) {
            if (e["round"] != round) continue;
            if (e["state"] == "attack") attack = e["time"];
            if (e["state"] == "landing") landing = e["time"];
        }
        // If neither event was traced, both are still -1 and this fails. The 6 s limit below
        // leaves no room for the second session, whose seven patterns take 6 x 1.1 = 6.6 s from
        // first to last.
        ASSERT_GT(landing, attack);
        const MovingObstacle* flight = level->vigilObstacles[round].get();
        ASSERT_TRUE(flight);
        // the flight's own time and the second's pause, nothing for platforms
        EXPECT_LT(landing - attack, 6.0) << round;
    }
    EXPECT_TRUE(manager->QAVCheckpoints[4]->gameObject()->activeSelf());
}

TEST_F(Level3dFightTest, AStoryRetryStartsOverWithFullHealthAndTheVoice) {
    Load();
    FightFromTheLedge();
    // Stops in the second round, so that a retry which wrongly resumed there would differ from one
    // that starts over.
    Run(60, [&] { return BossEvents("takeoff", 1) == 1; });
    ASSERT_EQ(BossEvents("takeoff", 1), 1);
    Seconds(2.6);  // Vigil has begun to rise
    ASSERT_GT(level->vigilBoss->transform().position().y, -12.8f);
    Respawn(3);
    EXPECT_FLOAT_EQ(level->vigilBoss->transform().position().y, -12.89f);
    // A rise still running would lift Vigil again during these two seconds.
    Seconds(2);
    EXPECT_FLOAT_EQ(level->vigilBoss->transform().position().y, -12.89f) << "the rise ended with the reset";
    EXPECT_EQ(level->bossCheckPointIndex, 0);
    // Cleared so that the counts below cover the retry only, without the first attempt's scenes
    // and title.
    traces.clear();
    level->SensorBossBattleTouched();
    // Stops at the attack, before any hit has landed, so the health is still the one the round
    // began with.
    Run(20, [&] { return BossEvents("attack", 0) == 1; });
    EXPECT_EQ(BossEvents("round", 0), 1);
    EXPECT_EQ(level->vigilHP, 15);
    EXPECT_EQ(Count("cutscene", "state", "started"), 0) << "the scenes already seen are left out";
    EXPECT_EQ(BossEvents("title", 0), 0);
    int intro = 0;
    for (const std::string& s : SoundsPlayed()) intro += s == "vo_s3d_vigil_intro";
    EXPECT_EQ(intro, 1);
}

TEST_F(Level3dFightTest, AGoldfishRetryResumesTheRoundReachedWithItsHealth) {
    Load("goldfish");
    FightFromTheLedge();
    auto reports = [&] {
        int n = 0;
        for (const std::string& s : SoundsPlayed()) n += s == "sfx_checkpoint";
        return n;
    };
    // Taken after the walk to the arena, so a checkpoint sound from before the fight does not
    // count.
    const int before = reports();
    Run(60, [&] { return BossEvents("attack", 1) == 1; });
    ASSERT_EQ(BossEvents("attack", 1), 1);
    EXPECT_EQ(reports() - before, 1) << "round 2 reached: the checkpoint sound";
    EXPECT_EQ(level->bossCheckPointIndex, 1);
    Respawn(3);
    traces.clear();
    level->SensorBossBattleTouched();
    Run(20, [&] { return BossEvents("attack", 1) == 1; });
    EXPECT_EQ(BossEvents("round", 0), 0);
    EXPECT_EQ(BossEvents("round", 1), 1);
    // 15 less the 3 hits of the round already won.
    EXPECT_EQ(level->vigilHP, 12);
    EXPECT_FLOAT_EQ(Bar()->value(), 0.8f) << "12/15 at once";
    EXPECT_EQ(reports(), 0) << "no report for the round the fight resumed at";
    Run(40, [&] { return BossEvents("attack", 2) == 1; });
    EXPECT_EQ(reports(), 1);
    Respawn(3);
    level->SensorBossBattleTouched();
    // The trace was not cleared this time, so the attack of the first attempt is still in it and
    // the retry's is the second.
    Run(20, [&] { return BossEvents("attack", 2) == 2; });
    // 12 less the 5 hits of the second round.
    EXPECT_EQ(level->vigilHP, 7);
    EXPECT_NEAR(Bar()->value(), 7.f / 15, 1e-6);
}

TEST_F(Level3dTest, TheWayOnStaysShutWhereverItSitsInTheListTheRunKeeps) {
    // a reality run keeps the first checkpoint only: entry 4 is not in its list at all
    Load("reality");
    EXPECT_FALSE(manager->QAVCheckpoints[4]->gameObject()->activeSelf());
    // a list too short for entry 4: the reset carries on and says so
    manager->QAVCheckpoints.resize(3);
    // Called directly, without a death, so the reset meets the shortened list at once. The check
    // on CanMove shows that the boy can still be moved afterwards.
    level->Reset();
    EXPECT_TRUE(Logged("the one past the arena is missing"));
    EXPECT_TRUE(CanMove());
}

TEST_F(Level3dTest, LevelResPinsTheZoomAgainInAnyPhase) {
    Load();
    QAVCameraController* cam = level->camera.get();
    level->SensorChangePhaseBossTouched();
    Seconds(1.5);
    // The boss phase widens the view from 8.1 to 10.8 over time. The event below has to bring it
    // back at once, with no frame in between.
    EXPECT_NEAR(cam->cameraZoom(), 10.8f, 0.01f);
    EventCenter::send(EventTypes::LevelRes);
    EXPECT_FLOAT_EQ(cam->cameraZoom(), 8.1f);
    // Equal lower and upper limits are what hold the zoom in place.
    EXPECT_FLOAT_EQ(cam->MinimumZoom, 8.1f);
    EXPECT_FLOAT_EQ(cam->MaximumZoom, 8.1f);
    std::string error;
    // The new scene replaces this level, so level and cam must not be used from here on. A level
    // still subscribed would be called by the next LevelRes after it is gone.
    ASSERT_TRUE(SceneManager::LoadNow("SceneLevel1b", &error)) << error;
    Frames(2, kDt);
    EventCenter::send(EventTypes::LevelRes);  // no listener left behind
    EXPECT_FALSE(Logged("", LogLevel::Error));
}

}  // namespace
