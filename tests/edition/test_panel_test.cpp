// The developer test panel: its two toggles and their labels, the time scale it holds, the
// host's switch, and the one-shot prompt of the narrative level end.
#include <gtest/gtest.h>

#include "edition/GameCesData.hpp"
#include "edition/HostCallAndroid.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "state/Globals.hpp"
#include "tests/support/HostFixture.hpp"

namespace {

// Works the developer panel through its own buttons, direct calls and posted host messages, then
// reads back its labels, its active flags, the run mode in Globals and the time scale. The panel
// comes from its singleton accessor once Globals and the time scale are reset, and gets one frame
// before a test touches it. Both of those outlive a single test, so teardown resets them again.
// Time advances here by frames of a sixtieth of a second, so a wait is a count of frames.
class TestPanel : public HostTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        HostTest::SetUp();
        Globals::ResetForTests();
        Time::SetTimeScale(1);
        // Made by its accessor, as in a scene run on its own.
        panel = SingletonComponent<GameCesData>::Instance();
        Frames(1, kDt);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Globals::ResetForTests();
        HostTest::TearDown();
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under a whole
    // number does not lose one: 3 s is 180 frames and 1.05 s is 63.
    void Real(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5), kDt); }
    GameCesData* panel = nullptr;
};

// Stands in for the level that arms the prompt; only its lifetime matters.
struct PromptOwner : Component {
    VOVIV_COMPONENT(PromptOwner, Component)
};

TEST_F(TestPanel, TheAccessorsPanelIsBuiltFromItsTemplate) {
    ASSERT_TRUE(panel->BtnWudi && panel->tx && panel->beishu && panel->txbeishu);
    ASSERT_TRUE(panel->wudi && panel->HeiyeGa && panel->HeyBtn);
    EXPECT_TRUE(panel->gameObject()->keptAcrossLoads());
    EXPECT_FALSE(panel->HeiyeGa->activeSelf());
    EXPECT_FALSE(panel->wudi->activeSelf()) << "no host has said the toggles may show";
    EXPECT_EQ(panel->tx->text, "关-无敌");
    // The template's text has no hyphen, while switching the toggle off later writes one, so the
    // two "off" texts differ.
    EXPECT_EQ(panel->txbeishu->text, "关倍数");
}

TEST_F(TestPanel, TheInvincibilityToggleMakesEveryRunANarrativeOne) {
    panel->wudi->SetActive(true);  // as a host that lets them show
    Globals::gameType = Globals::GameType::SpeedRunMode;
    EXPECT_FALSE(Globals::isNarrativeModeRun());
    panel->BtnWudi->Click();
    EXPECT_TRUE(panel->Wudi);
    EXPECT_EQ(panel->tx->text, "开-无敌");
    EXPECT_TRUE(Globals::isNarrativeModeRun());
    // The mode is changed with the toggle still on, and stays changed for the last check, which
    // shows that the toggle alone made this mode count as narrative.
    Globals::gameType = Globals::GameType::RealityRunMode;
    EXPECT_TRUE(Globals::isNarrativeModeRun());
    panel->BtnWudi->Click();
    EXPECT_FALSE(panel->Wudi);
    EXPECT_EQ(panel->tx->text, "关-无敌");
    EXPECT_FALSE(Globals::isNarrativeModeRun());
    int events = 0;
    // Each matching trace adds 1, so the two clicks give 2; the toggle's name is part of the
    // match.
    for (auto& t : traces) events += t.find("\"event\":\"test_panel\",\"toggle\":\"Wudi\"") != std::string::npos;
    EXPECT_EQ(events, 2);
}

