/*
 * Tests HostCallAndroid from both sides: requests go out to a host that records them or fails on
 * demand, and results come back as HostInbox posts delivered on the next frame. At the centre is
 * the one pending reward, which a request sets, a result or failure clears, and a newer request
 * replaces, with the mask shown while it waits. The last tests reach the bridge through
 * UtlisManager and UtliData, whose single instances outlive a test, so the view counts are cleared
 * by hand.
 */
#include <gtest/gtest.h>

#include "edition/HostCallAndroid.hpp"
#include "edition/UtliData.hpp"
#include "edition/UtlisManager.hpp"
#include "platform/ui/Text.hpp"
#include "tests/support/HostFixture.hpp"

namespace {

// Stands in for game code that asks for an advert. Being a component, it can be destroyed while a
// delegate still points to it, which a plain counter could not show.
struct Owner : Component {
    VOVIV_COMPONENT(Owner, Component)
public:
    int rewards = 0;
    int limits = 0;
    void Reward() { ++rewards; }
    void Limit() { ++limits; }
};

class BridgeTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        root = GameObject::Create("HostCallAndroid");
        mask = GameObject::Create("_adTip");
        exitPanel = GameObject::Create("ExitGame");
        tip = GameObject::Create("_msgTip");
        tip->AddComponent<Text>();
        // The panels start hidden, so a later activeSelf() of true can only come from the bridge.
        for (GameObject* c : {mask, exitPanel, tip}) {
            c->transform().SetParent(&root->transform(), false);
            c->SetActive(false);
        }
        // Authored fields are in place before the bridge wakes, as in a scene.
        root->SetActive(false);
        bridge = root->AddComponent<HostCallAndroid>();
        bridge->AndroidPaht = "test.Bridge";
        bridge->_adTip = mask;
        bridge->ExitGame = exitPanel;
        bridge->_msgTip = tip;
        // Activation wakes the bridge, which sends its startup request at once to the class named
        // in AndroidPaht. Setting the fields after this line would be too late for that call.
        root->SetActive(true);
        owner = GameObject::Create("Owner")->AddComponent<Owner>();
        Frames(1);
    }
    // A post is only queued; the frame delivers it. The object name has to be the one the bridge
    // listens under, or the result is dropped with a warning.
    void Result(const std::string& text) {
        HostInbox::Post({"HostCallAndroid", "QZADCallBack", text});
        Frames(1);
    }
    GameObject *root, *mask, *exitPanel, *tip;
    HostCallAndroid* bridge;
    Owner* owner;
};

// Comparing the full list also proves that waking makes exactly one host call. The default of -1
// tells a stored 0 from a missing key.
TEST_F(BridgeTest, CreationSendsTheStartupRequestAndStoresGameCount) {
    EXPECT_EQ(HostCallAndroid::Instance.get(), bridge);
    EXPECT_EQ(Calls(), std::vector<std::string>{HostCallAndroid::kStartupMethod});
    EXPECT_EQ(host->calls()[0].first, "test.Bridge");
    EXPECT_TRUE(root->keptAcrossLoads());
    EXPECT_TRUE(PlayerPrefs::HasKey("GameCount"));
    EXPECT_EQ(PlayerPrefs::GetInt("GameCount", -1), 0);
}

TEST_F(BridgeTest, AdvertResultTable) {
    struct Case {
        const char* text;
        bool grants;
    } cases[] = {{"Reward", true},     {"veideoCes$VideoComplete", true}, {"Skipped", false},
                 {"Failed", false},    {"Close", false},                  {"Reward$VideoComplete", false},
                 {"reward", false},    {"VideoComplete", false}};
    // Only two texts grant, and they must match in full: "reward" fails on case, and
    // "Reward$VideoComplete" fails although each half looks like part of a granting text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The counter restarts for each row, so a reward left over from the row before cannot pass
        // for this one.
        owner->rewards = 0;
        bridge->ShowRewardVideoAd(Delegate<>(owner, &Owner::Reward));
        EXPECT_TRUE(mask->activeSelf());
        EXPECT_EQ(Calls().back(), "ShowRewardVideoAd");
        Result(c.text);
        EXPECT_FALSE(mask->activeSelf());
        EXPECT_EQ(owner->rewards, c.grants ? 1 : 0);
        // No text occurs twice in the table, so a count of one holds without clearing the log
        // between rows.
        EXPECT_EQ(LogCount(std::string("广告的回调：") + c.text), 1);
    }
}

