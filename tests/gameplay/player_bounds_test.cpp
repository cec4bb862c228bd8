// The player-bounds clamp on the level's current bounds box.
#include <string>

#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/QAVPlayerBounds.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/store/Files.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

// Tests build their level from Limits and their player from Boy. At reads the character stored by
// Boy, so Boy has to run first; until then the pointer is null. A second call to Boy would make At
// follow the newer player.
class PlayerBounds : public EngineTest {
protected:
    // The transform carries the centre and the collider carries only the size, so a box of {10, 6}
    // at {0, 0} spans x from -5 to 5.
    LevelLimitsBox* Limits(const char* name, Vector2 centre, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({centre.x, centre.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        return go->AddComponent<LevelLimitsBox>();
    }
    // A 0.8 x 1.4 boy whose clamp holds every side as given.
    QAVPlayerBounds* Boy(Vector2 at, PlayerBoundsClamp::BoundsBehavior every) {
        GameObject* go = GameObject::Create("Voviv");
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        character = go->AddComponent<CharacterBehaviour>();
        auto* bounds = go->AddComponent<QAVPlayerBounds>();
        bounds->Above = bounds->Below = bounds->Left = bounds->Right = every;
        return bounds;
    }
    Vector3 At() const { return character->transform().position(); }
    CharacterBehaviour* character = nullptr;
};

TEST_F(PlayerBounds, AKillSideHoldsTheBoyInsideAndLeavesHimAlive) {
    using B = PlayerBoundsClamp::BoundsBehavior;
    // The right side is at x = 5 and the boy is 0.8 wide, so his centre may go no further than 5 -
    // 0.4 = 4.6. He starts at 7, outside the box, and one frame must bring him back.
    GameObject* start = Limits("Start", {0, 0}, {10, 6})->gameObject();
    start->tag = "LevelBounds";
    QAVPlayerBounds* bounds = Boy({7, 0}, B::Kill);
    Frames(1);
    EXPECT_NEAR(At().x, 4.6f, 1e-4f);
    EXPECT_FALSE(character->IsDead);
    EXPECT_EQ(character->Health, character->MaxHealth);

    character->IsDead = true;  // a dead boy is not held
    character->transform().SetPosition({7, 0, 0});
    Frames(1);
    EXPECT_EQ(At().x, 7.f);
    (void)bounds;
}

TEST_F(PlayerBounds, TheLevelManagersBoxWinsOverTheTaggedOne) {
    using B = PlayerBoundsClamp::BoundsBehavior;
    TempDir dir;
    Folders::SetPersistentData(dir.path());
    Folders::SetApplicationData(dir.path());
    // The tagged box reaches x = 50 and would leave the boy at 8 untouched. Only the 10-wide room
    // gives 4.6, so the result shows which box was used.
    Limits("Wide", {0, 0}, {100, 6})->gameObject()->tag = "LevelBounds";
    LevelLimitsBox* room = Limits("Room", {0, 0}, {10, 6});
    GameObject* root = GameObject::Create("LevelManagers");
    // The root stays inactive while the manager gets its template, checkpoint and bounds, so that
    // it wakes with these fields already filled.
    root->SetActive(false);
    GameObject* start = GameObject::Create("Start");
    start->transform().SetParent(&root->transform());
    start->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* manager = root->AddComponent<QAVLevelManager>();
    manager->PlayerTemplate = Template::Load(std::string(VOVIV_TEST_FIXTURES) + "/levelrun/Player.json");
    manager->QAVCheckpoints.push_back(start->AddComponent<QAVCheckPoint>());
    manager->levelBounds = room;
    root->SetActive(true);
    Boy({8, 0}, B::Constrain);
    Frames(2);
    EXPECT_NEAR(At().x, 4.6f, 1e-4f);
}

TEST_F(PlayerBounds, ChangingTheBoundsClampsAtOnce) {
    using B = PlayerBoundsClamp::BoundsBehavior;
    Limits("Start", {0, 0}, {10, 6})->gameObject()->tag = "LevelBounds";
    // The room spans x from 18 to 22, so the leftmost centre for the boy is 18 + 0.4 = 18.4. His
    // start at 4 lies within the first box's limit of 4.6, hence the exact comparison before the
    // change.
    LevelLimitsBox* room = Limits("Room", {20, 0}, {4, 6});
    QAVPlayerBounds* bounds = Boy({4, 0}, B::Constrain);
    Frames(1);
    EXPECT_EQ(At().x, 4.f);

    bounds->ChangeLevelBounds(room);
    EXPECT_NEAR(At().x, 18.4f, 1e-4f) << "held at the room's left side before the next frame";
    EXPECT_TRUE(Logged("aaaaa", LogLevel::Info));
}

TEST_F(PlayerBounds, ANewBoundsBoxBeforeTheFirstStartFindsThePlayerItself) {
    using B = PlayerBoundsClamp::BoundsBehavior;
    LevelLimitsBox* room = Limits("Room", {0, 0}, {4, 6});
    QAVPlayerBounds* bounds = Boy({5, 0}, B::Constrain);
    // No frame has run yet, so nothing prepared by a first start can be relied on here. The room
    // ends at x = 2, which puts the boy's centre at 2 - 0.4 = 1.6.
    bounds->ChangeLevelBounds(room);
    EXPECT_NEAR(At().x, 1.6f, 1e-4f);
}

}  // namespace
