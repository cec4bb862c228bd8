// The obstacle framework: the touch that kills, triggering, and the reset at every respawn.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/VovivCharacter.hpp"
#include "hazards/Obstacle.hpp"
#include "hazards/ObstacleBloodSplatBehaviour.hpp"
#include "hazards/ObstacleObject.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Layers.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "state/GameConfig.hpp"
#include "state/Globals.hpp"
#include "state/SharedEffectLibrary.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// A level-script boss above an obstacle that wants to hear the touches too.
class TouchListener : public Component {
    VOVIV_COMPONENT(TouchListener, Component)
public:
    // One entry is added per message and repeats are kept, so the size is the number of touches
    // heard.
    std::vector<VovivCharacter*> touched;
    static void DeclareMessages(MessageBinder<TouchListener>& m) { m("ObjectTouched", &TouchListener::ObjectTouched); }
    void ObjectTouched(VovivCharacter* player) { touched.push_back(player); }
};

class Obstacles : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Globals::ResetForTests();
        Globals::storyModeType = StoryModeType::Normal;
        Physics2D::SetGravity({0, 0});
        SetInvincible(false);
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }

    // Root with the obstacle, a child with the collider part and its trigger.
    Obstacle* MakeObstacle(const char* name = "Spikes", bool withData = true) {
        GameObject* root = GameObject::Create(name);
        auto* obstacle = root->AddComponent<Obstacle>();
        if (withData) {
            // The component is already on an active root here, but its first start waits for the
            // next frame, so a record or flag set before the first Steps call is still in time for
            // it.
            obstacle->obstacleData = std::make_shared<ObstacleData>();
            obstacle->obstacleData->id = name;
        }
        GameObject* part = GameObject::Create("Blade");
        part->transform().SetParent(&root->transform());
        part->layer = LayerMask::NameToLayer("Obstacles");
        auto* box = part->AddComponent<BoxCollider2D>();
        box->size = {1, 1};
        box->isTrigger = true;
        part->AddComponent<ObstacleObject>();
        return obstacle;
    }
    VovivCharacter* MakeBoy() {
        GameObject* go = GameObject::Create("Voviv");
        go->tag = "Player";
        go->layer = LayerMask::NameToLayer("Player");
        go->transform().SetPosition(kAway);
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        go->AddComponent<RaycastController>();
        return go->AddComponent<VovivCharacter>();
    }
    void Touch(Component* who) { Touch(who->gameObject()); }
    void Touch(GameObject* who) {
        // The part sits at the origin, so this move makes the boxes overlap, and the step after it
        // lets physics report the contact. Calling it again for something already inside moves
        // nothing and makes no new entry.
        who->transform().SetPosition({0, 0, 0});
        Steps(1);
    }
    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }
    // Read once at its start, so set after that.
    static void SetInvincible(bool on) {
        GameConfig* config = GameConfig::Instance();
        config->Init();
        config->_invincibleMode = on;
    }
    static bool Damaged(const VovivCharacter* boy) { return boy->Health == 0; }

    static constexpr Vector3 kAway{20, 0, 0};
};

TEST_F(Obstacles, ATouchTravelsUpAsObjectTouchedToEveryReceiverAndAsksForDamage) {
    Obstacle* obstacle = MakeObstacle();
    auto* boss = obstacle->gameObject()->AddComponent<TouchListener>();
    VovivCharacter* boy = MakeBoy();
    // Lets the obstacle have its first start while the boy is still 20 units away, which also
    // shows that he is unharmed before the touch.
    Steps(1);
    ASSERT_FALSE(Damaged(boy));

    Touch(boy);
    EXPECT_TRUE(Damaged(boy));
    // The listener shares the root with the obstacle, so one message must reach both: the boy is
    // damaged and the listener hears him exactly once.
    EXPECT_EQ(boss->touched, (std::vector<VovivCharacter*>{boy}));
    EXPECT_FALSE(Logged("has no receiver"));
}

TEST_F(Obstacles, WithoutAReceiverTheEngineLogsItsError) {
    GameObject* part = GameObject::Create("LoosePart");
    auto* box = part->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    part->AddComponent<ObstacleObject>();
    VovivCharacter* boy = MakeBoy();
    Steps(1);
    Touch(boy);
    EXPECT_TRUE(Logged("SendMessage ObjectTouched has no receiver!"));
    // The part alone does no harm. Damage comes from the Obstacle that receives the message, and
    // this part has none above it.
    EXPECT_FALSE(Damaged(boy));
}

TEST_F(Obstacles, OnlyACharacterOnTheCollidersOwnObjectCounts) {
    MakeObstacle();
    VovivCharacter* boy = MakeBoy();
    GameObject* hand = GameObject::Create("Hand");  // one of the boy's child colliders
    hand->transform().SetParent(&boy->transform());
    // The hand hangs 5 above the boy. With him at y = -5 it lies at 0, inside the blade's -0.5 to
    // 0.5, while his own box spans -5.7 to -4.3 and stays outside.
    hand->transform().localPosition = {0, 5, 0};
    hand->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition(kAway);
    crate->AddComponent<BoxCollider2D>();
    crate->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    Steps(1);

    // The crate has a collider and a body but no VovivCharacter, so its contact must not become a
    // touch. It stays inside while the hand is tried.
    Touch(crate);
    boy->transform().SetPosition({0, -5, 0});  // only the hand inside
    Steps(1);
    EXPECT_FALSE(Damaged(boy));
    EXPECT_FALSE(Logged("has no receiver"));
}