TEST_F(BridgeTest, ARewardRunsOnceAndReachesNoDestroyedOwner) {
    Result("Reward");  // stray, before any request
    EXPECT_EQ(owner->rewards, 0);

    // The first result uses up the pending reward, so the two that follow find nothing to run and
    // the count stays at 1.
    bridge->ShowRewardVideoAd(Delegate<>(owner, &Owner::Reward));
    Result("Reward");
    Result("Reward");                   // repeated
    Result("veideoCes$VideoComplete");  // late, other grant text
    EXPECT_EQ(owner->rewards, 1);

    // A new request replaces the one before it.
    Owner* other = GameObject::Create("Other")->AddComponent<Owner>();
    // Two requests in a row leave only the second one's delegate. The single result therefore
    // raises other to 1 and leaves owner at the 1 it already had.
    bridge->ShowRewardVideoAd(Delegate<>(owner, &Owner::Reward));
    bridge->ShowRewardVideoAd(Delegate<>(other, &Owner::Reward));
    Result("Reward");
    EXPECT_EQ(owner->rewards, 1);
    EXPECT_EQ(other->rewards, 1);

    // The owner is gone by the time the result comes.
    bridge->ShowRewardVideoAd(Delegate<>(other, &Owner::Reward));
    Destroy(other->gameObject());
    // Destruction takes effect during the frame, so the owner is really gone before the result is
    // posted. The mask must still come down, or the player would be stuck behind it.
    Frames(1);
    Result("Reward");
    EXPECT_FALSE(mask->activeSelf());
}

TEST_F(BridgeTest, AFailedCallHidesTheMaskAndDropsTheReward) {
    // The failure comes back from the call itself, so the mask is checked straight away with no
    // frame in between.
    host->Fail("ShowRewardVideoAd", "no advert here");
    bridge->ShowRewardVideoAd(Delegate<>(owner, &Owner::Reward));
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(LogCount("报错了：no advert here"), 1);
    Result("Reward");  // a late result for the failed request
    EXPECT_EQ(owner->rewards, 0);

    host->Fail("showInterstitialAd", "none");
    bridge->showInterstitialAd();
    EXPECT_FALSE(mask->activeSelf());

    // Other calls only log.
    host->Fail("exitGame", "gone");
    bridge->SDKExitGame();
    EXPECT_EQ(LogCount("报错了：gone"), 1);
}

// The rows share one bridge and run in order, so some prepare the next. The second "16" puts _age
// at 2, which lets the empty text show a real reset to 0. Likewise 0.5 is stored before "abc" sets
// the rate back to 0, and "sdkExit" has to come before the empty exitGameMode text that opens the
// panel.
TEST_F(BridgeTest, CallbackParsingTable) {
    struct Case {
        const char* method;
        const char* text;
        // Evaluated after the delivery frame. The lambdas capture by reference and read the bridge
        // as it is then, not as it was when the table was built.
        std::function<bool()> holds;
    } cases[] = {
        {"age", "8", [&] { return bridge->_age == 0; }},
        {"age", "12", [&] { return bridge->_age == 1; }},
        {"age", "16", [&] { return bridge->_age == 2; }},
        {"age", "18", [&] { return bridge->_age == 0; }},
        {"age", "16", [&] { return bridge->_age == 2; }},
        {"age", "", [&] { return bridge->_age == 0; }},
        {"GameCesbool", "True", [&] { return !bridge->GameWuDi; }},
        {"GameCesbool", "true", [&] { return bridge->GameWuDi; }},
        {"GameCesbool", "false", [&] { return !bridge->GameWuDi; }},
        {"SetAd", "0.5", [&] { return HostCallAndroid::adkailv == 0.5f; }},
        {"SetAd", "abc", [&] { return HostCallAndroid::adkailv == 0.f; }},
        {"SetAd", "0,5", [&] { return HostCallAndroid::adkailv == 0.f; }},
        {"exitGameMode", "sdkExit", [&] { return !exitPanel->activeSelf(); }},
        {"exitGameMode", "", [&] { return exitPanel->activeSelf(); }},
        {"ReceivePrivacyTitle", "t", [&] { return bridge->PrevacyStr == "t"; }},
        {"ReceivePrivacyContent", "<b>a</b>", [&] { return bridge->PriveacyStr == "<b>a</b>"; }},
        {"ReceiveUseClauses", "u", [&] { return bridge->UseClausesStr == "u"; }},
        {"ReceivePrivacyPolicy", "p", [&] { return bridge->PrivacyPolicyStr == "p"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + "(" + c.text + ")");
        HostInbox::Post({"HostCallAndroid", c.method, c.text});
        Frames(1);
        EXPECT_TRUE(c.holds());
    }
    // Each delivery is traced with its text.
    bool traced = false;
    for (auto& t : traces) traced = traced || t.find("\"event\":\"host_callback\",\"method\":\"SetAd\",\"text\":\"abc\"") != std::string::npos;
    EXPECT_TRUE(traced);
}

// An advert request is left open on purpose: the mask still being up at the end shows that none of
// these posts was taken for its result.
TEST_F(BridgeTest, UnknownCallbacksAndObjectsAreIgnored) {
    bridge->ShowRewardVideoAd(Delegate<>(owner, &Owner::Reward));
    HostInbox::Post({"HostCallAndroid", "quit", ""});
    HostInbox::Post({"HostCallAndroid", "Destroy", ""});
    // Owner is a live object with a method of this name, yet a post must not be able to call it.
    HostInbox::Post({"Owner", "Reward", ""});
    HostInbox::Post({"Nobody", "QZADCallBack", "Reward"});
    Frames(1);
    EXPECT_FALSE(Engine::Get().QuitRequested());
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_EQ(owner->rewards, 0);
    EXPECT_TRUE(Logged("unknown host callback 'quit'", LogLevel::Warning));
    EXPECT_TRUE(Logged("unknown object 'Nobody'", LogLevel::Warning));
}

// The duplicate sends its startup request as soon as it is added and disappears during the next
// frame. Instance and the pending reward must stay with the first bridge.
TEST_F(BridgeTest, ASecondBridgeAsksOnceMoreAndGoesAway) {
    bridge->ShowRewardVideoAd(Delegate<>(owner, &Owner::Reward));
    GameObject* again = GameObject::Create("HostCallAndroid");
    again->AddComponent<HostCallAndroid>()->AndroidPaht = "test.Bridge";
    EXPECT_EQ(Calls().back(), HostCallAndroid::kStartupMethod);
    const auto calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(HostCallAndroid::kStartupMethod)), 2);
    // A Ref reads as null once its object is destroyed; the raw pointer would just dangle.
    Ref<GameObject> second = again;
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(HostCallAndroid::Instance.get(), bridge);
    Result("Reward");  // still reaches the first bridge and its pending reward
    EXPECT_EQ(owner->rewards, 1);
}

