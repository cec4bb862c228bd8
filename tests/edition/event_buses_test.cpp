#include <gtest/gtest.h>

#include "edition/EventCenter.hpp"
#include "edition/EventDispatcher.hpp"
#include "edition/UtliDebug.hpp"
#include "platform/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

using namespace DemoObserver;

struct Listener : Component {
    VOVIV_COMPONENT(Listener, Component)
public:
    int calls = 0;
    std::vector<Object*> params;
    void OnEvent() { ++calls; }
    void Other() { calls += 100; }
    void OnPosted(Object* p) { params.push_back(p); }
};

class BusTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventCenter::ResetForTests();
        a = GameObject::Create("A")->AddComponent<Listener>();
        b = GameObject::Create("B")->AddComponent<Listener>();
    }
    void TearDown() override {
        EventCenter::ResetForTests();
        EngineTest::TearDown();
    }
    // The log lines of one send.
    std::string Send(EventTypes t) {
        std::string lines;
        Debug::SetSink([&](LogLevel, const std::string& l) { lines += l + "\n"; });
        EventCenter::send(t);
        Debug::SetSink(nullptr);
        return lines;
    }
    Listener *a, *b;
};

TEST_F(BusTest, EventCenterChainTable) {
    // Sending with nobody listening writes only the first line.
    EXPECT_EQ(Send(EventTypes::LevelRes), "发射事件：LevelRes\n");

    EventCenter::AddListener(EventTypes::UINit, CallBack(a, &Listener::OnEvent));
    EventCenter::AddListener(EventTypes::UINit, CallBack(a, &Listener::OnEvent));  // twice: runs twice
    EventCenter::AddListener(EventTypes::UINit, CallBack(b, &Listener::OnEvent));
    EXPECT_EQ(Send(EventTypes::UINit), "发射事件：UINit\n发射事件1：\n");
    EXPECT_EQ(a->calls, 2);
    EXPECT_EQ(b->calls, 1);

    // A callback built again to the same method on the same object removes the original;
    // the same method on another object, or another method, does not.
    EventCenter::RemoveListener(EventTypes::UINit, CallBack(a, &Listener::Other));
    EventCenter::RemoveListener(EventTypes::UINit, CallBack(a, &Listener::OnEvent));
    ASSERT_EQ(EventCenter::Chain(EventTypes::UINit)->size(), 2u);
    EXPECT_TRUE(EventCenter::Chain(EventTypes::UINit)->back() == CallBack(b, &Listener::OnEvent));
    Send(EventTypes::UINit);
    EXPECT_EQ(a->calls, 3);
    EXPECT_EQ(b->calls, 2);

    // Removal takes the last occurrence.
    EventCenter::AddListener(EventTypes::UINit, CallBack(a, &Listener::OnEvent));  // a, b, a
    EventCenter::RemoveListener(EventTypes::UINit, CallBack(a, &Listener::OnEvent));
    EXPECT_TRUE(EventCenter::Chain(EventTypes::UINit)->front() == CallBack(a, &Listener::OnEvent));

    // Emptying the chain deletes the entry: back to the first line only.
    EventCenter::RemoveListener(EventTypes::UINit, CallBack(b, &Listener::OnEvent));
    EventCenter::RemoveListener(EventTypes::UINit, CallBack(a, &Listener::OnEvent));
    EXPECT_EQ(EventCenter::Chain(EventTypes::UINit), nullptr);
    EXPECT_EQ(Send(EventTypes::UINit), "发射事件：UINit\n");
    // A remove with no entry changes nothing.
    EXPECT_NO_THROW(EventCenter::RemoveListener(EventTypes::LevelRes, CallBack(a, &Listener::OnEvent)));
}

TEST_F(BusTest, EventCenterMisuseRaises) {
    EventCenter::AddListener(EventTypes::LevelRes, CallBack());  // an empty callback: an entry with an empty chain
    ASSERT_NE(EventCenter::Chain(EventTypes::LevelRes), nullptr);
    std::string lines;
    Debug::SetSink([&](LogLevel, const std::string& l) { lines += l + "\n"; });
    try {
        EventCenter::send(EventTypes::LevelRes);
        ADD_FAILURE() << "no error";
    } catch (const EventCenterError& e) {
        EXPECT_STREQ(e.what(), "广播事件错误：事件LevelRes对应委托具有不同的类型");
    }
    Debug::SetSink(nullptr);
    EXPECT_EQ(lines, "发射事件：LevelRes\n发射事件1：\n事件类型为空  被杀了：\n");
    try {
        EventCenter::RemoveListener(EventTypes::LevelRes, CallBack(a, &Listener::OnEvent));
        ADD_FAILURE() << "no error";
    } catch (const EventCenterError& e) {
        EXPECT_STREQ(e.what(), "移除监听错误：事件LevelRes没有对应的委托");
    }
}