TEST_F(Obstacles, InvincibilitySparesThePlayerUnlessTheObstacleIgnoresIt) {
    struct Case {
        bool developerSwitch, narrativeRun, ignoring, damaged;
    };
    // Either the developer switch or a narrative run is enough to spare him, and the ignoring flag
    // overrides both. The first row is the baseline in which nothing protects him.
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, false}, {false, true, false, false},
        {true, false, true, true},   {false, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << k.developerSwitch << " narrative " << k.narrativeRun
                                        << " ignoring " << k.ignoring);
        // Each case starts from an empty world, so no earlier obstacle or boy takes part. The
        // switch and the run type are set after the reset and before anything is built.
        Engine::Get().ResetForTests();
        SetInvincible(k.developerSwitch);
        Globals::storyModeType = k.narrativeRun ? StoryModeType::Narrative : StoryModeType::Normal;
        Obstacle* obstacle = MakeObstacle();
        obstacle->isIgnoringInvincibleMode = k.ignoring;
        VovivCharacter* boy = MakeBoy();
        Steps(1);
        // Called directly, without physics, so the result depends on the invincibility decision
        // alone.
        obstacle->ObjectTouched(boy);
        EXPECT_EQ(Damaged(boy), k.damaged);
    }
}

TEST_F(Obstacles, ATouchLeavesBloodOrTheInvincibleEffectAndAResetClearsTheBlood) {
    auto* library = GameObject::Create("Effects")->AddComponent<SharedEffectLibrary>();
    library->bloodSplats = {Template::Load("templates/BloodSplat.json")};
    library->invincibleEffect = Template::Load("templates/InvincibleEffect.json");
    // Stops here if a template did not load, because the splat and spawn counts below would then
    // say nothing about the obstacle.
    ASSERT_TRUE(library->bloodSplats[0] && library->invincibleEffect);
    for (bool invincible : {false, true}) {
        SCOPED_TRACE(invincible);
        GameObject* root = GameObject::Create("Saw");
        auto* obstacle = root->AddComponent<Obstacle>();
        obstacle->obstacleData = std::make_shared<ObstacleData>();
        GameObject* part = GameObject::Create("Blade");
        part->SetActive(false);  // the blood behaviour is there when the part is created
        part->transform().SetParent(&root->transform());
        auto* box = part->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        auto* blood = part->AddComponent<ObstacleBloodSplatBehaviour>();
        auto* collider = part->AddComponent<ObstacleObject>();
        part->SetActive(true);
        EXPECT_EQ(collider->bloodSplat.get(), blood);
        VovivCharacter* boy = MakeBoy();
        Steps(1);
        SetInvincible(invincible);

        Touch(boy);
        // A touch leaves one mark or the other: a normal boy gives one splat and no effect, an
        // invincible one gives no splat and one pooled effect.
        EXPECT_EQ(blood->splats.size(), invincible ? 0u : 1u);
        EXPECT_EQ(ObjectPool::CountSpawned(library->invincibleEffect), invincible ? 1 : 0);
        EXPECT_EQ(Damaged(boy), !invincible);
        obstacle->Reset();
        EXPECT_TRUE(blood->splats.empty());

        // Both objects go before the next round, and the step lets the destruction take effect.
        // Otherwise the second boy would arrive at a blade that is still there from the first
        // round.
        SetInvincible(false);
        Destroy(root);
        Destroy(boy->gameObject());
        Steps(1);
    }
}

TEST_F(Obstacles, ContinuousCheckingTouchesEveryStepWhileInside) {
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        Engine::Get().ResetForTests();
        Obstacle* obstacle = MakeObstacle();
        obstacle->GetComponentInChildren<ObstacleObject>()->isContinuousChecking = continuous;
        auto* listener = obstacle->gameObject()->AddComponent<TouchListener>();
        SetInvincible(true);  // the boy survives, so he stays inside
        VovivCharacter* boy = MakeBoy();
        Steps(1);
        Touch(boy);
        Steps(3);
        // The move into the blade gives one touch and the three further steps give one each, so
        // continuous checking makes 1 + 3 = 4. Without it only the entry counts.
        EXPECT_EQ(listener->touched.size(), continuous ? 4u : 1u);
        SetInvincible(false);
    }
}

TEST_F(Obstacles, WithoutARecordItComplainsButStillKills) {
    Obstacle* obstacle = MakeObstacle("Nameless", false);
    VovivCharacter* boy = MakeBoy();
    Steps(1);
    EXPECT_TRUE(Logged("obstacleData is NULL"));
    Touch(boy);
    // With no record there is no id to report, so the log has to identify the obstacle by its
    // object's name.
    EXPECT_TRUE(Logged("Nameless"));
    EXPECT_TRUE(Damaged(boy));
    (void)obstacle;
}