TEST_F(BridgeTest, KeysAndTip) {
    bridge->ShowRewardVideoAd(Delegate<>(owner, &Owner::Reward));
    // The L key takes the mask down without granting anything.
    Input::TapKey(KeyCode::L);
    Frames(1);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(owner->rewards, 0);

    Input::TapKey(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(LogCount("退出游戏"), 1);
    EXPECT_EQ(Calls().back(), "exitGame");

    bridge->SetTip(true, "<color=#FF0000>x</color>");
    Text* text = tip->GetComponent<Text>();
    EXPECT_TRUE(tip->activeSelf());
    // With rich text off the tags are shown as typed, so a message cannot restyle the tip.
    EXPECT_FALSE(text->supportRichText);
    EXPECT_EQ(text->text, "<color=#FF0000>x</color>");
    // The tip is still up after 60 frames and gone after 122 in all, so it closes by itself
    // somewhere between.
    Frames(60);
    EXPECT_TRUE(tip->activeSelf());
    Frames(62);
    EXPECT_FALSE(tip->activeSelf());
}

TEST_F(BridgeTest, PlayVideoGate) {
    UtlisManager& m = UtlisManager::_instance();
    // The manager is shared by the whole process, so counts left by another test would change
    // which path is taken.
    m.Video_day.clear();
    m.video_DayNum.clear();
    // No counts loaded: a counted purpose takes the limit path and asks the host nothing.
    size_t before = host->calls().size();
    m.Play_Video(Delegate<>(owner, &Owner::Reward), Delegate<>(owner, &Owner::Limit), VideoEumType::Weapon);
    EXPECT_EQ(owner->limits, 1);
    EXPECT_EQ(host->calls().size(), before);
    EXPECT_FALSE(mask->activeSelf());

    // Unlimited, through UtliData.
    UtliData::_instance().VideoPlay(Delegate<>(owner, &Owner::Reward));
    EXPECT_EQ(Calls().back(), "ShowRewardVideoAd");
    Result("Reward");
    EXPECT_EQ(owner->rewards, 1);

    // Counted: the reward runs, then one view is used up.
    m.OnInit();
    m.Play_Video(Delegate<>(owner, &Owner::Reward), {}, VideoEumType::Weapon);
    Result("Reward");
    // One reward came from the unlimited request and one from the counted request.
    EXPECT_EQ(owner->rewards, 2);
    EXPECT_EQ(m.Video_day["Weapon"], "2");
    m.Video_day.clear();
    m.video_DayNum.clear();
}

TEST_F(BridgeTest, PlayVideoWithoutABridgeGrantsNothing) {
    // Removing the bridge's object also empties Instance after a frame. From here on root and
    // bridge must not be used.
    Destroy(root);
    Frames(1);
    ASSERT_FALSE(HostCallAndroid::Instance);
    UtliData::_instance().VideoPlay(Delegate<>(owner, &Owner::Reward));
    Frames(1);
    EXPECT_EQ(owner->rewards, 0);
    EXPECT_TRUE(Logged("no host bridge", LogLevel::Warning));
}

// Needs no fixture, because it touches only the shared instance and no scene object.
TEST(UtliData, OneInstanceWithTheLatchSet) {
    UtliData& a = UtliData::_instance();
    EXPECT_EQ(&a, &UtliData::_instance());
    EXPECT_TRUE(a.UIHideScreenRun);
}

}  // namespace
