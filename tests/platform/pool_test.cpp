/*
 * Checks that pooled objects are handed out, taken back and reused without carrying over old
 * state. Spawn reuses a recycled instance, takes a prepared one or builds a new one, and the probe
 * components count or log callbacks to tell these apart. The fixture loads its template from the
 * test content before each test. Later tests cover strays, objects destroyed while pooled, and
 * prepared instances, which run no callbacks until taken.
 */
#include "platform/core/Registry.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestPaths.hpp"

namespace {
// Counts its callbacks across spawns.
class PoolProbe : public Component {
    VOVIV_COMPONENT(PoolProbe, Component)
public:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    int awakes = 0, enables = 0, disables = 0;
};
REGISTER_COMPONENT(PoolProbe);

// Notes its creation and its frame steps, by object name, in one shared log.
class PoolOrder : public Component {
    VOVIV_COMPONENT(PoolOrder, Component)
public:
    // Shared by all instances and not reset by the fixture, so a test clears it before the part it
    // checks.
    static inline std::vector<std::string> log;
    void Awake() override { log.push_back("Awake " + gameObject()->name); }
    void Update() override { log.push_back(gameObject()->name); }
};
REGISTER_COMPONENT(PoolOrder);

class PoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before the load, which looks for PoolThing under this root.
        Content::SetRoot(std::string(VOVIV_TEST_FIXTURES) + "/pool");
        thing = Template::Load("PoolThing");
        ASSERT_TRUE(thing);
    }
    Template thing;
};
}  // namespace

TEST_F(PoolTest, SpawnRunsCreationAtOnceAndKnowsItsTemplate) {
    GameObject* a = ObjectPool::Spawn(thing, {3, 4, 0});
    ASSERT_NE(a, nullptr);
    auto* probe = a->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().position(), Vector3(3, 4, 0));
    // The call gives only a position; the 30 degrees come from the template.
    EXPECT_FLOAT_EQ(a->transform().localEulerAngles.z, 30.f);
    EXPECT_TRUE(ObjectPool::TemplateOf(a) == thing);
    EXPECT_TRUE(ObjectPool::IsSpawned(a));
    EXPECT_FALSE(ObjectPool::TemplateOf(GameObject::Create("Other")));

    GameObject* parent = GameObject::Create("Container");
    parent->transform().localPosition = {10, 0, 0};
    // With a parent the position is local: (0, 15, 0) is kept as given, although the container
    // itself stands at x 10.
    GameObject* b = ObjectPool::Spawn(thing, &parent->transform(), {0, 15, 0});
    EXPECT_EQ(b->transform().parent(), &parent->transform());
    EXPECT_EQ(b->transform().localPosition, Vector3(0, 15, 0));
    EXPECT_EQ(ObjectPool::CountSpawned(thing), 2);
}

TEST_F(PoolTest, RecycleIsIdempotentAndSpawnReusesTheInstance) {
    GameObject* a = ObjectPool::Spawn(thing, {1, 1, 0});
    auto* probe = a->GetComponent<PoolProbe>();
    // Altered on purpose, so the checks after the second spawn show that scale and rotation are
    // put back.
    a->transform().localScale = {5, 5, 5};
    a->transform().localEulerAngles = {0, 0, 90};
    ObjectPool::Recycle(a);
    ObjectPool::Recycle(a);  // twice: still one pooled entry, handed out once
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(probe->disables, 1);
    EXPECT_EQ(ObjectPool::CountPooled(thing), 1);
    EXPECT_EQ(ObjectPool::CountSpawned(thing), 0);

    GameObject* parent = GameObject::Create("Row");
    GameObject* again = ObjectPool::Spawn(thing, &parent->transform(), {2, 0, 0});
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(probe->awakes, 1);   // no second creation
    EXPECT_EQ(probe->enables, 2);  // but enabled again
    EXPECT_EQ(again->transform().localPosition, Vector3(2, 0, 0));
    EXPECT_EQ(again->transform().localScale, Vector3(2, 2, 1));  // as the template has it
    EXPECT_FLOAT_EQ(again->transform().localEulerAngles.z, 30.f);
    GameObject* fresh = ObjectPool::Spawn(thing, {0, 0, 0});
    EXPECT_NE(fresh, a);  // the one pooled entry was used up
    EXPECT_EQ(ObjectPool::CountSpawned(thing), 2);
    EXPECT_EQ(ObjectPool::CountPooled(thing), 0);
}

TEST_F(PoolTest, ObjectsDestroyedOrNotFromThePool) {
    GameObject* stray = GameObject::Create("Stray");
    Ref<GameObject> strayRef = stray;
    // An object the pool never spawned is destroyed instead of stored, and a warning is logged.
    // The destroy takes effect with the frame, after which the Ref reads as empty.
    ObjectPool::Recycle(stray);
    Frames(1);
    EXPECT_FALSE(strayRef);
    EXPECT_TRUE(Logged("not spawned by the pool", LogLevel::Warning));

    GameObject* a = ObjectPool::Spawn(thing, {0, 0, 0});
    ObjectPool::Recycle(a);
    Destroy(a);  // gone while pooled: never handed out again
    Frames(1);
    EXPECT_EQ(ObjectPool::CountPooled(thing), 0);
    GameObject* b = ObjectPool::Spawn(thing, {0, 0, 0});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetComponent<PoolProbe>()->awakes, 1);
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(PoolTest, APreparedInstanceIsSpawnedAsAFreshOneWouldBe) {
    Template ordered = Template::Load("PoolOrdered");
    ASSERT_TRUE(ordered);
    PoolOrder::log.clear();
    PrepareInstance(ordered);
    EXPECT_EQ(PreparedInstances(ordered), 1);
    EXPECT_TRUE(PoolOrder::log.empty()) << "nothing runs before it is taken";
    // Made after the preparation but before the spawn, so it tells which of the two moments sets
    // the Update order. Its own Awake is logged, hence the second clear.
    GameObject::Create("Earlier")->AddComponent<PoolOrder>();
    PoolOrder::log.clear();

    GameObject* a = ObjectPool::Spawn(ordered, {1, 2, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(PreparedInstances(ordered), 0);
    EXPECT_EQ(PoolOrder::log, (std::vector<std::string>{"Awake PoolOrdered", "Awake Part"}));
    EXPECT_EQ(a->transform().position(), Vector3(1, 2, 0));
    // Part sits one unit above its parent, so a spawn at (1, 2, 0) puts it at (1, 3, 0).
    EXPECT_EQ(a->transform().Find("Part")->position(), Vector3(1, 3, 0));
    EXPECT_TRUE(ObjectPool::TemplateOf(a) == ordered);
    PoolOrder::log.clear();
    Frames(1);
    EXPECT_EQ(PoolOrder::log, (std::vector<std::string>{"Earlier", "PoolOrdered", "Part"}))
        << "it runs after what was made before it was spawned, as a fresh instance does";

    GameObject* b = ObjectPool::Spawn(ordered, {0, 0, 0});  // none prepared: built as usual
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);

    PrepareInstance(ordered);
    // Runs the scene switch hooks directly, with no scene loaded; they drop the prepared instance.
    Engine::Get().RunSceneSwitchHooks("Next");
    EXPECT_EQ(PreparedInstances(ordered), 0) << "one not taken goes with the scene";
}
