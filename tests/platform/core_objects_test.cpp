/*
 * Checks the life of objects and components: creation, activation, start, frame steps,
 * destruction, scene loads, lookups and errors thrown from callbacks. Test components write their
 * callbacks to one shared list or count them, and a test steps frames by hand and compares the
 * result. Awake and OnEnable run as soon as a component is on an active object, Start waits for
 * the next frame, and Destroy takes effect at the end of a frame. Many tests therefore step a
 * frame between a call and its check, and empty the list after setup so that only the part under
 * test remains.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/EngineAccess.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Singleton.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
// Shared by the components below and not emptied between tests, so a test that compares it clears
// it first.
std::vector<std::string> events;

// Records its callbacks as "name:Callback".
class TestLifeRecorder : public Component {
    VOVIV_COMPONENT(TestLifeRecorder, Component)
public:
    // Fixed and late steps are counted but not written to the list, which keeps the expected lists
    // short and free of the number of fixed steps in a frame.
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { events.push_back(name() + ":" + what); }
};
REGISTER_COMPONENT(TestLifeRecorder);

// Each value of Order makes a class of its own, and its entries carry the number, so the list
// shows the order directly.
template <int Order>
class TestOrdered : public Component {
    VOVIV_COMPONENT(TestOrdered, Component)
public:
    int ExecutionOrder() const override { return Order; }
    void Start() override { events.push_back("Start" + std::to_string(Order)); }
    void FixedUpdate() override { events.push_back("Fixed" + std::to_string(Order)); }
    void Update() override { events.push_back("Update" + std::to_string(Order)); }
    void LateUpdate() override { events.push_back("Late" + std::to_string(Order)); }
};

// Switches another object on during its frame step.
class TestActivator : public Component {
    VOVIV_COMPONENT(TestActivator, Component)
public:
    Ref<GameObject> target;
    bool create = false;
    Ref<TestLifeRecorder> created;
    void Update() override {
        if (target) target->SetActive(true);
        // The handle to the created object also serves as the guard: while it is set, later
        // updates create nothing more.
        if (create && !created) created = GameObject::Create("Spawned")->AddComponent<TestLifeRecorder>();
    }
};

class TestSingleton : public PersistentSingleton<TestSingleton> {
    VOVIV_COMPONENT(TestSingleton, PersistentSingleton<TestSingleton>)
public:
    // Static, so it counts starts over all instances; a duplicate that started would show up here
    // even after it was destroyed.
    static inline int starts = 0;
    void Start() override { ++starts; }
};
class TestSingletonChild : public TestSingleton {
    VOVIV_COMPONENT(TestSingletonChild, TestSingleton)
};

class TestCarried : public Component {
    VOVIV_COMPONENT(TestCarried, Component)
};

struct TestMarker {
    virtual ~TestMarker() = default;
};
class TestMarked : public Component, public TestMarker {
    VOVIV_COMPONENT(TestMarked, Component)
};

// Throws from the callback named in `where`.
class TestThrower : public Component {
    VOVIV_COMPONENT(TestThrower, Component)
public:
    // Empty by default, which matches no callback, so a new thrower stays quiet until a test names
    // one.
    std::string where;
    // Throws an int instead of an exception object, which a handler for std::exception alone would
    // not catch.
    bool nonStandard = false;
    // Adds two ways in beside the frame callbacks: "Boom" is sent as a message and "Later" is
    // called through Invoke.
    static void DeclareMessages(MessageBinder<TestThrower>& m) {
        m("Boom", &TestThrower::Boom)("Later", &TestThrower::Later);
    }
    void Boom() { Throw("Boom"); }
    void Later() { Throw("Later"); }
    void Awake() override { Throw("Awake"); }
    void OnEnable() override { Throw("OnEnable"); }
    void Start() override { Throw("Start"); }
    void FixedUpdate() override { Throw("FixedUpdate"); }
    void Update() override { Throw("Update"); }
    void LateUpdate() override { Throw("LateUpdate"); }
    void OnDisable() override { Throw("OnDisable"); }
    void OnDestroy() override { Throw("OnDestroy"); }

private:
    void Throw(const char* callback) {
        if (where != callback) return;
        if (nonStandard) throw 42;
        throw std::runtime_error("bad state");
    }
};

// From its own teardown, destroys a sibling component or another object.
class TestTeardownDestroyer : public Component {
    VOVIV_COMPONENT(TestTeardownDestroyer, Component)
public:
    // Chooses the teardown callback that does the destroying: OnDisable when true, OnDestroy when
    // false. Just one of them acts.
    bool fromDisable = false;
    Ref<Component> sibling;
    Ref<GameObject> other;
    void OnDisable() override {
        if (fromDisable) Doom();
    }
    void OnDestroy() override {
        if (!fromDisable) Doom();
    }

private:
    // Destroys whatever its handles still point to. A target that is already gone reads empty and
    // is skipped.
    void Doom() {
        if (sibling) Destroy(sibling.get());
        if (other) Destroy(other.get());
    }
};

class TestLateSingleton : public PersistentSingleton<TestLateSingleton> {
    VOVIV_COMPONENT(TestLateSingleton, PersistentSingleton<TestLateSingleton>)
public:
    // Written by the asker below and read after a scene load, to prove that both saw the same
    // instance.
    int value = 0;
};
// Reaches the singleton from its creation step, before the singleton's own.
class TestSingletonAsker : public Component {
    VOVIV_COMPONENT(TestSingletonAsker, Component)
public:
    void Awake() override { TestLateSingleton::Instance()->value = 7; }
};
}  // namespace

using CoreObjects = EngineTest;

TEST_F(CoreObjects, HandlesReadEmptyOnceDestroyedAtFrameEnd) {
    GameObject* go = GameObject::Create("Doomed");
    auto* rec = go->AddComponent<TestLifeRecorder>();
    Ref<GameObject> goRef = go;
    Ref<TestLifeRecorder> compRef = rec;
    // A handle to a base class, made from another handle, must follow the same object and empty
    // with it.
    Ref<Component> baseRef = compRef;
    // Static storage outlives the engine's objects, so this one must read empty by itself when its
    // target goes.
    static Ref<TestLifeRecorder> instance;  // a static instance pointer
    instance = rec;

    // Gets Start and the first Update over with, so that the list compared below holds nothing but
    // the last frame.
    Frames(1);
    Destroy(go);
    EXPECT_TRUE(goRef) << "destruction waits for the end of the frame";
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr) << "a doomed object is not found any more";
    events.clear();
    Frames(1);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    EXPECT_FALSE(instance);
    EXPECT_TRUE(instance == nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"Doomed:Update", "Doomed:OnDisable", "Doomed:OnDestroy"}))
        << "it still steps in the frame of the call";

    // Destroying a component leaves its object; a delayed destroy waits its seconds.
    GameObject* keep = GameObject::Create("Keep");
    Ref<TestLifeRecorder> c = keep->AddComponent<TestLifeRecorder>();
    Destroy(c.get());
    Frames(1);
    EXPECT_FALSE(c);
    EXPECT_EQ(keep->GetComponent<TestLifeRecorder>(), nullptr);
    Ref<GameObject> later = GameObject::Create("Later");
    // Half a second is thirty frames: after 25 the object is still there, after 35 it is gone.
    Destroy(later.get(), 0.5f);
    Frames(25);
    EXPECT_TRUE(later);
    Frames(10);
    EXPECT_FALSE(later);
}

// Runs four cases: destroying from OnDisable or from OnDestroy, each at the end of a frame and
// during a scene switch. In all of them the teardown asks for the destruction of things that may
// be on their way out already, and each must get OnDestroy exactly once.
TEST_F(CoreObjects, ATeardownThatDestroysASiblingOrAnotherRootFreesEachOnce) {
    UseFixtureContent();
    for (bool fromDisable : {false, true})
        for (bool sceneSwitch : {false, true}) {
            SCOPED_TRACE(std::string(fromDisable ? "OnDisable" : "OnDestroy") +
                         (sceneSwitch ? ", scene switch" : ", end of frame"));
            // Starts each case without objects from the one before, whose names would otherwise be
            // counted again.
            Engine::Get().ResetForTests();
            events.clear();
            GameObject* doomed = GameObject::Create("Doomed");
            auto* destroyer = doomed->AddComponent<TestTeardownDestroyer>();
            destroyer->fromDisable = fromDisable;
            Ref<TestLifeRecorder> sibling = doomed->AddComponent<TestLifeRecorder>();
            destroyer->sibling = sibling.get();
            // Created after the destroyer, so a scene switch frees it later.
            Ref<GameObject> other = GameObject::Create("Other");
            other->AddComponent<TestLifeRecorder>();
            destroyer->other = other.get();
            Frames(1);
            events.clear();
            if (sceneSwitch) {
                // The switch destroys both roots, while in the other branch Doomed alone is
                // destroyed and Other goes because the teardown asks for it.
                ASSERT_TRUE(SceneManager::LoadNow("TestEmpty"));
            } else {
                Destroy(doomed);
                Frames(1);
            }
            // Gives a destruction asked for during teardown one more frame end in which to happen.
            Frames(1);
            EXPECT_FALSE(sibling);
            EXPECT_FALSE(other);
            // Zero would mean that the sibling missed its callback, two that it was torn down
            // twice.
            EXPECT_EQ(std::count(events.begin(), events.end(), "Doomed:OnDestroy"), 1);
            EXPECT_EQ(std::count(events.begin(), events.end(), "Other:OnDestroy"), 1);
        }
}

TEST_F(CoreObjects, CreationWaitsUntilTheObjectIsFirstActive) {
    GameObject* parent = GameObject::Create("Parent");
    // The child's own switch stays on, so it is the parent alone that holds creation back.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    events.clear();
    auto* rec = child->AddComponent<TestLifeRecorder>();
    Frames(2);
    EXPECT_TRUE(events.empty()) << "nothing runs under an inactive parent";

    parent->SetActive(true);
    // Checked before a frame is stepped: creation runs inside SetActive. The component was added
    // two frames earlier and has had no callback until now.
    EXPECT_EQ(events, (std::vector<std::string>{"Child:Awake", "Child:OnEnable"})) << "creation at activation";
    Frames(1);
    EXPECT_EQ(rec->updates, 1) << "switched on between frames, it steps in the next one";

    // Enable and disable run on every change, creation only once.
    events.clear();
    // Two round trips, one through the parent object and one through the component's own switch,
    // must look the same to the component. Awake is not among the four entries.
    parent->SetActive(false);
    parent->SetActive(true);
    rec->SetEnabled(false);
    rec->SetEnabled(true);
    EXPECT_EQ(events, (std::vector<std::string>{"Child:OnDisable", "Child:OnEnable", "Child:OnDisable",
                                                "Child:OnEnable"}));
}

TEST_F(CoreObjects, FirstStartComesBeforeTheFirstStepAndAfterEveryCreation) {
    events.clear();
    auto* a = GameObject::Create("A")->AddComponent<TestLifeRecorder>();
    auto* b = GameObject::Create("B")->AddComponent<TestLifeRecorder>();
    Frames(1);
    // Awake and OnEnable come in pairs per object because they run inside AddComponent. Start and
    // Update wait for the frame and then go through both objects phase by phase.
    EXPECT_EQ(events, (std::vector<std::string>{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "A:Start",
                                                "B:Start", "A:Update", "B:Update"}));
    Frames(2);
    // One frame before and two here make three steps.
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(b->lateUpdates, 3);
    // How many fixed steps fall into three frames depends on the fixed step length, which is left
    // alone here, so no exact number is asked for.
    EXPECT_GT(a->fixedUpdates, 0);
}

TEST_F(CoreObjects, AnObjectSwitchedOnDuringAFrameStepsFromTheNextFrame) {
    GameObject* screen = GameObject::Create("Screen");
    auto* rec = screen->AddComponent<TestLifeRecorder>();
    // Switched off after the component was added, so creation has already run and just the frame
    // steps are held back.
    screen->SetActive(false);
    auto* act = GameObject::Create("Activator")->AddComponent<TestActivator>();
    act->target = screen;
    act->create = true;
    Frames(1);  // the activator switches the screen on and spawns an object
    EXPECT_EQ(rec->updates, 0);
    // Must hold before the handle is used below; it also proves that the activator ran in this
    // frame, without which the zero counts would mean nothing.
    ASSERT_TRUE(act->created);
    EXPECT_EQ(act->created->updates, 0);
    EXPECT_EQ(act->created->fixedUpdates, 0);
    EXPECT_EQ(act->created->lateUpdates, 0) << "not even a late step in the frame it appeared";
    Frames(1);
    EXPECT_EQ(rec->updates, 1);
    EXPECT_EQ(act->created->updates, 1);
    EXPECT_EQ(act->created->lateUpdates, 1);
}

TEST_F(CoreObjects, ExecutionOrderHoldsForEveryCallbackKind) {
    GameObject* go = GameObject::Create("Ordered");
    // Added in the order 10, 0, -5, the reverse of what is expected, and spread over two objects,
    // so neither the order of adding nor the order of the objects can give the right list by
    // chance.
    go->AddComponent<TestOrdered<10>>();
    go->AddComponent<TestOrdered<0>>();
    GameObject::Create("Other")->AddComponent<TestOrdered<-5>>();
    events.clear();
    // Frame and fixed step are equally long, so each component has one fixed step to list.
    Time::SetFixedDeltaTime(1.f / 60.f);
    Frames(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"Start-5", "Start0", "Start10", "Fixed-5", "Fixed0", "Fixed10", "Update-5",
                                        "Update0", "Update10", "Late-5", "Late0", "Late10"}));
}

TEST_F(CoreObjects, KeptObjectsSurviveALoadAndTheRestIsDestroyed) {
    UseFixtureContent();
    GameObject* kept = GameObject::Create("Kept");
    auto* keptRec = kept->AddComponent<TestLifeRecorder>();
    GameObject* child = GameObject::Create("KeptChild");
    child->transform().SetParent(&kept->transform());
    // Called for the parent alone: its child has to be kept with it.
    DontDestroyOnLoad(kept);
    Ref<GameObject> dropped = GameObject::Create("Dropped");
    Ref<GameObject> childRef = child;
    Frames(1);
    ASSERT_TRUE(SceneManager::LoadNow("TestEmpty"));
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(GameObject::Find("Kept"), kept);
    Frames(1);
    // One step before the load and one after it; the load itself adds none.
    EXPECT_EQ(keptRec->updates, 2);
}

TEST_F(CoreObjects, PersistentSingletonKeepsTheFirstAndDropsDuplicates) {
    UseFixtureContent();
    EXPECT_FALSE(TestSingleton::HasInstance());
    TestSingleton* created = TestSingleton::Instance();
    ASSERT_NE(created, nullptr) << "the accessor creates one when there is none";
    EXPECT_EQ(created->gameObject()->name, "TestSingleton");
    EXPECT_EQ(TestSingleton::Instance(), created);

    Frames(1);
    // The first instance had its Start in the frame above, so from here the counter shows the
    // duplicate's alone.
    TestSingleton::starts = 0;
    Ref<GameObject> dup = GameObject::Create("Duplicate");
    dup->AddComponent<TestSingleton>();
    // The duplicate's object goes at the end of this frame, and Start is skipped although a frame
    // ran.
    Frames(1);
    EXPECT_FALSE(dup) << "a later duplicate destroys its object";
    EXPECT_EQ(TestSingleton::starts, 0) << "the duplicate never starts";
    ASSERT_TRUE(SceneManager::LoadNow("TestEmpty"));
    // No call to DontDestroyOnLoad is made in this test: the singleton keeps itself.
    EXPECT_EQ(TestSingleton::Instance(), created) << "the first survives loads";

    // With the instance gone, the accessor finds a subclass instance rather than creating one.
    Destroy(created->gameObject());
    Frames(1);
    EXPECT_FALSE(TestSingleton::HasInstance());
    GameObject* holder = GameObject::Create("Holder");
    // The subclass is added to an inactive object, so its creation step waits for the activation
    // two lines below.
    holder->SetActive(false);
    auto* sub = holder->AddComponent<TestSingletonChild>();
    holder->SetActive(true);
    EXPECT_EQ(TestSingleton::Instance(), sub);
    // Had the accessor created an instance of its own beside the subclass, there would be two.
    EXPECT_EQ(FindObjectsOfType<TestSingleton>().size(), 1u);
    // Clears the instance, so that it is not left over when the test ends.
    Destroy(holder);
    Frames(1);
}

TEST_F(CoreObjects, APersistentSingletonFoundBeforeItsOwnCreationStepIsStillKept) {
    UseFixtureContent();
    // The roots are built directly and handed over together, so no callback runs until the whole
    // scene is in place. Asker comes first in the list: its Awake asks for the singleton before
    // Late has had its own.
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::make_unique<GameObject>("Asker"));
    roots.back()->AddComponent<TestSingletonAsker>();
    roots.push_back(std::make_unique<GameObject>("Late"));
    Ref<TestLateSingleton> late = roots.back()->AddComponent<TestLateSingleton>();
    EngineAccess::AdoptScene(std::move(roots));
    // Compares through the accessor that creates nothing. A second instance made by the asker
    // would show up here as a different pointer.
    ASSERT_EQ(TestLateSingleton::InstanceIfAny(), late.get()) << "the asker found the scene's instance";
    Frames(1);
    ASSERT_TRUE(SceneManager::LoadNow("TestEmpty"));
    ASSERT_TRUE(late) << "kept across the load";
    EXPECT_EQ(late->value, 7);
    EXPECT_EQ(TestLateSingleton::Instance(), late.get());
}

TEST_F(CoreObjects, FindOrCreateOnCarrierFindsAddsOrCreates) {
    // Found anywhere, an inactive object included.
    GameObject* hidden = GameObject::Create("Hidden");
    auto* existing = hidden->AddComponent<TestCarried>();
    hidden->SetActive(false);
    // The component sits on "Hidden", so the carrier's name does not matter as long as one exists
    // somewhere.
    EXPECT_EQ(FindOrCreateOnCarrier<TestCarried>("Carrier"), existing);
    Destroy(hidden);
    // The hidden component has to be gone first, or the next call would find it again and never
    // reach the carrier.
    Frames(1);

    // Added to the existing carrier, else to a new one.
    GameObject* carrier = GameObject::Create("Carrier");
    TestCarried* onCarrier = FindOrCreateOnCarrier<TestCarried>("Carrier");
    ASSERT_NE(onCarrier, nullptr);
    EXPECT_EQ(onCarrier->gameObject(), carrier);
    // A second call finds what the first one added, so repeated calls do not pile up components.
    EXPECT_EQ(FindOrCreateOnCarrier<TestCarried>("Carrier"), onCarrier);
    Destroy(carrier);
    Frames(1);
    TestCarried* fresh = FindOrCreateOnCarrier<TestCarried>("NewCarrier");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name, "NewCarrier");
}

TEST_F(CoreObjects, FindsByTagNamePathAndTypeWithInactiveWhereAsked) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* tips = GameObject::Create("GameTips");
    tips->transform().SetParent(&canvas->transform());
    tips->tag = "Player";
    auto* m1 = tips->AddComponent<TestMarked>();
    // "Off" has the same tag, parent and component as "GameTips" and differs in being inactive, so
    // each pair of lookups below shows how that lookup treats inactive objects.
    GameObject* off = GameObject::Create("Off");
    off->transform().SetParent(&canvas->transform());
    off->tag = "Player";
    auto* m2 = off->AddComponent<TestMarked>();
    off->SetActive(false);
    auto* m3 = GameObject::Create("Last")->AddComponent<TestMarked>();

    EXPECT_EQ(GameObject::Find("Canvas/GameTips"), tips);
    EXPECT_EQ(GameObject::Find("GameTips"), tips);
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Off"), nullptr);
    EXPECT_EQ(canvas->transform().Find("Off")->gameObject(), off) << "child by name sees inactive children";
    EXPECT_EQ(GameObject::FindWithTag("Player"), tips);
    // Two objects carry the tag, but the inactive one is left out.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);

    EXPECT_EQ(FindObjectsOfType<TestMarked>(), (std::vector<TestMarked*>{m1, m3}));
    // Results follow the scene: both children of the canvas come before the root "Last", with the
    // inactive one at its own place between them.
    EXPECT_EQ(FindObjectsOfType<TestMarked>(true), (std::vector<TestMarked*>{m1, m2, m3}));
    EXPECT_EQ(FindObjectOfType<TestMarked>(), m1);
    EXPECT_EQ(canvas->GetComponentsInChildren<TestMarked>().size(), 1u);
    EXPECT_EQ(canvas->GetComponentsInChildren<TestMarked>(true).size(), 2u);
    // The search includes the object it is called on, and even there an inactive object has to be
    // asked for.
    EXPECT_EQ(off->GetComponentInChildren<TestMarked>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<TestMarked>(true), m2);
    EXPECT_EQ(FindActiveImplementing<TestMarker>(),
              (std::vector<TestMarker*>{static_cast<TestMarker*>(m1), static_cast<TestMarker*>(m3)}));
    // The object stays active and just the component is disabled, which is enough to drop it from
    // this search.
    m3->SetEnabled(false);
    EXPECT_EQ(FindActiveImplementing<TestMarker>().size(), 1u);
}

TEST_F(CoreObjects, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    const char* kinds[] = {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "Boom",
                           "Later", "OnDisable", "OnDestroy"};
    // Runs ten places to throw from with two kinds of exception, twenty cases in all. Every case
    // goes through the same full life, so the chosen callback is reached whichever it is.
    for (bool nonStandard : {false, true})
        for (const char* where : kinds) {
            SCOPED_TRACE(std::string(where) + (nonStandard ? " (non-standard)" : ""));
            Engine::Get().ResetForTests();
            logs.clear();
            GameObject* go = GameObject::Create("Faulty");
            // Kept inactive while the thrower is set up: on an active object Awake and OnEnable
            // would run inside AddComponent, before `where` is filled in.
            go->SetActive(false);
            auto* t = go->AddComponent<TestThrower>();
            t->where = where;
            t->nonStandard = nonStandard;
            // Sits on the same object behind the thrower, so an exception that ended the round of
            // callbacks early would cost it a step.
            auto* after = go->AddComponent<TestLifeRecorder>();
            go->SetActive(true);
            Frames(2);
            EXPECT_EQ(after->updates, 2) << "the other components kept running";
            go->SendMessage("Boom");
            // With no delay the call falls into the next frame, which the following line steps.
            t->Invoke("Later", 0);
            Frames(1);
            // Brings on OnDisable while the object lives; the destruction after it brings on
            // OnDestroy.
            go->SetActive(false);
            go->SetActive(true);
            Destroy(go);
            Frames(1);
            EXPECT_TRUE(Logged("Faulty")) << "the log line names the object";
        }
}
