// The level base: slow motion and its reset, sequential obstacles, the level sound effect.
#include <string>
#include <vector>

#include "gameplay/Level.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

// A level script that reads in Reset what its own first start set up.
class OrderProbeLevel : public Level {
    VOVIV_COMPONENT(OrderProbeLevel, Level)
public:
    // Turns true only once Level::Start has returned, so a reset that runs before or during the
    // base start records false.
    bool started = false;
    // One entry for each Reset call, in call order, so front() tells whether the start had
    // finished by the very first reset.
    std::vector<bool> startedAtReset;
    void Start() override {
        Level::Start();
        started = true;
    }
    void Reset() override {
        Level::Reset();
        startedAtReset.push_back(started);
    }
};

// Gives each test a bare Level on its own object. The component is only added here; its start
// comes with the first frame, which is why tests run Frames before relying on anything the start
// sets up.
class LevelBase : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Globals::ResetForTests();
        // Set after ResetForTests, so the reset cannot overwrite the chosen mode.
        Globals::storyModeType = StoryModeType::Normal;
        level = GameObject::Create("LevelManagers")->AddComponent<Level>();
    }
    void TearDown() override {
        // Time scale and physics step are set through static calls, so a slow motion or pause left
        // by one test could otherwise carry over into the next.
        Time::SetTimeScale(1);
        Time::SetFixedDeltaTime(0.02f);
        Globals::ResetForTests();
        EngineTest::TearDown();
    }
    Level* level = nullptr;
    TempDir dir;
};

TEST_F(LevelBase, TheScriptStartsBeforeTheLevelManagerSpawnsThePlayer) {
    Folders::SetPersistentData(dir.path());
    Folders::SetApplicationData(dir.path());
    GameObject* root = GameObject::Create("Level1");
    // Kept inactive while it is put together, so the template, the checkpoint and the script are
    // all in place when the root is switched on below.
    root->SetActive(false);
    GameObject* start = GameObject::Create("Start");
    start->transform().SetParent(&root->transform());
    start->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* checkpoint = start->AddComponent<QAVCheckPoint>();
    // The manager comes first on the object, the script after it.
    auto* manager = root->AddComponent<QAVLevelManager>();
    manager->PlayerTemplate = Template::Load(std::string(VOVIV_TEST_FIXTURES) + "/levelrun/Player.json");
    manager->QAVCheckpoints.push_back(checkpoint);
    auto* script = root->AddComponent<OrderProbeLevel>();
    root->SetActive(true);
    Frames(1);
    // Must be an ASSERT: front() on an empty vector is undefined. Only the first entry matters,
    // because started never goes back to false.
    ASSERT_FALSE(script->startedAtReset.empty()) << "the first spawn resets the level script";
    EXPECT_TRUE(script->startedAtReset.front());
    EXPECT_EQ(script->levelManager.get(), manager);
    EXPECT_TRUE(script->player);
}

TEST_F(LevelBase, SlowMotionScalesTimeAndThePhysicsStepAndResetRestoresThem) {
    Frames(1);
    // The physics step shrinks with the scale, 0.02 * 0.5 = 0.01, and the maximum delta time takes
    // the value of the scale itself.
    level->SetTimeScale(0.5f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_EQ(Time::maximumDeltaTime(), 0.5f);

    // Half speed: one real second is half a second of game time, in 0.01 s physics steps.
    const float before = Time::time();
    const int64_t steps = Engine::Get().StepCount();
    Frames(60);
    EXPECT_NEAR(Time::time() - before, 0.5f, 1e-3f);
    // 0.5 s of game time / 0.01 s a step = 50 steps. One step of slack covers a step that falls
    // just before or after the edge of the measured frames.
    EXPECT_NEAR(static_cast<double>(Engine::Get().StepCount() - steps), 50.0, 1.0);

    const size_t logged = logs.size();
    level->SetTimeScale(0);  // the steps cannot be 0: they keep their last length
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_EQ(Time::maximumDeltaTime(), 0.5f);
    EXPECT_EQ(logs.size(), logged) << "a pause is no error";

    // Set directly rather than through KillPlayer, so the check below depends on Reset alone.
    // Reset also has to bring time back from a full stop here, not just from half speed.
    level->isPlayerDead = true;
    level->Reset();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::maximumDeltaTime(), 1.f);
    EXPECT_FALSE(level->isPlayerDead);
}

