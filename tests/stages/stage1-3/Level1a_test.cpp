// The first stage-1 level on its own scene: the first memo at the start in every run kind, the
// reaper's double jump (once, however the sensor is entered) and the helicopter ending.
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/store/Files.hpp"
#include "stages/stage1-3/Level1a.hpp"
#include "state/Globals.hpp"
#include "state/ItemData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/LevelSceneFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

// Drives Level1a by calling its sensor methods directly rather than walking the boy into them,
// then checks level and player state and the JSON lines gathered in `traces`. Play loads the scene
// afresh, so a test can loop over several run kinds.
class Level1aTest : public LevelSceneTest<Level1a> {
protected:
    void Play(const std::string& mode) {
        LoadLevel(mode, "SceneLevel1a");
        if (HasFatalFailure()) return;
    }
    static bool MemoUnlocked(const std::string& id) {
        auto memo = QAVDataManager::Instance()->GetMemo(id);
        return memo && memo->isUnlocked;
    }
    static bool TalentUnlocked(const std::string& id) {
        for (auto& t : QAVDataManager::Instance()->talents)
            if (t && t->id == id) return t->isUnlocked;
        return false;
    }
    // With an empty `field`, every line of that event counts. Parsing runs with exceptions off, so
    // a line that is not JSON becomes a discarded value that is_object() rejects. A `field` that
    // is present must hold a string, because value() with a string default throws on another type.
    int Count(const std::string& event, const std::string& field = "", const std::string& value = "") const {
        int n = 0;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == event && (field.empty() || j.value(field, "") == value)) ++n;
        }
        return n;
    }
    // Runs `seconds`, tapping B every half second to proceed through dialogue.
    void RunWithB(double seconds) {
        // RunWithB(14) is about 840 frames with 28 taps, the first on frame 0. The tap precedes
        // Frames so that the frame sees the key.
        for (int i = 0; i < int(seconds / kDt); ++i) {
            if (i % 30 == 0) Input::TapKey(KeyCode::B);
            Frames(1, kDt);
        }
    }
};

TEST_F(Level1aTest, TheFirstMemoComesWithTheLevelInEveryRunKind) {
    for (const char* mode : {"normal", "speedrun", "reality"}) {
        SCOPED_TRACE(mode);
        Play(mode);
        EXPECT_TRUE(MemoUnlocked("level1a1"));
        // The second memo must still be locked here, since the next test credits it to the
        // reaper's sequence.
        EXPECT_FALSE(MemoUnlocked("level1a2"));
        EXPECT_EQ(boy->NumberOfJumps, 1) << "a single jump at the start";
    }
}

TEST_F(Level1aTest, TheReaperGrantsTheDoubleJumpOnceEvenWhenTheSensorIsEnteredAgainMidway) {
    for (const char* mode : {"normal", "speedrun"}) {
        SCOPED_TRACE(mode);
        Play(mode);
        // Drops the traces of the load and of the previous run kind, so the totals below belong to
        // this sequence alone.
        traces.clear();
        level->SensorCutSceneDoubleJumpTriggered();
        // Half a second in, the first sequence is still running when the sensor fires again; a
        // second sequence would raise the count below to four.
        Frames(30, kDt);
        level->SensorCutSceneDoubleJumpTriggered();  // a second pass during the sequence
        RunWithB(14);
        EXPECT_EQ(Count("cutscene", "state", "started"), 2) << "one sequence of two cut-scenes";
        EXPECT_EQ(boy->NumberOfJumps, 2);
        EXPECT_EQ(boy->NumberOfJumpsLeft, 2);
        EXPECT_TRUE(TalentUnlocked("doublejump"));
        EXPECT_TRUE(MemoUnlocked("level1a2"));
        EXPECT_EQ(Count("monologue", "key", "level1a2"), 1);
        // the jump count guards the sensor from now on, through a death too
        manager->KillPlayer(nullptr);
        // Four seconds cover the death and the respawn. The traces are not cleared, so an
        // unchanged total of two shows that the new life started no cut-scene.
        Frames(240, kDt);
        level->SensorCutSceneDoubleJumpTriggered();
        Frames(200, kDt);
        EXPECT_EQ(Count("cutscene", "state", "started"), 2);
        EXPECT_EQ(boy->NumberOfJumps, 2);
    }
}

TEST_F(Level1aTest, ADeathInsideTheLiftKeepsItsLookAheadUntilTheExitSensor) {
    Play("normal");
    level->SensorLiftTriggered();
    EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{7, 0, 0}));
    manager->KillPlayer(nullptr);
    Frames(240, kDt);
    EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{7, 0, 0})) << "Reset leaves it";
    level->SensorLiftExitTriggered();
    EXPECT_EQ(level->camera->fixedLookAhead, Vector3{});
}

TEST_F(Level1aTest, TheHelicopterComesAfterTheShakeAndTheLevelEndsThreeSecondsLater) {
    Play("normal");
    // Find does not return the inactive object, so the later checks go through the level's own
    // reference.
    GameObject* helicopter = GameObject::Find("Helicopter");
    EXPECT_EQ(helicopter, nullptr) << "inactive until the ending";
    traces.clear();
    level->SensorHelicopterTriggered();
    // The two waits bracket the arrival: still hidden at about 0.7 s, active by about 0.9 s.
    Frames(int(0.7 / kDt), kDt);
    EXPECT_FALSE(level->helicopter->activeSelf());
    Frames(int(0.2 / kDt), kDt);
    EXPECT_TRUE(level->helicopter->activeSelf());
    EXPECT_EQ(Count("level_finished"), 0);
    // This ends about 4.1 s after the sensor, beyond the latest expected finish of 0.9 + 3 = 3.9
    // s.
    Frames(int(3.2 / kDt), kDt);
    EXPECT_EQ(Count("level_finished"), 1);
}

}  // namespace
