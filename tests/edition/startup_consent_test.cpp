// The start-up scene as authored: the host's advisory with its badge, then the consent panel
// on a first run, and the order in which the host hears from the game.
#include <gtest/gtest.h>

#include "edition/HeaiUI.hpp"
#include "edition/HostCallAndroid.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Camera.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/HostFixture.hpp"

namespace {

// Runs the real start-up scene against a recorded host. Preferences, globals, pointer and focus
// state are all reset, because any of them could carry an earlier test's consent or input into the
// next.
class StartupTest : public HostTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;
    void SetUp() override {
        HostTest::SetUp();
        Application::SetLanguageOverride("");
        PlayerPrefs::DeleteAll();
        Localization::Reload();
        Globals::ResetForTests();
        RecordLibrary::Clear();
        // The link test turns world positions into pixels with exactly this size, so the two must
        // change together.
        Camera::SetPixelSize(1280, 720);
        Pointer::Reset();
        EventSystem::Reset();
    }
    void TearDown() override {
        Pointer::Reset();
        EventSystem::Reset();
        Globals::ResetForTests();
        RecordLibrary::Clear();
        HostTest::TearDown();
        Localization::Reload();
    }
    // Loads the scene; the host answers with its advisory `after` seconds later.
    void Boot(double after = 0.1, const std::string& age = "12") {
        ASSERT_TRUE(SceneManager::LoadNow("SceneStartup"));
        ui = HeaiUI::_instance();
        ASSERT_NE(ui, nullptr);
        // Time passes before the host answers, so the advisory is already waiting when the
        // messages come.
        Run(after);
        // Posting only queues the message; it takes further frames before the scene shows the age
        // and the text.
        HostInbox::Post({"HostCallAndroid", "age", age});
        HostInbox::Post({"HostCallAndroid", "ReceivePrivacyContent", "适度游戏。"});
    }
    // The half rounds to the nearest frame, so 2.1 seconds give 126 frames even if the division
    // lands just below, and 0.07 seconds give 4.
    void Run(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5), kDt); }
    // Counts exact method names among the calls the host received, so a test can tell one call
    // from a repeated one.
    int Count(const std::string& method) const {
        int n = 0;
        for (auto& c : Calls()) n += c == method;
        return n;
    }
    // Presses the button directly, without pointer or focus, and then gives the scene one frame to
    // react.
    void Click(Button* b) {
        ASSERT_NE(b, nullptr);
        b->Click();
        Frames(1, kDt);
    }
    // Set by Boot. In PrivacyBtn, 0 is the tick box, 1 the terms, 2 the policy, 3 exit and 4
    // agree; the tests rely on these positions.
    HeaiUI* ui = nullptr;
};

TEST_F(StartupTest, OnlyAStoredOneIsConsent) {
    struct Case {
        const char* stored;  // nullptr: no value stored
        bool panel;
    } cases[] = {
        {nullptr, true}, {"0", true}, {"1", false},
        {"2", true},  // changed: an unreadable value must not count as consent
        {"yes", true}, {"", true}, {" 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::string("\"") + c.stored + "\"" : "absent");
        // Each row needs its own first run, so the fixture is torn down and set up by hand. The
        // framework's own SetUp and TearDown still pair up around the loop.
        TearDown();
        SetUp();
        if (c.stored) PlayerPrefs::SetString(HeaiUI::kConsentKey, c.stored);
        Boot();
        // Long enough for the text to arrive and for the advisory's roughly two seconds to run
        // out.
        Run(2.1);
        EXPECT_EQ(ui->Privacy->activeSelf(), c.panel);
        // The stored consent alone decides whether InitQZSDK is sent: once without the panel, not
        // at all while it is up.
        EXPECT_EQ(Count("InitQZSDK"), c.panel ? 0 : 1);
        EXPECT_EQ(Localization::CurrentLanguage().find("Chinese") == 0, c.panel) << Localization::CurrentLanguage();
        if (c.panel) {
            // The panel opens unticked: agree is off, the hint for missing consent is on, and the
            // text viewer is closed.
            EXPECT_FALSE(ui->PrivacyBtn[4]->interactable);
            EXPECT_TRUE(ui->ConsentGaNO->activeSelf());
            EXPECT_FALSE(ui->TiaoKuangGa->activeSelf());
        }
    }
}

