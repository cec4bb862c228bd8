// Sensors: what enters them, which message they send, and re-arming at a respawn.
#include <string>
#include <vector>

#include "gameplay/QAVCustomSensor.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVSensor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/kit/CharacterBehaviour.hpp"
#include "platform/kit/CheckPointBase.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Stands in for the level script or obstacle that owns a sensor.
class SensorOwner : public Component {
    VOVIV_COMPONENT(SensorOwner, Component)
public:
    std::vector<std::string> got;
    // Binds message names to handlers, and each handler records the name it is bound to. The
    // vector therefore keeps both the number and the order of the messages received.
    static void DeclareMessages(MessageBinder<SensorOwner>& m) {
        m("SensorTriggered", &SensorOwner::Default)("SensorBossTriggered", &SensorOwner::Boss)(
            "SensorBossOut", &SensorOwner::Out);
    }
    void Default() { got.push_back("SensorTriggered"); }
    void Boss() { got.push_back("SensorBossTriggered"); }
    void Out() { got.push_back("SensorBossOut"); }
    int Count(const std::string& m) const { return static_cast<int>(std::count(got.begin(), got.end(), m)); }
};

// The sensor sits at the origin and movers wait at kOutside. Enter and Leave shift a mover between
// the two places and run one physics step, so the contact has been handled when they return.
class Sensors : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without gravity no body falls between steps, and positions stay as the test sets them.
        Physics2D::SetGravity({0, 0});
        owner = GameObject::Create("Owner")->AddComponent<SensorOwner>();
    }
    // Builds a 2 x 2 trigger around the origin, spanning -1 to 1 on both axes. It is a child of
    // the owner because the sensor's message has to reach a component above it.
    template <class S = QAVSensor>
    S* MakeSensor() {
        GameObject* go = GameObject::Create("Sensor");
        go->transform().SetParent(&owner->transform());
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {2, 2};
        box->isTrigger = true;
        return go->AddComponent<S>();
    }
    // The 0.5-wide box at {10, 10} is well clear of the sensor. A kinematic body takes part in
    // trigger contacts but is moved by the test rather than by forces.
    GameObject* Mover(const char* name, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform().SetPosition(kOutside);
        go->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        return go;
    }
    void Enter(GameObject* go) {
        go->transform().SetPosition({0, 0, 0});
        Steps(1);
    }
    void Leave(GameObject* go) {
        go->transform().SetPosition(kOutside);
        Steps(1);
    }
    // A frame lasts exactly one fixed time step here, so n frames stand for n physics steps and
    // messages per step can be counted.
    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }

    static constexpr Vector3 kOutside{10, 10, 0};
    SensorOwner* owner = nullptr;
};

TEST_F(Sensors, OnlyOnceAndContinueCheckingDecideHowOftenTheOwnerHears) {
    struct Case {
        bool onlyOnce, continueChecking;
        int afterFirstStay;  // messages after entering and staying 4 more steps
        int afterReentry;    // after leaving and entering again
    };
    // With {false, true} the entry sends 1 message and the 4 further steps send 4, giving 5;
    // leaving adds none and the new entry makes 6. In {true, true} the once-only flag outweighs
    // continued checking, so the count stays at 1.
    const Case cases[] = {
        {true, false, 1, 1},
        {true, true, 1, 1},
        {false, false, 1, 2},
        {false, true, 5, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "onlyOnce " << k.onlyOnce << " continue " << k.continueChecking);
        owner->got.clear();
        QAVSensor* sensor = MakeSensor();
        sensor->isOnlyOnce = k.onlyOnce;
        sensor->isContinueChecking = k.continueChecking;
        GameObject* player = Mover("Boy", "Player");
        // One step with the mover still outside lets the new objects start before the first
        // contact.
        Steps(1);
        Enter(player);
        EXPECT_TRUE(sensor->isTriggered);
        Steps(4);
        EXPECT_EQ(owner->Count("SensorTriggered"), k.afterFirstStay);
        Leave(player);
        Enter(player);
        EXPECT_EQ(owner->Count("SensorTriggered"), k.afterReentry);
        // All cases share one owner and place their sensor at the origin. The old sensor and
        // player must be gone before the next case, or their messages would be added to its
        // counts.
        Destroy(sensor->gameObject());
        Destroy(player);
        Steps(1);
    }
}