TEST_F(LevelBase, ARespawnClearsTheDeathAndHandsTheLevelsFootstepsToThePlayer) {
    level->footStepDefault.sfx1 = {"sfx_step_stone"};
    level->Reset();  // before the first start: no player known yet, nothing to hand over
    GameObject* boyObject = GameObject::Create("Voviv");
    auto* boy = boyObject->AddComponent<VovivCharacter>();
    // Has to be in place before the frame below, by the end of which the level must hold this same
    // character as its player.
    QAVGameManager::InstanceQAV()->Player = boy;
    Frames(1);
    ASSERT_EQ(level->player.get(), boy);

    boy->footStep = FootStep{{"sfx_step_grass"}, {}, "grass"};  // a footstep zone swapped it
    level->KillPlayer();
    EXPECT_TRUE(level->isPlayerDead);
    // Both arguments are null, so the player that receives the footsteps cannot come from the
    // call.
    level->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FALSE(level->isPlayerDead);
    EXPECT_EQ(boy->footStepDefault.sfx1, level->footStepDefault.sfx1);
    // Asserted before it is dereferenced. The respawn must replace the zone's sfx_step_grass with
    // the level's sfx_step_stone, both as the default and as the current footstep.
    ASSERT_TRUE(boy->footStep);
    EXPECT_EQ(boy->footStep->sfx1, level->footStepDefault.sfx1);
}

TEST_F(LevelBase, APredecessorGoesOnceItsSuccessorTriggersAndComesBackAtEveryReset) {
    auto obstacleNamed = [](const char* name) {
        auto* o = GameObject::Create(name)->AddComponent<Obstacle>();
        // Each obstacle gets a data object of its own, so none of them shares state through it.
        o->obstacleData = std::make_shared<ObstacleData>();
        return o;
    };
    Obstacle* first = obstacleNamed("FirstRock");
    Obstacle* second = obstacleNamed("SecondRock");
    Obstacle* untouched = obstacleNamed("ThirdRock");
    GameObject* lone = GameObject::Create("LoneRock");
    // Each pair is {successor, predecessor object}: SecondRock triggering hides FirstRock. The
    // second pair never triggers and shows that pairs are judged separately.
    level->sequentialObstacles = {{second, first->gameObject()}, {untouched, lone}};
    Frames(2);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(lone->activeSelf());

    second->SensorTriggered();
    Frames(1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(lone->activeSelf()) << "its successor has not triggered";

    // The level resets before the obstacle does: shown again though still marked triggered,
    // and hidden again by the next frame until the obstacle's own reset.
    level->Reset();
    EXPECT_TRUE(first->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    level->Reset();
    // With the obstacle's own trigger mark cleared as well, the following frames have no reason to
    // hide the predecessor again.
    second->Reset();
    Frames(3);
    EXPECT_TRUE(first->gameObject()->activeSelf());
}

TEST_F(LevelBase, OneLevelSoundAtATime) {
    Frames(1);
    level->PlayLevelSFX("sfx_ui_click_1", 0);
    AudioSource* firstSound = level->audioSource.get();
    ASSERT_TRUE(firstSound);
    EXPECT_TRUE(firstSound->isPlaying());
    EXPECT_EQ(firstSound->gameObject(), level->gameObject()) << "played on the level script's object";

    level->PlayLevelSFX("sfx_ui_click_2", 0.5f);
    ASSERT_TRUE(level->audioSource);
    EXPECT_EQ(level->audioSource->clip.name(), "sfx_ui_click_2");
    // The level may reuse one source for both sounds. In that case firstSound is the one now
    // playing the second clip, so silence is only expected of a different source.
    if (level->audioSource.get() != firstSound) {
        EXPECT_FALSE(firstSound->isPlaying());
    }

    level->StopLevelSFX();
    // Accepts either outcome of a stop: the reference is cleared, or the source is still there but
    // silent.
    EXPECT_FALSE(level->audioSource && level->audioSource->isPlaying());
    Frames(120);  // the manager lets the finished source go
    // Has no check after it: the point is that a stop gets through when the sound is long over and
    // its source released.
    level->StopLevelSFX();
}

}  // namespace

namespace {
// Each pair loses a different end: the first its successor, the second its predecessor. The level
// must get through its frames and a reset with both pairs still in the list.
TEST_F(LevelBase, DestroyedSequentialObstaclesAreSkipped) {
    auto obstacleNamed = [](const char* name) {
        auto* o = GameObject::Create(name)->AddComponent<Obstacle>();
        o->obstacleData = std::make_shared<ObstacleData>();
        return o;
    };
    Obstacle* gone = obstacleNamed("GoneRock");
    Obstacle* after = obstacleNamed("AfterRock");
    GameObject* goneBefore = GameObject::Create("GoneBefore");
    Obstacle* kept = obstacleNamed("KeptRock");
    level->sequentialObstacles = {{gone, kept->gameObject()}, {after, goneBefore}};
    Frames(2);
    // Triggered before goneBefore is destroyed, so the second pair has a live reason to hide an
    // object that is going away.
    after->SensorTriggered();
    Destroy(gone->gameObject());
    Destroy(goneBefore);
    Frames(2);
    level->Reset();
    Frames(1);
    EXPECT_TRUE(kept->gameObject()->activeSelf()) << "its successor is gone: it stays";
    // The entries stay at their indexes; only the reference to the destroyed end tests false.
    EXPECT_FALSE(level->sequentialObstacles[0].obstacle);
    EXPECT_FALSE(level->sequentialObstacles[1].previousObstacle);
}
}  // namespace
