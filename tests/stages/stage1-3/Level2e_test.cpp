// The moving-ground level on its own scene: the block's states and which sensor acts in each,
// its rise and sink with the boy riding it, what a death restores, the camel taking its
// platform, and the monologue only at the second checkpoint.
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameModeStart.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "hazards/MovingObstacle.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/store/Files.hpp"
#include "stages/stage1-3/Level2e.hpp"
#include "stages/stage1-3/RythmicPlatform.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/LevelSceneFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

// Tests drive the block's state machine by calling the level's sensor handlers directly, or by
// dropping the boy onto the block, and then stepping frames. Play comes first in each test because
// it loads the scene and caches the block that the height, collider and colour helpers read. The
// block goes Down, Rising, Up, Sinking, DownAgain, and a death returns it to Down. The monologue
// checks work from the trace lines instead of the level's fields.
class Level2eTest : public LevelSceneTest<Level2e> {
protected:
    // A fatal failure inside LoadLevel leaves only LoadLevel, so it is checked for here before
    // level is dereferenced. The block pointer is borrowed from the level and holds for the loaded
    // scene.
    void Play(const std::string& mode) {
        LoadLevel(mode, "SceneLevel2e");
        if (HasFatalFailure()) return;
        block = level->movingGround.get();
    }
    float BlockY() const { return block->transform().position().y; }
    bool BlockSolid() const { return block->GetComponent<BoxCollider2D>()->enabled(); }
    // The block is drawn at full strength exactly while it can be stood on.
    bool DrawnSolid() const { return block->GetComponent<SpriteRenderer>()->color.a == 1.f; }
    // The 240 frames let the death and respawn run out, so checks made afterwards see what the
    // respawn restored.
    void Die() {
        manager->KillPlayer(nullptr);
        Frames(240, kDt);
    }
    // Counts over the whole trace, not since the last death. Parsing with exceptions off turns a
    // line that is not JSON into a non-object, which is skipped, and a missing field falls back to
    // an empty string.
    int Monologues() const {
        int n = 0;
        for (auto& line : traces) {
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "monologue" && j.value("key", "") == "level2e") ++n;
        }
        return n;
    }
    GameObject* block = nullptr;
};

TEST_F(Level2eTest, EachSensorActsOnlyInItsStateAndTheBlockMovesOncePerLife) {
    Play("normal");
    const float start = level->movingGround_initialPosition.y;
    // The start must lie below the top, or the rise checked below would have no distance to cover.
    EXPECT_LT(start, Level2e::kTopY);
    EXPECT_EQ(level->movingGround_state, Level2e::Down);
    level->SensorMovingGroundDownTouched();
    EXPECT_EQ(level->movingGround_state, Level2e::Down) << "the down sensor waits for the top";

    level->SensorMovingGroundUpTouched();
    EXPECT_EQ(level->movingGround_state, Level2e::Rising);
    EXPECT_TRUE(BlockSolid());
    level->SensorMovingGroundUpTouched();
    level->SensorMovingGroundDownTouched();
    EXPECT_EQ(level->movingGround_state, Level2e::Rising) << "neither sensor acts while it rises";
    float lastY = BlockY();
    int frames = 0;
    // The cap of 120 frames makes a block that never arrives fail the assertion after the loop
    // instead of hanging the test.
    while (level->movingGround_state == Level2e::Rising && frames < 120) {
        Frames(1, kDt);
        ++frames;
        // The state is read again because the frame just run may have ended the rise; lastY keeps
        // the last height seen while still rising.
        if (level->movingGround_state == Level2e::Rising) {
            EXPECT_LT(BlockY(), Level2e::kTopY + 7.5f * kDt);
            lastY = BlockY();
        }
    }
    ASSERT_EQ(level->movingGround_state, Level2e::Up);
    EXPECT_GE(BlockY(), Level2e::kTopY);
    // The rise may end past the top by one frame's travel at 7.5 units a second: 0.125 for a frame
    // of 1/60 s. The extra 1e-3 absorbs rounding.
    EXPECT_LT(BlockY(), Level2e::kTopY + 7.5f * kDt + 1e-3f) << "at most one frame's rise above the top";
    EXPECT_FALSE(BlockSolid()) << "the raised block cannot be stood on";
    EXPECT_FALSE(DrawnSolid()) << "and does not look as if it could";
    EXPECT_GE(lastY, start);

    level->SensorMovingGroundUpTouched();
    EXPECT_EQ(level->movingGround_state, Level2e::Up);
    level->SensorMovingGroundDownTouched();
    EXPECT_EQ(level->movingGround_state, Level2e::Sinking);
    EXPECT_TRUE(BlockSolid());
    EXPECT_TRUE(DrawnSolid());
    // Long enough for the whole sink. The height afterwards is compared with the start itself,
    // with no allowance for a frame's travel as at the top.
    Frames(60, kDt);
    EXPECT_EQ(level->movingGround_state, Level2e::DownAgain);
    EXPECT_FLOAT_EQ(BlockY(), start) << "the sink stops exactly at the start height";
    level->SensorMovingGroundUpTouched();
    level->SensorMovingGroundDownTouched();
    EXPECT_EQ(level->movingGround_state, Level2e::DownAgain) << "down again: no more moves this life";

    Die();
    EXPECT_EQ(level->movingGround_state, Level2e::Down);
    EXPECT_FLOAT_EQ(BlockY(), start);
    EXPECT_TRUE(BlockSolid());
    EXPECT_TRUE(DrawnSolid());
    level->SensorMovingGroundUpTouched();
    EXPECT_EQ(level->movingGround_state, Level2e::Rising) << "a new life, a new ride";
}