TEST_F(StartupTest, TheHostHearsOnlyTheStartupRequestAndExitUntilConsent) {
    Boot();
    Run(2.1);
    ASSERT_TRUE(ui->Privacy->activeSelf());
    EXPECT_EQ(Calls(), std::vector<std::string>{HostCallAndroid::kStartupMethod});
    // The request goes to the host and the panel stays usable, so the steps below can carry on
    // from here.
    Click(ui->PrivacyBtn[3].get());  // exit: the host decides
    EXPECT_EQ(Calls(), (std::vector<std::string>{HostCallAndroid::kStartupMethod, "exitGame"}));

    // Agree before the tick does nothing; the tick twice returns to where it started.
    ui->PrivacyBtnInfo(4);
    // The handler was called directly, past the disabled button, so it must check the tick itself.
    EXPECT_TRUE(ui->Privacy->activeSelf());
    Click(ui->PrivacyBtn[0].get());
    EXPECT_TRUE(ui->PrivacyBtn[4]->interactable);
    EXPECT_FALSE(ui->ConsentGaNO->activeSelf());
    // Sprite 0 is the ticked picture and sprite 1 the empty one, as the second click shows.
    EXPECT_EQ(ui->ConsentTriImage->sprite, ui->ConsemTriSprite[0]);
    Click(ui->PrivacyBtn[0].get());
    EXPECT_FALSE(ui->PrivacyBtn[4]->interactable);
    EXPECT_TRUE(ui->ConsentGaNO->activeSelf());
    EXPECT_EQ(ui->ConsentTriImage->sprite, ui->ConsemTriSprite[1]);
    EXPECT_EQ(Count("InitQZSDK"), 0);

    Click(ui->PrivacyBtn[0].get());
    Click(ui->PrivacyBtn[4].get());
    EXPECT_FALSE(ui->Privacy->activeSelf());
    // The text "1" is the only stored value that skips the panel on the next start.
    EXPECT_EQ(PlayerPrefs::GetString(HeaiUI::kConsentKey), "1");
    EXPECT_EQ(Calls(), (std::vector<std::string>{HostCallAndroid::kStartupMethod, "exitGame", "InitQZSDK"}));
    int shown = 0, agreed = 0;
    // Looks through the traces for both consent states; each must have been written once, although
    // the box was ticked, cleared and ticked again.
    for (auto& t : traces) {
        shown += t.find("\"event\":\"consent\",\"state\":\"shown\"") != std::string::npos;
        agreed += t.find("\"event\":\"consent\",\"state\":\"agreed\"") != std::string::npos;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(agreed, 1);
    // Waits at most 240 frames, four seconds, and stops as soon as the main menu is active.
    for (int i = 0; i < 60 * 4 && SceneManager::ActiveSceneName() != "SceneMainMenu"; ++i) Frames(1, kDt);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneMainMenu");
    // Counted again after the scene change, because moving to the menu must not repeat the call.
    EXPECT_EQ(Count("InitQZSDK"), 1);
}

TEST_F(StartupTest, TheAdvisoryWaitsForTheHostThenShowsItsTextAndBadge) {
    struct Case {
        const char* age;
        const char* badge;
    } cases[] = {{"8", "ui_age_8"}, {"12", "ui_age_12"}, {"16", "ui_age_16"}, {"18", "ui_age_8"}, {"", "ui_age_8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        TearDown();
        SetUp();
        Boot(1.0, c.age);
        // Posted at 1 s, delivered next frame, seen by the next poll: 0.05 s apart.
        EXPECT_TRUE(ui->JianKangTx->text.empty());
        // Four frames: one for delivery and up to three for the poll, which at 60 frames a second
        // comes every third frame. The badge rows show that "18" and an empty age both end on
        // ui_age_8.
        Run(0.07);
        EXPECT_EQ(ui->JianKangTx->text, "适度游戏。");
        // With rich text off, markup in the host's text is shown as written instead of being
        // interpreted.
        EXPECT_FALSE(ui->JianKangTx->supportRichText);
        EXPECT_EQ(ui->AgeIm->sprite.name(), c.badge);
        Run(1.9);
        EXPECT_TRUE(ui->JianKangGa->activeSelf());
        // The two waits bracket the display time: the advisory is still there about 1.97 seconds
        // after the post and gone by about 2.12.
        Run(0.15);
        EXPECT_FALSE(ui->JianKangGa->activeSelf());
        EXPECT_TRUE(ui->Privacy->activeSelf());
    }
}

// Without a pointer: the arrows and Tab move the focus over tick box, exit, the two texts
// and agree; Space or Return presses; Escape closes the viewer, and on the panel leaves.
TEST_F(StartupTest, TheConsentIsGivenByKeyboardAlone) {
    Boot();
    Run(2.1);
    ASSERT_TRUE(ui->Privacy->activeSelf());
    auto key = [&](KeyCode k) {  // a press, then a frame with the key up
        Input::TapKey(k);
        Frames(2, kDt);
    };
    // Looks at the panel's buttons first, then at the viewer's close button. Null means that none
    // of them has the focus.
    auto focused = [&]() -> GameObject* {
        for (auto& b : ui->PrivacyBtn)
            if (b->focused()) return b->gameObject();
        return ui->ExitTiaoBtn->focused() ? ui->ExitTiaoBtn->gameObject() : nullptr;
    };
    EXPECT_EQ(focused(), ui->PrivacyBtn[0]->gameObject()) << "the tick box first";
    // The focus order differs from the array order: tick box 0, exit 3, terms 1, policy 2, agree
    // 4. Two steps therefore lead to the terms.
    key(KeyCode::DownArrow);
    key(KeyCode::Tab);
    EXPECT_EQ(focused(), ui->PrivacyBtn[1]->gameObject()) << "the terms, past exit";
    key(KeyCode::Return);
    ASSERT_TRUE(ui->TiaoKuangGa->activeSelf());
    EXPECT_TRUE(ui->TiaoKuangTxGa[0]->activeSelf());
    EXPECT_EQ(focused(), ui->ExitTiaoBtn->gameObject());
    key(KeyCode::Escape);
    EXPECT_FALSE(ui->TiaoKuangGa->activeSelf());
    EXPECT_EQ(Count("exitGame"), 0) << "the Escape closed the viewer only";
    EXPECT_EQ(focused(), ui->PrivacyBtn[1]->gameObject()) << "back where it was opened";
    key(KeyCode::RightArrow);
    key(KeyCode::Space);
    EXPECT_TRUE(ui->TiaoKuangTxGa[1]->activeSelf()) << "the policy";
    // The viewer's close button has the focus, so the same key that opened the policy now closes
    // it.
    key(KeyCode::Space);
    EXPECT_FALSE(ui->TiaoKuangGa->activeSelf());

    key(KeyCode::RightArrow);
    EXPECT_EQ(focused(), ui->PrivacyBtn[0]->gameObject()) << "agree cannot be pressed yet: round to the tick box";
    key(KeyCode::Escape);
    EXPECT_EQ(Count("exitGame"), 1);
    key(KeyCode::Space);
    EXPECT_TRUE(ui->PrivacyBtn[4]->interactable);
    // Up from the first control wraps to the last, which is agree now that the tick has enabled
    // it.
    key(KeyCode::UpArrow);
    EXPECT_EQ(focused(), ui->PrivacyBtn[4]->gameObject());
    key(KeyCode::Space);
    EXPECT_FALSE(ui->Privacy->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetString(HeaiUI::kConsentKey), "1");
}

TEST_F(StartupTest, WithoutTheHostsTextTheAdvisoryStays) {
    ASSERT_TRUE(SceneManager::LoadNow("SceneStartup"));
    int panels = 0;  // the scene's test panel comes with its own, and builds no second one
    Engine::Get().ForEachObject([&](GameObject* g) { panels += g->name == "HeiyeGa"; });
    EXPECT_EQ(panels, 1);
    // Far beyond the usual two seconds, which shows that the display time starts with the host's
    // text and not with the scene.
    Run(10);
    EXPECT_TRUE(HeaiUI::_instance()->JianKangGa->activeSelf());
    EXPECT_FALSE(HeaiUI::_instance()->Privacy->activeSelf());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SceneStartup");
}

TEST_F(StartupTest, TheViewerTheLinksAndTheExitPanel) {
    Boot();
    Run(2.1);
    ASSERT_TRUE(ui->Privacy->activeSelf());
    Text* terms = ui->TiaoKuangTxGa[0]->GetComponent<Text>();
    Text* policy = ui->TiaoKuangTxGa[1]->GetComponent<Text>();

    Click(ui->PrivacyBtn[1].get());
    EXPECT_TRUE(ui->TiaoKuangGa->activeSelf());
    EXPECT_EQ(ui->txtiaokuan->text, "使用条款");
    EXPECT_TRUE(ui->TiaoKuangTxGa[0]->activeSelf());
    EXPECT_FALSE(ui->TiaoKuangTxGa[1]->activeSelf());
    EXPECT_EQ(ui->TiaoKuanContent->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_GT(ui->TiaoKuanContent->sizeDelta.y, 100);
    // The content is as tall as the text on show, so the scroll range fits whichever text was
    // opened.
    EXPECT_FLOAT_EQ(ui->TiaoKuanContent->sizeDelta.y, terms->preferredHeight());

    ui->TiaoKuanContent->SetAnchoredPosition({0, 300});  // scrolled down
    Click(ui->PrivacyBtn[2].get());
    EXPECT_EQ(ui->txtiaokuan->text, "隐私政策");
    EXPECT_FALSE(ui->TiaoKuangTxGa[0]->activeSelf());
    EXPECT_TRUE(ui->TiaoKuangTxGa[1]->activeSelf());
    // Opening a text goes back to the top; otherwise the policy would appear scrolled by the 300
    // left from the terms.
    EXPECT_EQ(ui->TiaoKuanContent->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(ui->TiaoKuanContent->sizeDelta.y, policy->preferredHeight());
    Click(ui->ExitTiaoBtn.get());
    EXPECT_FALSE(ui->TiaoKuangGa->activeSelf());

    // The links in the consent text: a tap on the policy link opens the policy; the same tap
    // with the open viewer over it changes nothing.
    GameObject* link = GameObject::Find("ConsentLinks/Policy");
    ASSERT_NE(link, nullptr);
    const Vector3 w = link->transform().position();
    // The view is 10.8 units high on 720 pixels, with its centre at 640, 360. One unit is about
    // 66.7 pixels, so a link 2.7 units below the centre lies at y 180.
    const Vector2 screen{640 + w.x * 720 / 10.8f, 360 + w.y * 720 / 10.8f};
    // Press and release each get a frame, so the scene sees both edges of the tap.
    auto tap = [&] {
        Pointer::SetMouse(screen, true);
        Frames(1, kDt);
        Pointer::SetMouse(screen, false);
        Frames(1, kDt);
    };
    tap();
    EXPECT_TRUE(ui->TiaoKuangGa->activeSelf());
    EXPECT_TRUE(ui->TiaoKuangTxGa[1]->activeSelf());
    // Switches the viewer to the terms, so a tap that got through to the policy link would be
    // visible as a change of text.
    ui->BtnShiyong();
    tap();  // over the viewer: ignored
    EXPECT_TRUE(ui->TiaoKuangTxGa[0]->activeSelf());
    ui->ExitTiaoBtnInfo();

    ui->ExitGameGa->SetActive(true);
    // Index 2 does nothing, 1 closes the panel without quitting, and 0 asks the engine to quit.
    ui->ExitBtnListInfo(2);
    EXPECT_TRUE(ui->ExitGameGa->activeSelf());
    ui->ExitBtnListInfo(1);
    EXPECT_FALSE(ui->ExitGameGa->activeSelf());
    EXPECT_FALSE(Engine::Get().QuitRequested());
    ui->ExitBtnListInfo(0);
    EXPECT_TRUE(Engine::Get().QuitRequested());
    // Reading the texts and using the exit panel must not count as consent.
    EXPECT_EQ(Count("InitQZSDK"), 0);
}

}  // namespace
