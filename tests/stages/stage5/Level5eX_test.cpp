// Level 5e: the opening, the bounds sensors and the ambience they fade in, the faceboxes after
// a respawn, the form change, and the door's exit on the special action only.
#include <string>

#include "gameplay/AmbienceRotator.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVInputManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/render/Animator.hpp"
#include "stages/stage5/Level5eX.hpp"
#include "tests/support/LevelSceneFixture.hpp"

namespace {

class Level5eXTest : public LevelSceneTest<Level5eX> {
protected:
    void Play(const std::string& mode) { LoadLevel(mode, "SceneLevel5e", 2); }
    // Adding a half rounds to the nearest whole frame; plain truncation could lose one when the
    // division comes out just under a whole number.
    void Seconds(double s) { Frames(int(s / kDt + 0.5), kDt); }
    LevelLimitsBox* Bounds() const { return manager->levelBounds.get(); }
    int Count(const std::string& event) const {
        int n = 0;
        // Searches the raw trace text, so it relies on there being no space after the colon. The
        // closing quote keeps a longer event name with the same beginning from being counted.
        for (auto& t : traces) n += t.find("\"event\":\"" + event + "\"") != std::string::npos;
        return n;
    }
    // The checkpoint is set before the death, because the respawn goes to the current one. The 2.5
    // s let the death and the respawn run out before a test looks at the result.
    void Respawn(int checkpoint) {
        manager->currentCheckPointIndex(checkpoint);
        manager->KillPlayer(nullptr);
        Seconds(2.5);
    }
    static bool CanMove() { return QAVGameManager::InstanceQAV()->CanMove; }
};

TEST_F(Level5eXTest, TheOpeningShakesThenGivesTheBoyHisWingsAndTheTitle) {
    Play("normal");
    EXPECT_FALSE(CanMove());
    EXPECT_TRUE(level->screenStart->activeSelf());
    EXPECT_TRUE(level->startCollider->activeSelf());
    EXPECT_FALSE(level->sensorPropeller->activeSelf());
    EXPECT_TRUE(level->vovivWings) << "the winged boy's wings, found at the reset";
    // The two waits stop at 4.4 s and 4.6 s, on either side of the 4.5 s at which the shakes end.
    Seconds(4.4);
    EXPECT_EQ(Count("growl"), 0) << "the title comes when the shakes end";
    Seconds(0.2);
    EXPECT_EQ(Count("growl"), 1);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(level->screenStart->activeSelf());
    // This makes 5.6 s, just past the whole 5.5 s. The start screen and collider then go and the
    // propeller sensor comes on, the reverse of their state at the start.
    Seconds(1);  // the opening lasts its 4.5 s and one more
    EXPECT_FALSE(level->screenStart->activeSelf());
    EXPECT_FALSE(level->startCollider->activeSelf());
    EXPECT_TRUE(level->sensorPropeller->activeSelf());
    // This cleared flag is what lets the respawn below leave the opening out.
    EXPECT_FALSE(level->isFirstTimeCutscene);
    // a respawn at the first checkpoint skips the opening
    Respawn(0);
    EXPECT_TRUE(CanMove());
    EXPECT_FALSE(level->screenStart->activeSelf());
    EXPECT_FALSE(level->startCollider->activeSelf());
}

TEST_F(Level5eXTest, EachBoundsSensorSwitchesAtOnceOrGlidesByWhereTheBoyComesFrom) {
    Play("normal");
    Seconds(6);
    // The rows form a chain: the area one step ends in is the area the next must start from, so
    // they cannot be reordered or removed singly. The areas are given as pointers to members
    // because the table describes any level object; they are looked up on the loaded one in the
    // loop.
    struct Step {
        void (*sensor)(Level5eX&);
        Ref<LevelLimitsBox> Level5eX::*from;
        Ref<LevelLimitsBox> Level5eX::*to;
        bool animated;
        float zoom;
        const char* what;
    } steps[] = {
        {[](Level5eX& l) { l.SensorChangeLevelBound1aTouched(); },
         &Level5eX::levelBound0, &Level5eX::levelBound1a, true, 5.4f, "into 1a from the first area: glides"},
        {[](Level5eX& l) { l.SensorChangeLevelBound1bTouched(); },
         &Level5eX::levelBound1a, &Level5eX::levelBound1b, true, 5.4f, "1a to 1b glides"},
        {[](Level5eX& l) { l.SensorChangeLevelBound1aTouched(); },
         &Level5eX::levelBound1b, &Level5eX::levelBound1a, false, 5.4f, "back into 1a from 1b: at once"},
        {[](Level5eX& l) { l.SensorChangeLevelBound2aTouched(); },
         &Level5eX::levelBound1a, &Level5eX::levelBound2a, false, 8.1f, "into 2a not from 1b: at once, zoom 8.1"},
        {[](Level5eX& l) { l.SensorChangeLevelBound1bTouched(); },
         &Level5eX::levelBound2a, &Level5eX::levelBound1b, false, 8.1f, "into 1b not from 1a: at once, zoom kept"},
        {[](Level5eX& l) { l.SensorChangeLevelBound2aTouched(); },
         &Level5eX::levelBound1b, &Level5eX::levelBound2a, true, 8.1f, "into 2a from 1b: glides over 1.5 s"},
        {[](Level5eX& l) { l.SensorToSecretRoomTouched(); },
         &Level5eX::levelBound2a, &Level5eX::levelBoundSecret, true, 8.1f, "the secret room"},
        {[](Level5eX& l) { l.SensorFromSecretRoomTouched(); },
         &Level5eX::levelBoundSecret, &Level5eX::levelBound0, true, 8.1f, "and out of it"},
    };
    // Zero seconds puts the first area in force at once, with no glide left running to disturb the
    // first step.
    manager->ChangeLevelBounds(level->levelBound0.get(), 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ(Bounds(), (level->*s.from).get());
        s.sensor(*level);
        // No frame has run since the sensor fired. The new bounds are in force at once even for a
        // glide; what tells the two apart is whether the manager's routine is running.
        EXPECT_EQ(Bounds(), (level->*s.to).get());
        EXPECT_EQ(manager->RunningCoroutines("ChangeLevelBoundsCo") > 0, s.animated);
        // Slightly longer than the longest glide of 1.5 s, so the zoom has settled and the next
        // step starts with no routine left over.
        Seconds(1.6);
        EXPECT_NEAR(level->camera->cameraZoom(), s.zoom, 1e-4);
    }
}

TEST_F(Level5eXTest, TheBedsFadeInToTheMusicVolumeAndTheApproachMutesThemAll) {
    Play("normal");
    Seconds(6);
    // Half volume shows up a factor applied twice: that would give 0.25, while at full volume both
    // results would be 1.
    BGMusicManager::Instance()->SetVolume(0.5f);
    level->SensorChangeLevelBound1aTouched();
    // The second sensor fires straight after the first, and both beds must still reach 0.5:
    // starting one does not fade out the other. Only the approach sensor further down silences
    // them all.
    level->SensorChangeLevelBound2aTouched();
    Seconds(2.5);
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        AmbienceRotator& bed = *level->ambiences[i];
        ASSERT_TRUE(bed.loopedAudio);
        EXPECT_NEAR(bed.loopedAudio->volume(), 0.5f, 1e-3) << "the music volume, not its square";
    }
    level->SensorChangeLevelBound3Touched();
    Seconds(2.5);
    for (auto& bed : level->ambiences) EXPECT_NEAR(bed->loopedAudio->volume(), 0, 1e-3);
    EXPECT_EQ(BGMusicManager::Instance()->latestAudioClip.name(), "music_s5e_room_pre");
}

