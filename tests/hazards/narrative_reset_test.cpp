// A narrative condition that passes (the edition's few seconds of invincibility) must not
// leave what a reset hid because of it hidden or harmless for the rest of the level.
#include "edition/GameCesData.hpp"
#include "edition/SingletonComponent.hpp"
#include "hazards/FallingPlatform.hpp"
#include "hazards/Memento.hpp"
#include "hazards/Obstacle.hpp"
#include "hazards/ObstacleObject.hpp"
#include "state/ItemData.hpp"
#include "tests/support/HazardScene.hpp"

namespace {

// Switches the invincibility flag on and off around respawns and checks that objects lose and
// regain just what the narrative condition took from them. Respawn sends the callback a real
// respawn would send, and MakeObstacle builds an obstacle whose three colliders need different
// treatment. The flag lives in a singleton that outlasts a test, so TearDown clears it before the
// base class cleans up.
class NarrativeResets : public HazardScene {
protected:
    void TearDown() override {
        Invincible(false);
        HazardScene::TearDown();
    }
    static void Invincible(bool on) { SingletonComponent<GameCesData>::Instance()->Wudi = on; }
    void Respawn(IRespawnListener* l) { l->onPlayerRespawnInThisCheckpoint(nullptr, nullptr); }

    // An obstacle with its blade, a platform it carries and a collider already off.
    Obstacle* MakeObstacle() {
        // The blade can hurt, the ledge carries the boy and the spare is off from the start. A
        // reset that simply switched every collider off and on again would get two of the three
        // wrong.
        GameObject* root = GameObject::Create("Saw");
        auto* obstacle = root->AddComponent<Obstacle>();
        obstacle->obstacleData = std::make_shared<ObstacleData>();
        GameObject* blade = Child(root, "Blade");
        blade->AddComponent<BoxCollider2D>()->isTrigger = true;
        blade->AddComponent<ObstacleObject>();
        GameObject* ledge = Child(root, "Ledge");
        ledge->layer = LayerMask::NameToLayer("Platforms");
        ledge->AddComponent<BoxCollider2D>();
        Child(root, "Spare")->AddComponent<BoxCollider2D>()->SetEnabled(false);
        return obstacle;
    }
    static BoxCollider2D* Box(Obstacle* o, const char* child) {
        // The search goes through the obstacle's own transform, so it still finds the child while
        // the obstacle is inactive.
        return o->transform().Find(child)->gameObject()->GetComponent<BoxCollider2D>();
    }
};

TEST_F(NarrativeResets, AnObstacleGetsBackExactlyWhatAPassingNarrativeResetTookAway) {
    enum Flag { Hidden, NotTriggered };
    // The two flags act differently: Hidden switches the whole object off, while NotTriggered
    // leaves it visible and just disarms the blade.
    for (Flag flag : {Hidden, NotTriggered}) {
        SCOPED_TRACE(flag);
        Engine::Get().ResetForTests();
        Obstacle* obstacle = MakeObstacle();
        obstacle->isHiddenInNarrativeMode = flag == Hidden;
        obstacle->isNotTriggeredInNarrativeMode = flag == NotTriggered;
        Steps(1);
        ASSERT_TRUE(Box(obstacle, "Blade")->enabled());

        Invincible(true);
        Respawn(obstacle);
        // The second reset finds the blade already off. It must not take that for the original
        // state, or the blade would stay harmless once the condition has passed.
        Respawn(obstacle);  // twice while it lasts
        EXPECT_EQ(obstacle->gameObject()->activeSelf(), flag != Hidden);
        EXPECT_FALSE(Box(obstacle, "Blade")->enabled());
        // The ledge stays solid in both cases, because it belongs to the platform layer and is not
        // what hurts.
        EXPECT_TRUE(Box(obstacle, "Ledge")->enabled());

        Invincible(false);
        Respawn(obstacle);
        EXPECT_TRUE(obstacle->gameObject()->activeSelf());
        EXPECT_TRUE(Box(obstacle, "Blade")->enabled());
        EXPECT_FALSE(Box(obstacle, "Spare")->enabled()) << "off before, and not by the reset";
    }
}

// Two reasons to hide apply at the first respawn and one of them passes before the second. The
// goldfish reason still holds, so neither the object nor its blade may come back.
TEST_F(NarrativeResets, AGoldfishHiddenObstacleStaysHiddenWhateverTheNarrativeCondition) {
    Globals::storyModeType = StoryModeType::GoldFish;
    Obstacle* obstacle = MakeObstacle();
    obstacle->isHiddenInEzMode = true;
    obstacle->isHiddenInNarrativeMode = true;
    Steps(1);
    Invincible(true);
    Respawn(obstacle);
    Invincible(false);
    Respawn(obstacle);
    EXPECT_FALSE(obstacle->gameObject()->activeSelf());
    EXPECT_FALSE(Box(obstacle, "Blade")->enabled());
}

TEST_F(NarrativeResets, AMementoAndAFallingPlatformComeBackOnceItHasPassed) {
    auto* memento = GameObject::Create("Memento")->AddComponent<Memento>();
    memento->memento = std::make_shared<MementoData>();
    GameObject* root = GameObject::Create("Bridge");
    auto* platform = root->AddComponent<FallingPlatform>();
    platform->isHiddenInNarrativeMode = true;
    auto* unset = GameObject::Create("NoRecord")->AddComponent<Memento>();  // off for good
    Steps(1);
    ASSERT_TRUE(memento->gameObject()->activeSelf());
    ASSERT_FALSE(unset->gameObject()->activeSelf());

    Invincible(true);
    // Two rounds, so that the second one meets objects that are already hidden and must still
    // remember that the narrative condition was the cause.
    for (int i = 0; i < 2; ++i) {
        Respawn(memento);
        Respawn(platform);
        Respawn(unset);
    }
    EXPECT_FALSE(memento->gameObject()->activeSelf());
    EXPECT_FALSE(root->activeSelf());

    Invincible(false);
    Respawn(memento);
    Respawn(platform);
    Respawn(unset);
    EXPECT_TRUE(memento->gameObject()->activeSelf());
    EXPECT_TRUE(root->activeSelf());
    // The memento without a record was off before the condition began, so its passing must not
    // switch it on.
    EXPECT_FALSE(unset->gameObject()->activeSelf());
}

}  // namespace