TEST_F(BusTest, ADestroyedListenerIsSkipped) {
    EventCenter::AddListener(EventTypes::LevelRes, CallBack(a, &Listener::OnEvent));
    EventCenter::AddListener(EventTypes::LevelRes, CallBack(b, &Listener::OnEvent));
    Destroy(a->gameObject());  // without removing itself
    Frames(1);
    Send(EventTypes::LevelRes);
    EXPECT_EQ(b->calls, 1);
}

TEST_F(BusTest, DispatcherLifetime) {
    // Posting in a scene without a dispatcher makes one and calls nothing.
    EXPECT_FALSE(EventDispatcher::HasInstance());
    EventDispatcherExtension::PostEvent(a, EventID::OnSelectUp);
    ASSERT_TRUE(EventDispatcher::HasInstance());
    EventDispatcher* d = EventDispatcher::Instance();
    EXPECT_EQ(d->gameObject()->name, EventDispatcher::kObjectName);

    // A second dispatcher removes its own object.
    Ref<GameObject> second = GameObject::Create("Another");
    second->AddComponent<EventDispatcher>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(EventDispatcher::Instance(), d);

    // One-object callbacks, in order, repeats allowed; removal keeps an empty entry until the
    // next post deletes it.
    EventDispatcherExtension::RegisterListener(a, EventID::OnSelectLeft, EventCallback(a, &Listener::OnPosted));
    EventDispatcherExtension::RegisterListener(a, EventID::OnSelectLeft, EventCallback(a, &Listener::OnPosted));
    EventDispatcherExtension::PostEvent(a, EventID::OnSelectLeft, b);
    EXPECT_EQ(a->params, (std::vector<Object*>{b, b}));
    EventDispatcherExtension::RemoveListener(a, EventID::OnSelectLeft, EventCallback(a, &Listener::OnPosted));
    EventDispatcherExtension::RemoveListener(a, EventID::OnSelectLeft, EventCallback(a, &Listener::OnPosted));
    ASSERT_NE(d->Chain(EventID::OnSelectLeft), nullptr);
    EXPECT_TRUE(d->Chain(EventID::OnSelectLeft)->empty());
    d->PostEvent(EventID::OnSelectLeft);
    EXPECT_EQ(d->Chain(EventID::OnSelectLeft), nullptr);
    EXPECT_EQ(a->params.size(), 2u);

    // A listener kept across the load registers in the old scene; after the load the old
    // dispatcher is gone with its registrations.
    DontDestroyOnLoad(b->gameObject());
    EventDispatcherExtension::RegisterListener(b, EventID::None, EventCallback(b, &Listener::OnPosted));
    Engine::Get().DestroySceneObjects(false);
    Frames(1);
    EXPECT_FALSE(EventDispatcher::HasInstance());
    EventDispatcherExtension::PostEvent(b, EventID::None);
    EXPECT_TRUE(b->params.empty());
    EXPECT_NE(EventDispatcher::Instance(), nullptr);
}

TEST_F(BusTest, UDebugColourTable) {
    const char* colours[] = {"FF002F", "FFC500", "FFFFFF", "54FF00", "1800FF", "8200FF", "000000"};
    UtliDebug* d = UtliDebug::_instance();
    for (int i = 0; i < 7; ++i) {
        logs.clear();
        d->UDebug("x", static_cast<Utli_ColorEnum>(i));
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].line, std::string("<color=#") + colours[i] + ">x</color>");
    }
}

TEST_F(BusTest, SenderReachesAReceiverAboveItOnSpace) {
    GameObject* top = GameObject::Create("Top");
    top->AddComponent<Receiver>();
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&top->transform(), false);
    child->AddComponent<Sender>();
    GameObject* alone = GameObject::Create("Alone");
    alone->AddComponent<Sender>();
    Frames(1);
    Input::TapKey(KeyCode::Space);
    Frames(1);
    int lines = 0;
    for (auto& l : logs) lines += l.line == "aaaaaaa";
    EXPECT_EQ(lines, 1);  // the lone sender reaches nobody, and says nothing
    EXPECT_FALSE(Logged("CallMe"));
}

}  // namespace