TEST_F(Level2eTest, ADeathMidRiseStopsTheBlockAndPutsItBack) {
    Play("normal");
    level->SensorMovingGroundUpTouched();
    Frames(10, kDt);
    ASSERT_EQ(level->movingGround_state, Level2e::Rising);
    Die();
    EXPECT_EQ(level->movingGround_state, Level2e::Down);
    EXPECT_FLOAT_EQ(BlockY(), level->movingGround_initialPosition.y);
    // A rise still running after the respawn could pass the height check above by chance; over
    // these further frames it would carry the block away.
    Frames(60, kDt);
    EXPECT_FLOAT_EQ(BlockY(), level->movingGround_initialPosition.y) << "the rise does not go on";
}

TEST_F(Level2eTest, TheBoyStepsOnTheBlockAndRidesItUpWithoutFallingThrough) {
    Play("normal");
    // dropped onto the block, he touches its sensor, and up it goes with him
    boy->transform().SetPosition(Vector3{18.6f, 0.3f, 0});
    for (int i = 0; i < 30 && level->movingGround_state == Level2e::Down; ++i) Frames(1, kDt);
    ASSERT_EQ(level->movingGround_state, Level2e::Rising);
    int riding = 0;
    for (int i = 0; i < 60 && level->movingGround_state == Level2e::Rising; ++i) {
        Frames(1, kDt);
        // The frame that ends the rise also turns off the block's collider, so the boy's height is
        // no longer compared with it.
        if (level->movingGround_state != Level2e::Rising) break;
        // carried up on the block's top, within one frame's rise of it
        const float top = BlockY() + 0.5f;
        const float feet = boy->transform().position().y;
        EXPECT_GT(feet, top - (7.5f * kDt + 0.1f)) << "frame " << i;
        EXPECT_LT(feet, top + 7.5f * kDt) << "frame " << i;
        ++riding;
    }
    // Without this count the test could pass with the loop leaving on its first frame and no
    // height compared.
    EXPECT_GT(riding, 20);
    EXPECT_EQ(level->movingGround_state, Level2e::Up);
}

TEST_F(Level2eTest, TheNarrativeRunKeepsTheGroundStill) {
    Play("narrative");
    level->SensorMovingGroundUpTouched();
    EXPECT_EQ(level->movingGround_state, Level2e::Down);
    Frames(60, kDt);
    EXPECT_FLOAT_EQ(BlockY(), level->movingGround_initialPosition.y);
}

TEST_F(Level2eTest, TheCamelTakesItsPlatformAndADeathBringsItBack) {
    Play("normal");
    RythmicPlatform* platform = level->platformCamel.get();
    EXPECT_TRUE(platform->collider->enabled());
    level->obstacleCamel->SensorTriggered();
    EXPECT_FALSE(platform->collider->enabled());
    // Collider and animator flag are checked separately, here and after the death, since the
    // platform could vanish from view yet still carry the boy, or the reverse.
    EXPECT_FALSE(platform->animator->GetBool("isShown"));
    Die();
    EXPECT_TRUE(platform->collider->enabled());
    EXPECT_TRUE(platform->animator->GetBool("isShown"));
}

TEST_F(Level2eTest, OnlyARespawnAtTheSecondCheckpointSpeaks) {
    Play("normal");
    EXPECT_EQ(Monologues(), 0) << "no monologue at the first checkpoint";
    Die();
    EXPECT_EQ(Monologues(), 0);
    // Checkpoint indices start at 0, so 1 is the second. The count is cumulative, so the final 1
    // comes wholly from the death that follows.
    manager->currentCheckPointIndex(1);
    Die();
    EXPECT_EQ(Monologues(), 1);
}

TEST_F(Level2eTest, TheBoundSensorsChangeTheBoundsOnlyToANewBox) {
    Play("normal");
    level->SensorChangeLevelBound1Touched();
    Frames(30, kDt);
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound1.get());
    EXPECT_TRUE(level->levelBound1->gameObject()->activeSelf());
    // Asking for the box already in force must leave it in place and not switch it off as the
    // outgoing one.
    level->SensorChangeLevelBound1Touched();  // already in force
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound1.get());
    level->SensorChangeLevelBound2Touched();
    Frames(30, kDt);
    EXPECT_EQ(manager->levelBounds.get(), level->levelBound2.get());
    EXPECT_FALSE(level->levelBound1->gameObject()->activeSelf());
}

}  // namespace