TEST_F(TestPanel, SpeedIsHeldThroughAPauseButASlowMotionSurvivesItsSwitchingOff) {
    panel->wudi->SetActive(true);
    panel->beishu->Click();
    EXPECT_TRUE(panel->beishuISon);
    EXPECT_EQ(panel->txbeishu->text, "开-倍数");
    EXPECT_FLOAT_EQ(Time::timeScale(), 10);
    Time::SetTimeScale(0);  // the pause screen
    Real(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "a pause is never overridden";
    Time::SetTimeScale(1);  // resumed
    // 63 frames at scale 1 are 1.05 scaled seconds, just past the one second the panel may take to
    // put 10 back.
    Real(1.05);
    EXPECT_FLOAT_EQ(Time::timeScale(), 10) << "back within one scaled second";

    panel->beishu->Click();
    EXPECT_FALSE(panel->beishuISon);
    EXPECT_EQ(panel->txbeishu->text, "关-倍数");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    Time::SetTimeScale(0.5f);  // a level's slow motion
    // At half speed, 3 s are 1.5 scaled seconds, long enough for a panel still holding the scale
    // to have overwritten it.
    Real(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(TestPanel, TheHostsSwitchHidesTheTogglesWhenItArrivesAndThePromptStillWorks) {
    GameObject* go = GameObject::Create("HostCallAndroid");
    // Kept inactive until the path is set, so the component first becomes active with it in place.
    go->SetActive(false);
    go->AddComponent<HostCallAndroid>()->AndroidPaht = "test.Bridge";
    go->SetActive(true);
    Frames(1, kDt);
    panel->ApplyHostSwitch();
    EXPECT_TRUE(panel->wudi->activeSelf()) << "the bridge's default: visible";
    // The first string names the object created above; the message takes effect in a following
    // frame, hence a frame after each post.
    HostInbox::Post({"HostCallAndroid", "GameCesbool", "false"});
    Frames(1, kDt);
    EXPECT_FALSE(panel->wudi->activeSelf());
    HostInbox::Post({"HostCallAndroid", "GameCesbool", "true"});
    Frames(1, kDt);
    EXPECT_TRUE(panel->wudi->activeSelf());
    // The toggles are showing at this point, so it is this message that hides them: only the
    // lower-case spelling shows them.
    HostInbox::Post({"HostCallAndroid", "GameCesbool", "True"});
    Frames(1, kDt);
    EXPECT_FALSE(panel->wudi->activeSelf());

    int runs = 0;
    PromptOwner* owner = GameObject::Create("Level")->AddComponent<PromptOwner>();
    panel->ArmPrompt(owner, [&] { ++runs; });
    EXPECT_TRUE(panel->HeiyeGa->activeSelf());
    panel->HeyBtn->Click();
    EXPECT_EQ(runs, 1);
}

TEST_F(TestPanel, ThePromptRunsItsActionOnceAndGoesWithTheLevelThatArmedIt) {
    int runs = 0;
    panel->HeyBtnInfo();  // nothing pending: nothing happens
    PromptOwner* owner = GameObject::Create("Level")->AddComponent<PromptOwner>();
    panel->ArmPrompt(owner, [&] { ++runs; });
    EXPECT_TRUE(panel->HeiyeGa->activeSelf());
    panel->HeyBtn->Click();
    EXPECT_FALSE(panel->HeiyeGa->activeSelf());
    EXPECT_EQ(runs, 1);
    // Shown by hand without arming, so the click finds no action: nothing runs and nothing hides
    // the prompt again.
    panel->HeiyeGa->SetActive(true);
    panel->HeyBtn->Click();
    EXPECT_EQ(runs, 1) << "one use per arming";
    EXPECT_TRUE(panel->HeiyeGa->activeSelf());

    // Armed, then the level goes (the player left through the pause screen).
    panel->ArmPrompt(owner, [&] { ++runs; });
    Destroy(owner->gameObject());
    Frames(2, kDt);
    EXPECT_FALSE(panel->HeiyeGa->activeSelf());
    EXPECT_FALSE(static_cast<bool>(panel->HeyyaAction));
    panel->HeyBtnInfo();
    // Still the single run from the first arming; the second action was dropped along with its
    // owner.
    EXPECT_EQ(runs, 1);
}

}  // namespace