TEST_F(Obstacles, TriggersOncePerLifeAndNotWhenHarmlessInNarrativeRuns) {
    Obstacle* obstacle = MakeObstacle();
    int raised = 0;
    Obstacle* raisedWith = nullptr;
    obstacle->Triggered.Add(ObstacleTriggered(std::function<void(Obstacle*)>([&](Obstacle* o) {
        ++raised;
        raisedWith = o;
    })));
    // The first start clears isTriggered, so it has to be over before the trigger is tested.
    Steps(1);

    // The same trigger arrives once as a message and once as a direct call. The first sets
    // isTriggered and raises the event; the second finds it set and does nothing, so the count
    // stays at 1.
    obstacle->gameObject()->SendMessage("SensorTriggered");
    obstacle->SensorTriggered();
    EXPECT_TRUE(obstacle->isTriggered);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(raisedWith, obstacle);

    obstacle->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FALSE(obstacle->isTriggered);
    obstacle->SensorTriggered();
    EXPECT_EQ(raised, 2);

    Globals::storyModeType = StoryModeType::Narrative;
    obstacle->isNotTriggeredInNarrativeMode = true;
    obstacle->Reset();
    // The refusal comes before any state changes: isTriggered stays false and the event count
    // stays at 2, even though the reset had just armed the obstacle again.
    obstacle->SensorTriggered();
    EXPECT_FALSE(obstacle->isTriggered);
    EXPECT_EQ(raised, 2);
}

TEST_F(Obstacles, ResetHidesOrDisarmsByRunAndKeepsPlatformColliders) {
    enum Flag { HiddenEz, HiddenNarrative, NotTriggeredNarrative };
    struct Case {
        StoryModeType run;
        Flag flag;
        bool active, collidersOn;
    };
    // Hiding switches off the root and the blade's collider together, while a harmless obstacle
    // stays visible with its collider off. Each flag acts only in its own run: the GoldFish run
    // ignores the narrative flag and a normal run ignores both kinds.
    const Case cases[] = {
        {StoryModeType::Normal, HiddenEz, true, true},
        {StoryModeType::GoldFish, HiddenEz, false, false},
        {StoryModeType::GoldFish, HiddenNarrative, true, true},
        {StoryModeType::Narrative, HiddenNarrative, false, false},
        {StoryModeType::Narrative, NotTriggeredNarrative, true, false},
        {StoryModeType::Normal, NotTriggeredNarrative, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "run " << static_cast<int>(k.run) << " flag " << k.flag);
        Engine::Get().ResetForTests();
        Globals::storyModeType = k.run;
        Obstacle* obstacle = MakeObstacle();
        obstacle->isHiddenInEzMode = k.flag == HiddenEz;
        obstacle->isHiddenInNarrativeMode = k.flag == HiddenNarrative;
        obstacle->isNotTriggeredInNarrativeMode = k.flag == NotTriggeredNarrative;
        GameObject* ledge = GameObject::Create("Ledge");  // a platform the obstacle carries
        ledge->transform().SetParent(&obstacle->transform());
        ledge->layer = LayerMask::NameToLayer("Platforms");
        auto* ledgeBox = ledge->AddComponent<BoxCollider2D>();
        // Finds the blade and not the ledge because Blade was parented first. Both pointers are
        // taken before the first step, which may switch the root off.
        auto* blade = obstacle->GetComponentInChildren<BoxCollider2D>();
        Steps(1);  // first start resets

        // The first pass checks the state left by the first start, the second the state left by
        // the respawn at the end of the first pass.
        for (int reset = 0; reset < 2; ++reset) {  // a respawn repeats it
            EXPECT_EQ(obstacle->gameObject()->activeSelf(), k.active);
            EXPECT_EQ(blade->enabled(), k.collidersOn);
            // This is the collider's own switch, so it stays true even when the root is inactive.
            // The Platforms layer is what exempts it from the disarming.
            EXPECT_TRUE(ledgeBox->enabled());
            // Reports the flag itself whatever the run, so it is true in the normal run too, where
            // the obstacle stays visible.
            EXPECT_EQ(obstacle->isHiddenInGoldfishMode(), k.flag == HiddenEz);
            obstacle->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
        }
    }
}

TEST_F(Obstacles, FirstStartAndRespawnFindTheColliderPartAndDisarm) {
    Obstacle* obstacle = MakeObstacle();
    // Set by hand so that the false after the step proves that the first start cleared it.
    obstacle->isTriggered = true;
    EXPECT_FALSE(obstacle->obstacleObject);
    Steps(1);
    EXPECT_FALSE(obstacle->isTriggered);
    EXPECT_EQ(obstacle->obstacleObject.get(), obstacle->GetComponentInChildren<ObstacleObject>());
    obstacle->SensorTriggered();
    obstacle->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FALSE(obstacle->isTriggered);
}

}  // namespace