TEST_F(Level5eXTest, TheFaceboxesShowAfterARespawnOnlyWhereTheyBelong) {
    struct Case {
        const char* mode;
        Ref<QAVCheckPoint> Level5eX::*checkpoint;  // null: the first checkpoint
        bool shown;
    } cases[] = {
        {"normal", nullptr, false},
        {"normal", &Level5eX::checkPoint2b, true},
        {"goldfish", &Level5eX::checkPointEz5, true},
        {"goldfish", &Level5eX::checkPointEz6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.checkpoint ? " later" : " first"));
        Play(c.mode);
        Seconds(6);
        // The index is looked up after loading, because it belongs to the checkpoints of this
        // run's mode. A null member pointer tests as false and stands for index 0.
        const int index = c.checkpoint ? manager->checkPointIndexOf((level->*c.checkpoint).get()) : 0;
        ASSERT_GE(index, 0);
        Respawn(index);
        EXPECT_EQ(level->faceboxes->activeSelf(), c.shown);
        // Where the respawn left them hidden, the boy has yet to pass the sensor of area 2b, and
        // touching it must still bring them out.
        if (!c.shown) {
            level->SensorChangeLevelBound2bTouched();
            EXPECT_TRUE(level->faceboxes->activeSelf());
        }
    }
}

