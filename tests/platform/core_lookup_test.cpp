/*
 * Checks how components are found by class and by interface, which frame callbacks the engine runs
 * for them, and in what order root canvases and the main camera are found. Small component classes
 * stand for the ways a callback can be inherited, overridden or merely overloaded. Those that run
 * add a line to one shared list, which is compared whole, so an extra, missing or misplaced call
 * fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Shared by all the components below and outlives a single test, so SetUp empties it.
std::vector<std::string> calls;

class Ticker : public Component {
    VOVIV_COMPONENT(Ticker, Component)
public:
    // The text names Ticker even when a subclass runs it, which shows whose Update was reached.
    void Update() override { calls.push_back(name() + ":Ticker.Update"); }
};

// Declares itself and overrides nothing of its own: its base's Update still runs.
class QuietTicker : public Ticker {
    VOVIV_COMPONENT(QuietTicker, Ticker)
};

// A subclass that never declared itself: its class id is its base's.
class LateTicker : public QuietTicker {
public:
    void LateUpdate() override { calls.push_back(name() + ":LateTicker.LateUpdate"); }
};

// An overload beside the callback must not hide that the class overrides it.
class Stepper : public Component {
    VOVIV_COMPONENT(Stepper, Component)
public:
    void FixedUpdate() override { calls.push_back(name() + ":Stepper.FixedUpdate"); }
    void FixedUpdate(float) {}
};

// Only an overload: the callback itself is Component's.
class NoCallbacks : public Component {
    VOVIV_COMPONENT(NoCallbacks, Component)
public:
    // Takes a parameter and so overrides nothing; if it were ever called, its entry would break
    // the comparison.
    void Update(float) { calls.push_back("never"); }
};

// Not a component and without a class id. Its virtual destructor makes it polymorphic, which a
// dynamic_cast from a component needs.
struct Marker {
    virtual ~Marker() = default;
};
class Marked : public Component, public Marker {
    VOVIV_COMPONENT(Marked, Component)
};

class CoreLookup : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

TEST_F(CoreLookup, ComponentsAreFoundByClassAlongTheirBases) {
    GameObject* g = GameObject::Create("G");
    auto* quiet = g->AddComponent<QuietTicker>();
    auto* late = g->AddComponent<LateTicker>();
    auto* marked = g->AddComponent<Marked>();
    // Two components match Ticker through their bases; the single lookup gives the one added
    // first.
    EXPECT_EQ(g->GetComponent<Ticker>(), quiet);
    EXPECT_EQ(g->GetComponents<Ticker>(), (std::vector<Ticker*>{quiet, late}));
    EXPECT_EQ(g->GetComponent<QuietTicker>(), quiet);
    EXPECT_EQ(g->GetComponent<LateTicker>(), late) << "an undeclared subclass is told apart from its base";
    EXPECT_EQ(g->GetComponent<Marker>(), marked) << "interfaces are found too";
    EXPECT_EQ(g->GetComponent<Component>(), quiet);
    EXPECT_EQ(g->GetComponent<Stepper>(), nullptr);
}

TEST_F(CoreLookup, EveryOverriddenFrameCallbackRunsAndOnlyThose) {
    // A fixed step as long as the frame makes one FixedUpdate fall into each frame, so the
    // expected list can name it once.
    Time::SetFixedDeltaTime(1.f / 60.f);
    GameObject::Create("A")->AddComponent<QuietTicker>();
    GameObject::Create("B")->AddComponent<LateTicker>();
    GameObject::Create("C")->AddComponent<Stepper>();
    GameObject::Create("D")->AddComponent<NoCallbacks>();
    Frames(1, 1.0 / 60.0);  // first starts
    calls.clear();
    Frames(1, 1.0 / 60.0);
    // Callbacks run phase by phase across all objects, not object by object: C was created last of
    // the three but comes first, as only it has a fixed step. D adds nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"C:Stepper.FixedUpdate", "A:Ticker.Update", "B:Ticker.Update",
                                               "B:LateTicker.LateUpdate"}));
}

// The engine keeps the live canvases and cameras; finds still answer in scene order.
TEST_F(CoreLookup, RootCanvasesAndTheMainCameraFollowSceneOrderAsObjectsComeAndGo) {
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Canvas>();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Canvas>();
    auto names = [] {
        std::string out;
        for (Canvas* c : Canvas::RootCanvases()) out += c->name() + " ";
        return out;
    };
    EXPECT_EQ(names(), "First Second ");
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(names(), "Second First ");
    // Second is still the first sibling, so a lower sorting order outranks the place in the scene.
    first->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(names(), "First Second ");
    second->transform().SetParent(&first->transform());
    EXPECT_EQ(names(), "First ") << "a canvas under another is no root";
    first->SetActive(false);
    EXPECT_EQ(names(), "");
    first->SetActive(true);
    EXPECT_EQ(names(), "First ");

    GameObject* later = GameObject::Create("Later");
    later->tag = "MainCamera";
    Camera* laterCam = later->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), laterCam);
    GameObject* early = GameObject::Create("Early");
    early->tag = "MainCamera";
    Camera* earlyCam = early->AddComponent<Camera>();
    early->transform().SetAsFirstSibling();
    EXPECT_EQ(Camera::main(), earlyCam);
    // Both cameras carry the tag, so with the first one disabled the search goes on to the next.
    earlyCam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), laterCam);
    // The tag is read when main() is called: changing it after the camera was added still counts.
    later->tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
