/*
 * Sends messages by name through a chain of three objects and checks which handlers hear them, in
 * what order and with what argument. Listeners tie names to methods in DeclareMessages, and each
 * handler writes its object's name, the message and the value to one shared list. SendMessage
 * stays on one object, SendMessageUpwards goes on to the ancestors and BroadcastMessage goes down
 * to the children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
// Filled by the handlers and emptied in SetUp, and again inside a test before each new send it
// checks.
std::vector<std::string> heard;

enum class TestMood { Calm, Angry, Sad };

class TestListener : public Component {
    VOVIV_COMPONENT(TestListener, Component)
public:
    // Each call on the binder ties one name to one method and gives back something that can be
    // called again, which allows the chain. The methods differ in their parameter, so the table
    // covers values, const references, an enum and a pointer.
    static void DeclareMessages(MessageBinder<TestListener>& m) {
        m("Ping", &TestListener::Ping)("Count", &TestListener::Count)("Scale", &TestListener::Scale);
        m("Flag", &TestListener::Flag)("Say", &TestListener::Say)("Mood", &TestListener::Mood);
        m("Touch", &TestListener::Touch)("Title", &TestListener::Title)("Level", &TestListener::Level);
    }
    void Ping() { heard.push_back(name() + ":Ping"); }
    void Count(int n) { heard.push_back(name() + ":Count " + std::to_string(n)); }
    void Scale(float f) { heard.push_back(name() + ":Scale " + std::to_string(f)); }
    void Flag(bool b) { heard.push_back(name() + ":Flag " + (b ? "true" : "false")); }
    void Say(std::string s) { heard.push_back(name() + ":Say " + s); }
    void Mood(TestMood m) { heard.push_back(name() + ":Mood " + std::to_string(static_cast<int>(m))); }
    void Title(const std::string& s) { heard.push_back(name() + ":Title " + s); }
    void Level(const int& n) { heard.push_back(name() + ":Level " + std::to_string(n)); }
    // The pointer may be null, so it is tested before its name is read.
    void Touch(GameObject* other) { heard.push_back(name() + ":Touch " + (other ? other->name : "null")); }
};

// Inherits the table of its base and adds a handler of its own.
class TestDerivedListener : public TestListener {
    VOVIV_COMPONENT(TestDerivedListener, TestListener)
public:
    // Lists its own handler alone; "Ping" still reaches this class through the base's table.
    static void DeclareMessages(MessageBinder<TestDerivedListener>& m) { m("Only", &TestDerivedListener::Only); }
    void Only() { heard.push_back(name() + ":Only"); }
};

// Declares no messages. It sits among the listeners to show that a component without handlers is
// passed over and does not end the search.
class TestDeaf : public Component {
    VOVIV_COMPONENT(TestDeaf, Component)
};
}  // namespace

class CoreMessages : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        heard.clear();
        // Builds Root > Mid > Leaf after the base SetUp, so the objects belong to the engine state
        // that the test runs in.
        root = GameObject::Create("Root");
        mid = GameObject::Create("Mid");
        mid->transform().SetParent(&root->transform());
        leaf = GameObject::Create("Leaf");
        leaf->transform().SetParent(&mid->transform());
    }
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
};

TEST_F(CoreMessages, UpwardsReachesEveryReceiverOnTheSenderAndItsAncestors) {
    leaf->AddComponent<TestListener>();
    leaf->AddComponent<TestDeaf>();
    leaf->AddComponent<TestListener>();
    mid->AddComponent<TestDeaf>();
    root->AddComponent<TestDerivedListener>();
    leaf->SendMessageUpwards("Ping");
    // Two listeners of one class on Leaf are two receivers, so Leaf appears twice. Mid has no
    // handler, yet the message climbs on to Root.
    EXPECT_EQ(heard, (std::vector<std::string>{"Leaf:Ping", "Leaf:Ping", "Root:Ping"}));

    heard.clear();
    // The listeners on Leaf have a table but no such name in it, and that does not stop the climb
    // either.
    leaf->SendMessageUpwards("Only");
    EXPECT_EQ(heard, (std::vector<std::string>{"Root:Only"}));

    // Downwards and on one object only.
    heard.clear();
    root->BroadcastMessage("Ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"Root:Ping", "Leaf:Ping", "Leaf:Ping"}));
    heard.clear();
    mid->SendMessage("Ping");
    EXPECT_TRUE(heard.empty());
}

// The argument is fitted to the handler's parameter: the int 2 arrives as an enum value, the float
// 4 as an int, a missing argument as an empty string, and an object of the wrong kind as null.
TEST_F(CoreMessages, HandlersTakeNoArgumentOrOneOfEachKind) {
    auto* l = leaf->AddComponent<TestListener>();
    struct Case {
        const char* message;
        MessageArg arg;
        std::string expected;
    } cases[] = {
        {"Ping", {}, "Leaf:Ping"},
        {"Count", 7, "Leaf:Count 7"},
        {"Scale", 0.5f, "Leaf:Scale 0.500000"},
        {"Flag", true, "Leaf:Flag true"},
        {"Say", std::string("hello"), "Leaf:Say hello"},
        {"Mood", static_cast<int>(TestMood::Sad), "Leaf:Mood 2"},
        {"Touch", static_cast<Object*>(root), "Leaf:Touch Root"},
        {"Touch", static_cast<Object*>(l), "Leaf:Touch null"},  // not a GameObject
        {"Title", std::string("Journal"), "Leaf:Title Journal"},
        {"Title", {}, "Leaf:Title "},
        {"Level", 4.f, "Leaf:Level 4"},
    };
    for (auto& c : cases) {
        heard.clear();
        leaf->SendMessage(c.message, c.arg);
        EXPECT_EQ(heard, (std::vector<std::string>{c.expected})) << c.message;
    }
    // Call goes to this one component and returns whether it has a handler of that name.
    EXPECT_TRUE(l->Call("Count", 3));
    EXPECT_FALSE(l->Call("Nothing"));
}

TEST_F(CoreMessages, AMissingReceiverIsSilentUnlessOneIsRequired) {
    leaf->AddComponent<TestDeaf>();
    leaf->SendMessageUpwards("ObjectTouched", 1);
    leaf->SendMessage("ObjectTouched");
    root->BroadcastMessage("ObjectTouched");
    EXPECT_TRUE(logs.empty());

    // The last argument requires a receiver. None of the three objects has one, so a line is
    // logged.
    leaf->SendMessageUpwards("ObjectTouched", 1, true);
    EXPECT_TRUE(Logged("ObjectTouched"));
    EXPECT_TRUE(Logged("has no receiver"));

    logs.clear();
    root->AddComponent<TestListener>();
    leaf->SendMessageUpwards("Ping", {}, true);
    EXPECT_TRUE(logs.empty()) << "an ancestor's receiver counts";
}

TEST_F(CoreMessages, InactiveObjectsHearNothing) {
    leaf->AddComponent<TestListener>();
    root->AddComponent<TestListener>();
    // Leaf's own switch stays on; it is inactive through its parent. Both the broadcast from above
    // and the direct send must skip it.
    mid->SetActive(false);
    root->BroadcastMessage("Ping");
    leaf->SendMessage("Ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"Root:Ping"}));
}
