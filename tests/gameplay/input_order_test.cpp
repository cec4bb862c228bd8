// The keys move the boy in the frame they change, whatever was loaded before the level: a
// level started on its own makes the run's input manager after its boy, a level loaded after
// another scene finds it made long before.
#include <string>

#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVInputManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class InputOrder : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Folders::SetPersistentData(dir.path());
        Folders::SetApplicationData(dir.path());
        Globals::ResetForTests();
        Globals::storyModeType = StoryModeType::Normal;
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }
    // The level's boy once he stands and may move.
    VovivCharacter* LoadAndWaitForTheBoy() {
        SceneManager::LoadNow("SceneLevel0");
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
            QAVGameManager* gm = QAVGameManager::InstanceQAV();
            VovivCharacter* boy = lm ? lm->player.get() : nullptr;
            if (boy && gm && gm->CanMove && boy->Controller() && boy->Controller()->IsGrounded()) {
                Frames(10);
                return boy;
            }
        }
        return nullptr;
    }
    static float X(const VovivCharacter* boy) { return boy->transform().position().x; }
    TempDir dir;
};

TEST_F(InputOrder, APressMovesTheBoyInItsOwnFrameOnAFirstLoadAndAfterALoad) {
    for (const char* load : {"first load of the run", "loaded again"}) {
        SCOPED_TRACE(load);
        VovivCharacter* boy = LoadAndWaitForTheBoy();
        ASSERT_NE(boy, nullptr);
        ASSERT_TRUE(QAVInputManager::HasInstance());

        const float before = X(boy);
        Input::SetKey(KeyCode::RightArrow, true);
        Frames(1);
        EXPECT_GT(X(boy), before) << "walking in the frame of the press";
        EXPECT_EQ(boy->Controller()->Speed.x, boy->MovementSpeed);

        Frames(20);
        const float walking = X(boy);
        Input::SetKey(KeyCode::RightArrow, false);
        Frames(1);
        EXPECT_EQ(X(boy), walking) << "stopped in the frame of the release";
        Frames(5);
    }
}

}  // namespace
