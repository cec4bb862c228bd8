/*
 * Tests loading scenes and templates from content files, and switching between scenes at once, at
 * the end of a frame or asynchronously. TestSceneProbe takes its fields from the files and records
 * its Awake and Start calls in a shared list, while TestSceneSwitcher asks for a switch from
 * inside a frame and keeps counting ticks until its scene is gone. Both are registered, so that
 * files can name them. The records are globals or statics that outlive a scene, so the fixture's
 * SetUp clears those the tests compare before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {
// Awake and Start calls as "name:Step", in the order they happened across all probes.
std::vector<std::string> order;
std::vector<std::string> loaded;
// Raised by both the routine and the repeating call of TestSceneSwitcher, so one unchanged value
// shows that both have stopped.
int oldSceneTicks = 0;

struct TestTuning {
    float gain = 1;
    int mode = 0;
    void Fields(Archive& a) { a("gain", gain)("mode", mode); }
};

class TestSceneProbe : public Component {
    VOVIV_COMPONENT(TestSceneProbe, Component)
public:
    float speed = 0;
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<TestSceneProbe> buddy;
    Template spawn;
    std::vector<Vector2> points;
    TestTuning tuning;
    std::vector<TestTuning> tunings;
    bool targetInAwake = false;

    // The strings are the keys used in the content files, so renaming one breaks the fixtures, and
    // a key not listed is an error, as the 'sped' case checks. targetInAwake is left out because
    // it is a result and not content.
    void Fields(Archive& a) override {
        a("speed", speed)("count", count)("label", label)("target", target)("buddy", buddy)("spawn", spawn);
        a("points", points)("tuning", tuning)("tunings", tunings);
    }
    void Awake() override {
        order.push_back(name() + ":Awake");
        // Stored here because a check made after the load could not tell whether the reference was
        // resolved before or after Awake.
        targetInAwake = static_cast<bool>(target);
    }
    void Start() override { order.push_back(name() + ":Start"); }
};
REGISTER_COMPONENT(TestSceneProbe);

// Asks for a scene switch from its frame step; keeps a routine and a delayed call going.
class TestSceneSwitcher : public Component {
    VOVIV_COMPONENT(TestSceneSwitcher, Component)
public:
    // Static so that a test can set the scene name without looking up the component. An empty
    // string means no request.
    static inline std::string next;
    static inline int lateAfterRequest = 0;
    bool requested = false;
    static void DeclareMessages(MessageBinder<TestSceneSwitcher>& m) { m("Tick", &TestSceneSwitcher::Tick); }
    void Tick() { ++oldSceneTicks; }
    // Has no end of its own: it stops only when its component or scene goes away, which is what
    // the scene switch test relies on.
    Routine TickCo() {
        for (;;) {
            co_await NextFrame{};
            ++oldSceneTicks;
        }
    }
    void Start() override {
        StartCoroutine(TickCo());
        InvokeRepeating("Tick", 0.5f, 0.5f);
    }
    void Update() override {
        if (!next.empty()) {
            SceneManager::LoadScene(next);
            // Cleared at once so that the request is made in one frame only and a switcher in the
            // next scene does not repeat it.
            next.clear();
            requested = true;
        }
    }
    void LateUpdate() override {
        // Requested belongs to the instance, so this counts only late updates of the component
        // that asked for the switch, from that same frame on.
        if (requested) ++lateAfterRequest;
    }
};
REGISTER_COMPONENT(TestSceneSwitcher);

// Returns null when the path finds no active object, so tests can assert on the result before
// using it.
TestSceneProbe* ProbeAt(const char* path) {
    GameObject* g = GameObject::Find(path);
    return g ? g->GetComponent<TestSceneProbe>() : nullptr;
}
}  // namespace

class CoreScenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseFixtureContent();
        order.clear();
        loaded.clear();
        oldSceneTicks = 0;
        TestSceneSwitcher::next.clear();
        TestSceneSwitcher::lateAfterRequest = 0;
        // The static initialiser registers the listener once per process, however many tests run.
        // Registering it in every SetUp would add each scene name several times and break the
        // comparisons with loaded. The lambda touches only a global, so it may outlive the fixture
        // object.
        static const bool listening = [] {
            SceneManager::AddSceneLoadedListener([](const std::string& n) { loaded.push_back(n); });
            return true;
        }();
        (void)listening;
    }
};

TEST_F(CoreScenes, ASceneFileBuildsComponentsByClassNameWithTheirFields) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadNow("TestBasic", &error)) << error;
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestBasic");
    EXPECT_EQ(loaded, std::vector<std::string>{"TestBasic"});

    TestSceneProbe* m = ProbeAt("Manager");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->tag, "GameController");
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(m->label, "hi");
    EXPECT_EQ(m->points, (std::vector<Vector2>{{1, 2}, {3, 4}}));
    EXPECT_FLOAT_EQ(m->tuning.gain, 0.25f);
    EXPECT_EQ(m->tuning.mode, 2);
    EXPECT_TRUE(m->spawn);

    // References resolve after the whole scene is built, before creation runs.
    GameObject* spot = GameObject::Find("World/Spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(m->target.get(), spot) << "a reference to an object later in the file";
    EXPECT_EQ(m->buddy.get(), spot->GetComponent<TestSceneProbe>());
    EXPECT_TRUE(m->targetInAwake);
    EXPECT_EQ(spot->GetComponent<TestSceneProbe>()->target.get(), spot) << "\".\" is the owner";
    EXPECT_FALSE(spot->GetComponent<TestSceneProbe>()->enabled());
    EXPECT_EQ(spot->layer, 9);
    EXPECT_EQ(spot->transform().localPosition, (Vector3{1, 2, 0}));
    EXPECT_EQ(spot->transform().localEulerAngles, (Vector3{0, 0, 90}));
    EXPECT_EQ(spot->transform().localScale, (Vector3{2, 2, 2}));

    // An inactive object exists and is found where asked, but has not been created.
    EXPECT_EQ(GameObject::Find("World/Hidden"), nullptr);
    // The true argument includes inactive objects, which Find above skips.
    auto all = FindObjectsOfType<TestSceneProbe>(true);
    bool hiddenFound = false;
    for (auto* p : all)
        if (p->name() == "Hidden") hiddenFound = true;
    EXPECT_TRUE(hiddenFound);
    for (auto& e : order) EXPECT_NE(e, "Hidden:Awake");
}

TEST_F(CoreScenes, TemplateInstancesTakeOverridesAndResolveWithinTheInstance) {
    ASSERT_TRUE(SceneManager::LoadNow("TestBasic"));
    GameObject* crate = GameObject::Find("Crate1");
    ASSERT_NE(crate, nullptr);
    auto* c = crate->GetComponent<TestSceneProbe>();
    EXPECT_EQ(crate->GetComponents<TestSceneProbe>().size(), 1u) << "an override merges into the template's component";
    EXPECT_FLOAT_EQ(c->speed, 9);
    EXPECT_EQ(c->label, "crate") << "fields the override leaves alone keep the template's value";
    EXPECT_EQ(crate->transform().localPosition, (Vector3{5, 0, 0}));
    GameObject* lid = GameObject::Find("Crate1/Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(c->target.get(), lid) << "a relative path starts at the instance";
    EXPECT_EQ(lid->GetComponent<TestSceneProbe>()->label, "open");
    EXPECT_EQ(lid->GetComponent<TestSceneProbe>()->target.get(), crate) << "\"~\" is the instance root";
    GameObject* sticker = GameObject::Find("Crate1/Sticker");
    ASSERT_NE(sticker, nullptr) << "extra children";
    EXPECT_EQ(sticker->GetComponent<TestSceneProbe>()->target.get(), lid);

    // Instantiating at run time runs creation before the call returns.
    order.clear();
    TestSceneProbe* m = ProbeAt("Manager");
    GameObject* spawned = Instantiate(m->spawn, Vector3{3, 4, 0});
    ASSERT_NE(spawned, nullptr);
    // The parent is created before its child, and no Start appears yet because no frame has run
    // since.
    EXPECT_EQ(order, (std::vector<std::string>{"Crate:Awake", "Lid:Awake"}));
    EXPECT_EQ(spawned->transform().position(), (Vector3{3, 4, 0}));
    EXPECT_EQ(spawned->GetComponent<TestSceneProbe>()->target.get(), spawned->transform().Find("Lid")->gameObject())
        << "each instance resolves to its own children";
    EXPECT_EQ(spawned->GetComponent<TestSceneProbe>()->label, "crate");

    // Resources by path, and a copy of a live object with its fields.
    GameObject* thing = Instantiate(Resources::Load("TestRes/Thing"));
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetComponent<TestSceneProbe>()->label, "thing");
    EXPECT_FALSE(Resources::Load("TestRes/Missing"));
    EXPECT_TRUE(Logged("TestRes/Missing"));
    // The copy's target must be its own Lid: a reference inside the copied tree is moved to the
    // matching object and does not keep pointing into Crate1.
    GameObject* copy = Instantiate(crate);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetComponent<TestSceneProbe>()->speed, 9);
    EXPECT_EQ(copy->GetComponent<TestSceneProbe>()->target.get(), copy->transform().Find("Lid")->gameObject());
}

TEST_F(CoreScenes, ATemplateNameIsLookedUpUnderTheContentRootInUse) {
    // The same name under two roots, each found again after the other: a name found once is
    // not the other root's template.
    TempDir one, two;
    one.Write("templates/TestSame.json", R"({"name": "FromOne"})");
    two.Write("templates/TestSame.json", R"({"name": "FromTwo"})");
    std::string before = Content::Root();
    for (const TempDir* root : {&one, &two, &one}) {
        Content::SetRoot(root->path());
        Template t = Template::Load("TestSame");
        ASSERT_TRUE(t);
        GameObject* made = Instantiate(t);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name, root == &one ? "FromOne" : "FromTwo");
    }
    // Put back before the last lookup, which needs a root without TestSame. A result kept from
    // either temporary root would make that lookup succeed wrongly.
    Content::SetRoot(before);
    std::string error;
    EXPECT_FALSE(Template::Load("TestSame", &error)) << "not under the fixtures' root";
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

TEST_F(CoreScenes, ContentErrorsNameTheFileAndTheObjectPath) {
    // Each part must occur somewhere in the error text; their order is not checked. Where the
    // exact layout matters, one part holds the whole run, such as "A (TestSceneProbe):
    // tunings[1].mode: expects a whole number". List indexes count from 0, so points[1] is the
    // second element.
    struct Case {
        const char* scene;
        std::vector<std::string> parts;
    } cases[] = {
        {"TestBadComponent", {"TestBadComponent.json", "A/B", "unknown component 'NoSuchComponent'"}},
        {"TestBadField", {"TestBadField.json", "A/B (TestSceneProbe)", "unknown field 'sped'"}},
        {"TestBadNestedField", {"TestBadNestedField.json", "A (TestSceneProbe)", "tuning", "unknown field 'gane'"}},
        {"TestBadRef", {"TestBadRef.json", "A/B (TestSceneProbe)", "target", "/Nowhere/Else", "does not resolve"}},
        {"TestBadRefComponent", {"TestBadRefComponent.json", "A (TestSceneProbe)", "buddy", "lacks"}},
        {"TestBadType", {"TestBadType.json", "A (TestSceneProbe)", "count", "whole number"}},
        {"TestBadListElement", {"TestBadListElement.json", "A (TestSceneProbe)", "points[1]", "expects an object"}},
        {"TestBadElementField", {"TestBadElementField.json", "A (TestSceneProbe): tunings[1]: unknown field 'gane'"}},
        {"TestBadElementType", {"TestBadElementType.json", "A (TestSceneProbe): tunings[1].mode: expects a whole number"}},
        {"TestBadKey", {"TestBadKey.json", "A", "unknown key 'colour'"}},
        {"TestBadTemplate", {"TestBadTemplate.json", "NoSuchTemplate"}},
        {"TestBadOverride", {"TestBadOverride.json", "Crate9/Lid (TestSceneProbe)", "unknown field 'lable'"}},
        {"TestBadTemplateRef", {"TestBadTemplateRef.json", "A (TestSceneProbe)", "spawn", "NoSuchTemplate"}},
        {"TestBadName", {"TestBadName.json", "TestBadName"}},
        {"NoSuchScene", {"NoSuchScene"}},
    };
    ASSERT_TRUE(SceneManager::LoadNow("TestEmpty"));
    // Made by code and not by a scene file, so rebuilding TestEmpty after a failed load would not
    // bring it back. Finding the same pointer shows that the scene was left alone.
    GameObject* survivor = GameObject::Create("Survivor");
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SceneManager::LoadNow(c.scene, &error)) << c.scene;
        for (auto& part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << c.scene << ": " << error;
        EXPECT_EQ(SceneManager::ActiveSceneName(), "TestEmpty") << "a failed load keeps the current scene";
        EXPECT_EQ(GameObject::Find("Survivor"), survivor);
    }
}

TEST_F(CoreScenes, AllObjectsOfASceneAreCreatedBeforeAnyFirstStart) {
    ASSERT_TRUE(SceneManager::LoadNow("TestOther"));
    // The first Start calls wait for a frame; LoadNow alone has run only the Awake calls.
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"First:Awake", "Second:Awake", "First:Start", "Second:Start"}));
}

TEST_F(CoreScenes, ALoadTakesEffectAtTheEndOfTheFrameAndDropsTheOldScene) {
    ASSERT_TRUE(SceneManager::LoadNow("TestBasic"));
    // A Ref turns false once its object is destroyed, so it can be tested after the switch, where
    // a raw pointer would dangle. The raw pointer to Kept is fine because that object is carried
    // over.
    Ref<GameObject> manager = GameObject::Find("Manager");
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    Frames(80);  // routine and delayed call are running
    // The ticks must be shown to run first, or the unchanged count at the end would prove nothing.
    ASSERT_GT(oldSceneTicks, 79);
    TestSceneSwitcher::next = "TestOther";
    Frames(1);
    EXPECT_EQ(TestSceneSwitcher::lateAfterRequest, 1) << "the old scene finishes its frame";
    EXPECT_FALSE(manager);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestOther");
    EXPECT_NE(GameObject::Find("First"), nullptr);
    EXPECT_EQ(GameObject::Find("Kept"), kept);
    EXPECT_EQ(loaded, (std::vector<std::string>{"TestBasic", "TestOther"}));
    // Taken after the switch, since the old scene may still tick during its last frame.
    int ticks = oldSceneTicks;
    Frames(60);
    EXPECT_EQ(oldSceneTicks, ticks) << "its routines and delayed calls went with it";
}

TEST_F(CoreScenes, AnAsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(SceneManager::LoadNow("TestEmpty"));
    auto op = SceneManager::LoadSceneAsync("TestOther");
    ASSERT_NE(op, nullptr);
    // Set before any frame runs, so the load has no chance to activate first. Ten frames are then
    // enough to bring it to the holding point, where progress stays at 0.9 and isDone stays false.
    op->allowSceneActivation = false;
    EXPECT_LT(op->progress(), 0.9f);
    EXPECT_TRUE(SceneManager::IsLoading());
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestEmpty");
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    EXPECT_TRUE(order.empty()) << "nothing of the new scene is created while held";
    op->allowSceneActivation = true;
    // Activation happens within a frame and not in the assignment above, so one more frame is
    // needed before the operation is done.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestOther");
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    EXPECT_FALSE(SceneManager::IsLoading());
}

TEST_F(CoreScenes, ALoadThatReplacesAPendingAsyncLoadFinishesItWithoutActivatingIt) {
    ASSERT_TRUE(SceneManager::LoadNow("TestEmpty"));
    // Both passes load TestEmpty over itself, so the active name alone cannot show whether
    // TestOther was activated in between; the missing First object does. The first operation must
    // finish although its activation was never allowed.
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "a direct load" : "another async load");
        auto first = SceneManager::LoadSceneAsync("TestOther");
        first->allowSceneActivation = false;
        Frames(2);
        ASSERT_FALSE(first->isDone());
        // Stays null in the direct pass, as LoadScene gives no operation to watch.
        std::shared_ptr<AsyncOperation> second;
        if (direct)
            SceneManager::LoadScene("TestEmpty");
        else
            second = SceneManager::LoadSceneAsync("TestEmpty");
        Frames(3);
        EXPECT_TRUE(first->isDone()) << "a routine waiting on it goes on";
        EXPECT_EQ(GameObject::Find("First"), nullptr) << "its scene never came";
        EXPECT_EQ(SceneManager::ActiveSceneName(), "TestEmpty");
        if (second) {
            EXPECT_TRUE(second->isDone());
        }
        EXPECT_FALSE(SceneManager::IsLoading());
    }
}

TEST_F(CoreScenes, AnUnknownSceneIsLoggedAndTheCurrentSceneStays) {
    ASSERT_TRUE(SceneManager::LoadNow("TestOther"));
    SceneManager::LoadScene("NoSuchScene");
    EXPECT_TRUE(Logged("NoSuchScene"));
    // Emptied so that the next check can only match a message from the async call.
    logs.clear();
    auto op = SceneManager::LoadSceneAsync("NoSuchScene");
    EXPECT_TRUE(Logged("NoSuchScene"));
    ASSERT_NE(op, nullptr) << "callers may use the operation at once";
    // Even with activation held back, a failed load must report itself done, since there is no
    // scene to activate.
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_TRUE(op->isDone()) << "a loading screen waiting on it does not hang";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestOther");
    EXPECT_NE(GameObject::Find("First"), nullptr);
    // A missing scene is an ordinary logged error and must not put the engine in its fatal state.
    EXPECT_TRUE(Engine::Get().FatalError().empty());
    EXPECT_FALSE(SceneManager::IsLoading());
}