TEST_F(Level5eXTest, TheWingsFadeAndAWalkingBoyTakesOverForTheRestOfTheScene) {
    Play("normal");
    Seconds(6);
    // Kept because the manager's player is about to be replaced, and the old object is needed to
    // check that it was switched off.
    VovivCharacter* winged = boy;
    level->SensorChangeVovivTouched();
    // After 1 s the wings are fading, the boy is held and the end collider is up; the exchange is
    // complete by the 4.2 s reached below.
    Seconds(1);
    EXPECT_TRUE(level->vovivWings->GetBool("isFading"));
    EXPECT_FALSE(CanMove());
    EXPECT_TRUE(level->endCollider->activeSelf());
    Seconds(3.2);
    VovivCharacter* walking = manager->player.get();
    ASSERT_NE(walking, winged);
    EXPECT_FALSE(winged->gameObject()->activeSelf());
    // The level holds its own reference to the player, which must follow the manager's, or it
    // would go on steering the hidden winged boy.
    EXPECT_EQ(level->player.get(), walking);
    EXPECT_EQ(walking->transform().Find("VovivWings"), nullptr);
    EXPECT_FALSE(walking->transform().Find("RespawnParticle")->gameObject()->activeSelf());
    EXPECT_TRUE(level->effectVovivChanged->activeSelf());
    EXPECT_FALSE(level->endCollider->activeSelf());
    EXPECT_TRUE(CanMove());
    Respawn(0);  // a respawn keeps the walking form and finds no wings
    EXPECT_EQ(manager->player.get(), walking);
    // The reset looks for the wings on the current player. The walking form has no such child, so
    // the reference must become empty, not keep pointing at the old boy's wings.
    EXPECT_FALSE(level->vovivWings);
}

TEST_F(Level5eXTest, JJumpsUntilTheDoorSceneArmsTheExitThenEndsTheLevelOnce) {
    Play("normal");
    Seconds(6);
    QAVInputManager* input = QAVInputManager::Instance();
    EXPECT_FALSE(input->isBlockingDefaultAction);
    // This call and the one after the key must both do nothing, which the single level_finished at
    // the end proves.
    level->NextLenveScene();  // the on-screen control before the door: nothing
    level->SensorOpenDoorTriggered();
    // The exit is not armed at 1 s but is at 2.5 s, so a press during the start of the door scene
    // cannot end the level.
    Seconds(1);
    EXPECT_FALSE(level->nextBool);
    Seconds(1.5);
    EXPECT_TRUE(level->nextBool);
    EXPECT_TRUE(level->controlNote->activeSelf());
    EXPECT_TRUE(level->vovivOpenDoor->activeSelf());
    EXPECT_TRUE(input->isBlockingDefaultAction) << "J no longer jumps";
    // Using the exit clears nextBool and gives J back to jumping in the same go. The cleared flag
    // is what stops a second call from ending the level again.
    Input::TapKey(KeyCode::J);
    Frames(2, kDt);
    EXPECT_FALSE(level->nextBool);
    EXPECT_FALSE(input->isBlockingDefaultAction);
    level->NextLenveScene();  // the control after the key: nothing more
    Seconds(1);
    EXPECT_EQ(Count("level_finished"), 1);
}

TEST_F(Level5eXTest, LeavingTheLevelAnotherWayWithTheExitArmedUnbindsTheAction) {
    Play("normal");
    Seconds(6);
    level->SensorOpenDoorTriggered();
    Seconds(2.5);
    QAVInputManager* input = QAVInputManager::Instance();
    ASSERT_TRUE(level->nextBool);
    // The callback has to be seen bound first; otherwise finding it empty at the end would prove
    // nothing.
    ASSERT_TRUE(input->actionCallback);
    // The input manager is not destroyed with the level, so a callback left bound would point into
    // a level that no longer exists. The frames afterwards let the destruction take place before
    // the checks.
    Destroy(level->gameObject());  // the pause menu's way to the map ends the scene
    Frames(2, kDt);
    EXPECT_FALSE(input->actionCallback);
    EXPECT_FALSE(input->isBlockingDefaultAction) << "J jumps again in the next scene";
}

}  // namespace
