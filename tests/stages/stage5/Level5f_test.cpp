// The cave river: the reaper follows the boy, still within 2 units, at full speed from 4, and
// always hovering 2.8 above him facing him; the let-go arms the action key as the exit, which
// runs once; a level left by the pause menu while it is armed leaves the key free again.
#include "gameplay/QAVInputManager.hpp"
#include "platform/core/Time.hpp"
#include "screens/QAVGUIManager.hpp"
#include "screens/ScreenPause.hpp"
#include "stages/stage5/Level5f.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

class Level5fTest : public Stage2LevelTest<Level5f> {
protected:
    Vector3 Grim() const { return level->grim->transform().position(); }
    void Armed() {
        Play("SceneLevel5f", "normal");
        Seconds(10);
        level->SensorLetGoTriggered();
        Seconds(2);
        ASSERT_TRUE(level->nextBool);
    }
};

TEST_F(Level5fTest, TheReaperFollowsFasterTheFurtherBehindHeIs) {
    Play("SceneLevel5f", "normal");
    EXPECT_FALSE(level->isGrimFollowing) << "not before the boy is up";
    EXPECT_NEAR(Grim().x, boy->transform().position().x + 4, 0.01);
    Seconds(10);
    ASSERT_TRUE(level->isGrimFollowing);
    struct Case {
        float offset, speed;
    };
    for (const Case& c : {Case{3, 0.75f}, Case{2, 0}, Case{1, 0}, Case{4, 1.5f}, Case{6, 1.5f}, Case{-3, 0.75f}}) {
        SCOPED_TRACE(c.offset);
        const Vector3 p = boy->transform().position();
        level->grim->transform().SetPosition({p.x + c.offset, p.y + 5, 0});
        Frames(2, kDt);  // the distance is the one stored on the frame before
        const float x0 = Grim().x;
        Frames(1, kDt);
        EXPECT_NEAR(level->grimSpeedTarget, c.speed, 0.03);
        EXPECT_NEAR(std::fabs(Grim().x - x0), c.speed * kDt, 0.002);
        EXPECT_NEAR(Grim().y, p.y + 2.8f, 0.01) << "hovers above him";
        EXPECT_EQ(level->grim->transform().localScale.x, c.offset > 0 ? 1.f : -1.f) << "faces him";
    }
}

TEST_F(Level5fTest, TheActionKeyEndsTheLevelOnceAfterTheLetGo) {
    Play("SceneLevel5f", "normal");
    Seconds(10);
    level->NextLenveScene();
    Seconds(0.5);
    EXPECT_EQ(Count("level_finished"), 0) << "not armed before the let-go";
    level->SensorLetGoTriggered();
    EXPECT_TRUE(MemoUnlocked("level5f2"));
    EXPECT_EQ(Count("growl", "kind", "memo"), 1) << "only the first memo's notification";
    Seconds(2);
    QAVInputManager* input = QAVInputManager::Instance();
    ASSERT_TRUE(level->nextBool && input->actionCallback && input->isBlockingDefaultAction);
    EXPECT_TRUE(level->controlNote->activeSelf());
    Input::TapKey(KeyCode::J);
    Frames(2, kDt);
    EXPECT_FALSE(level->nextBool);
    EXPECT_FALSE(input->actionCallback);
    level->NextLenveScene();
    Seconds(0.5);
    EXPECT_EQ(Count("level_finished"), 1);
}

TEST_F(Level5fTest, LeavingByThePauseMenuWhileArmedLeavesTheActionKeyFree) {
    Armed();
    QAVInputManager* input = QAVInputManager::Instance();
    ASSERT_TRUE(input->isBlockingDefaultAction);
    QAVGUIManager::Instance()->screenPause->PopupConfirmExit_OnProceed();
    for (int i = 0; i < 600 && QAVLevelManager::InstanceQAV(); ++i) Frames(1, kDt);
    EXPECT_EQ(QAVLevelManager::InstanceQAV(), nullptr) << "left for the map";
    input = QAVInputManager::Instance();
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->actionCallback);
    EXPECT_FALSE(input->isBlockingDefaultAction);
}

}  // namespace