TEST_F(Sensors, OnlyThePlayerTagCountsAndConfiguredNamesReplaceTheDefault) {
    QAVSensor* sensor = MakeSensor();
    sensor->handlerFunctionName = "SensorBossTriggered";
    sensor->handlerOutFunctionName = "SensorBossOut";
    sensor->isOnlyOnce = true;
    GameObject* prop = Mover("Crate", "Untagged");
    GameObject* player = Mover("Boy", "Player");
    Steps(1);

    // The crate overlaps the sensor just as the boy does, and only its tag differs. Neither the
    // enter nor the leave message may result, and the triggered flag stays clear.
    Enter(prop);
    Leave(prop);
    EXPECT_TRUE(owner->got.empty());
    EXPECT_FALSE(sensor->isTriggered);

    Enter(player);
    Leave(player);
    Enter(player);
    Leave(player);
    // One enter (only once), but the leave message every time.
    EXPECT_EQ(owner->got, (std::vector<std::string>{"SensorBossTriggered", "SensorBossOut", "SensorBossOut"}));
}

TEST_F(Sensors, NoReceiverIsSilent) {
    // The sensor has no parent and no component that handles its message. It still marks itself
    // triggered, and the unanswered message must not be logged.
    GameObject* go = GameObject::Create("Lonely");
    go->AddComponent<BoxCollider2D>()->isTrigger = true;
    go->AddComponent<QAVSensor>();
    GameObject* player = Mover("Boy", "Player");
    Steps(1);
    Enter(player);
    EXPECT_TRUE(go->GetComponent<QAVSensor>()->isTriggered);
    EXPECT_FALSE(Logged("no receiver"));
}

TEST_F(Sensors, ARespawnAtItsCheckpointReArmsAnOnlyOnceSensor) {
    QAVSensor* sensor = MakeSensor();
    GameObject* player = Mover("Boy", "Player");
    auto* character = player->AddComponent<CharacterBehaviour>();
    GameObject* spawn = GameObject::Create("Start");
    spawn->transform().SetPosition(kOutside);
    auto* checkpoint = spawn->AddComponent<CheckPointBase>();
    // Being assigned to the checkpoint is what lets the sensor hear of the respawn. Its once-only
    // flag is left at the default, which the single message after two entries shows to be on.
    checkpoint->AssignObjectToCheckPoint(sensor);
    Steps(1);

    Enter(player);
    Leave(player);
    Enter(player);
    EXPECT_EQ(owner->Count("SensorTriggered"), 1);

    // Spawning clears the triggered flag at once, before any step. The spawn point lies outside
    // the sensor, so the Enter that follows is a new contact and brings the count to 2.
    checkpoint->SpawnPlayer(character);
    EXPECT_FALSE(sensor->isTriggered);
    Steps(1);
    Enter(player);
    EXPECT_EQ(owner->Count("SensorTriggered"), 2);
}

TEST_F(Sensors, ACustomSensorHearsOnlyItsObjectAndNotWhileThePlayerIsDead) {
    auto* sensor = MakeSensor<QAVCustomSensor>();
    // With the once-only limit off, the count that stays at 1 at the end can only come from the
    // player's death, not from a sensor that is already spent.
    sensor->isOnlyOnce = false;
    GameObject* ball = Mover("Ball", "Untagged");
    GameObject* boy = Mover("Boy", "Player");
    auto* character = boy->AddComponent<CharacterBehaviour>();
    // The sensor is given no player of its own; the one registered with the game manager is the
    // one whose death silences it.
    QAVGameManager::InstanceQAV()->Player = character;
    Steps(1);

    Enter(boy);  // without customTrigger nothing fires, not even the player
    Enter(ball);
    EXPECT_TRUE(owner->got.empty());

    // Both movers go out before customTrigger is set, so the ball's next entry is a fresh contact
    // and not a continued stay.
    Leave(ball);
    Leave(boy);
    sensor->customTrigger = ball;
    Enter(ball);
    EXPECT_EQ(owner->Count("SensorTriggered"), 1);
    Leave(ball);

    character->IsDead = true;
    Enter(ball);
    EXPECT_EQ(owner->Count("SensorTriggered"), 1);
}

}  // namespace
