// The screens fixture: a tabbed screen with a menu and a confirmation pop-up over a stage
// background, with the boss bar and the control hints. A scripted run moves down the menu,
// opens the pop-up, cancels it, opens it again and confirms; each step is traced once. Frames
// of it in English and in Chinese are written next to the test binary for review and checked
// for their panels and text.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/pool/ObjectPool.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Transform.hpp"
#include "screens/GUIControl.hpp"
#include "screens/HealthBarBoss.hpp"
#include "screens/HealthBarBossBar.hpp"
#include "screens/ScreenCredits.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/Modal.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUITabs.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/FixtureLevelContent.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using Json = nlohmann::json;

// Drives a tabbed menu and its pop-up with scripted input, then compares traced menu events,
// handler calls and sampled pixels with fixed expectations. Load brings up the fixture scene and
// keeps raw pointers to its parts; Play moves the clock `now` and the engine forward together;
// MenuEvents picks the menu lines out of the collected traces. FixtureMenuScreen passes the input
// between menu and pop-up. SetUp points preferences at a temporary folder before they are
// reloaded, and TearDown points them back. The tests that go through both languages reset the
// scene and the engine after each pass.
const std::string kFixture = std::string(VOVIV_TEST_FIXTURES) + "/screens/ScreensFixture.json";
const std::string kInput = std::string(VOVIV_TEST_FIXTURES) + "/screens/ScreensFixture.input";

// The fixture's owner of the menu, as a pause screen is: Quit asks first; the pop-up has the
// input while it is shown.
class FixtureMenuScreen : public Component {
    VOVIV_COMPONENT(FixtureMenuScreen, Component)
public:
    Ref<Modal> modal;
    Ref<MenuSelector> menu;
    std::vector<std::string> calls;

    void Start() override {
        // Confirmed is reached through this subscription, which is made only when a modal is set.
        // That is why Confirmed can use modal without a null test.
        if (modal) modal->OnProceed.Add(Delegate<>(this, &FixtureMenuScreen::Confirmed));
    }
    void Update() override {
        // Recomputed from the pop-up's state on each update. A cancel has no handler in this
        // class, so this line is what gives the menu its input back after one.
        if (menu && modal) menu->isEnabled(!modal->isShown());
    }
    void MenuResumeSelected() { calls.push_back("MenuResumeSelected"); }
    void MenuOptionsSelected() { calls.push_back("MenuOptionsSelected"); }
    void MenuQuitSelected() {
        // Recorded before the null test, so the call is logged even on a screen without a pop-up.
        calls.push_back("MenuQuitSelected");
        if (!modal) return;
        // The menu is switched off before the pop-up is shown instead of at the next Update, so
        // the two do not both hold the input in between.
        if (menu) menu->isEnabled(false);
        modal->Show();
    }
    void Confirmed() {
        calls.push_back("Confirmed");
        // Hiding is enough here: the next Update sees the pop-up gone and enables the menu.
        modal->Hide();
    }
    // The strings are the message names under which the handlers are found, and the traced
    // "handler" values are compared with the same spelling. Confirmed is not bound because it
    // arrives by delegate.
    static void DeclareMessages(MessageBinder<FixtureMenuScreen>& m) {
        m("MenuResumeSelected", &FixtureMenuScreen::MenuResumeSelected)(
            "MenuOptionsSelected", &FixtureMenuScreen::MenuOptionsSelected)("MenuQuitSelected",
                                                                             &FixtureMenuScreen::MenuQuitSelected);
    }
    // The two references are archived under these keys. `calls` is left out, so it holds just what
    // the handlers record during a run.
    void Fields(Archive& a) override { a("modal", modal)("menu", menu); }
};

class ScreensFixture : public EngineTest {
protected:
    // One step length serves both the engine frames and the script clock, which keeps key times
    // and frames aligned.
    static constexpr double kDt = 1.0 / 60.0;
    // Preferences of its own: the language chosen here is stored there, not where other
    // tests read it.
    void SetUp() override {
        EngineTest::SetUp();
        // The old path has to be read before it is replaced, since TearDown restores it from here.
        // The reloads come after the new paths are set; done earlier, they would read the previous
        // folder.
        savedData = Folders::persistentDataPath();
        Folders::SetPersistentData(data.path());
        PlayerPrefs::Reload();
        Content::SetRoot(content.root());
        Localization::Reload();
    }
    void TearDown() override {
        // Closed here as well as in the loops, because a failed ASSERT leaves a test body before
        // its own Close. The folder is then restored ahead of the two reloads, so that they read
        // the usual preferences again.
        RenderDevice::Get().Close();
        EngineTest::TearDown();
        Folders::SetPersistentData(savedData);
        PlayerPrefs::Reload();
        Localization::Reload();
    }
    void Load() {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(FixtureLevelContent::kScene, &error)) << error;
        // A frame passes before anything is shown so that first starts run, among them the one
        // that subscribes Confirmed to the pop-up.
        Frames(1, kDt);
        journal = GameObject::Find("Main Camera/Journal")->GetComponent<QAVGUITabs>();
        screen = journal->GetComponent<FixtureMenuScreen>();
        modal = screen->modal.get();
        ASSERT_NE(modal, nullptr);
        journal->Show();
        // The boss bar and the hints are looked up with a null test, unlike the journal, so a
        // scene without them still loads.
        if (auto* bar = GameObject::Find("Main Camera/HealthBarBoss")) {
            auto* boss = bar->GetComponent<HealthBarBoss>();
            boss->Show(HealthBarBoss::Kind::Vigil, false);
            boss->SetValue(1, false);
            boss->SetValue(0.6f, true);
        }
        if (auto* hints = GameObject::Find("Main Camera/GUIControl")) hints->GetComponent<GUIControl>()->Show(GUIControl::Kind::Move);
    }
    // Plays the script up to `until` seconds of real time.
    void Play(InputScript& script, double until) {
        // `now` is a member, so a second call carries on where the first stopped, and a time
        // already passed runs no frame. From zero, Play(5) gives about 300 frames of 1/60 s.
        for (; now < until; now += kDt) {
            // Keys are applied ahead of the frame, so the frame that starts at their time already
            // sees them.
            script.Apply(now);
            Frames(1, kDt);
        }
    }
    std::vector<Json> MenuEvents() {
        std::vector<Json> out;
        for (auto& line : traces) {
            // With exceptions turned off, a trace line that is not JSON gives a discarded value.
            // That is no object, so the next test skips it instead of ending the run.
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "menu") out.push_back(j);
        }
        return out;
    }
    TempDir data;
    std::string savedData;
    // Built with the fixture object, before SetUp runs, which is why SetUp can already ask for its
    // root.
    FixtureLevelContent content{kFixture};
    // These three pointers do not own their objects. They go stale when the engine is reset and
    // are good again after the next Load.
    QAVGUITabs* journal = nullptr;
    FixtureMenuScreen* screen = nullptr;
    Modal* modal = nullptr;
    double now = 0;
};

}  // namespace

// No code here adds the component; Load finds it on the journal after the scene is loaded. The
// scene data can create it because the type is registered.
REGISTER_COMPONENT(FixtureMenuScreen);

TEST_F(ScreensFixture, TheScriptedRunMovesOpensCancelsAndConfirmsEachOnce) {
    Load();
    std::string error;
    auto script = InputScript::Load(kInput, &error);
    ASSERT_TRUE(script) << error;
    Play(*script, 5);

    EXPECT_EQ(journal->currentPanelIndex, 0);
    // One row per traced menu event: the screen that had the input, its selected entry and the
    // handler called, empty for a plain move. Entry 1 of the pop-up cancels and entry 0 confirms,
    // so the confirming run needs a Left first.
    struct Step {
        const char* screen;
        int entry;
        const char* handler;
    } expected[] = {
        {"Journal", 1, ""},                   // Down
        {"Journal", 2, ""},                   // Down
        {"Journal", 2, "MenuQuitSelected"},   // Space opens the pop-up on its cancel entry
        {"Modal", 1, "MenuModalNegative"},    // Space cancels
        {"Journal", 2, "MenuQuitSelected"},   // Space opens it again
        {"Modal", 0, ""},                     // Left to the confirm entry
        {"Modal", 0, "MenuModalPositive"},    // Space confirms
    };
    std::vector<Json> events = MenuEvents();
    // Fatal, because the loop indexes `expected` by event number. A step traced twice or lost also
    // shows up here.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["screen"], expected[i].screen) << i;
        EXPECT_EQ(events[i]["entry"], expected[i].entry) << i;
        EXPECT_EQ(events[i]["handler"], expected[i].handler) << i;
    }
    // Two openings but one Confirmed: the cancel in between did not reach the confirm handler.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"MenuQuitSelected", "MenuQuitSelected", "Confirmed"}));
    EXPECT_FALSE(modal->isShown());
    EXPECT_TRUE(screen->menu->isEnabled()) << "the menu has the input back";
}

TEST_F(ScreensFixture, AFrameOfTheMenuAndOfThePopUpIsLegibleInEnglishAndChinese) {
    namespace fs = std::filesystem;
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetCurrentLanguage(language));
        ASSERT_TRUE(RenderDevice::Get().Open(1280, 720));
        // The clock still stands near 3.4 after the first language. Without this reset the second
        // pass would play no frames for its menu picture.
        now = 0;
        Load();
        std::string error;
        auto script = InputScript::Load(kInput, &error);
        ASSERT_TRUE(script) << error;
        struct Shot {
            double at;
            const char* name;
            bool modalShown;
        } shots[] = {{1.9, "menu", false}, {3.4, "modal", true}};
        for (const Shot& s : shots) {
            // Drawn only at the frame of the picture: the entrance tweens would rasterise the
            // drawings anew at every size they pass through.
            RenderDevice::Get().SetDrawing(false);
            // Stops one step short, so the next Play draws about one frame. For 1.9 s that is some
            // 113 frames undrawn, then the picture.
            Play(*script, s.at - kDt);
            RenderDevice::Get().SetDrawing(true);
            Play(*script, s.at);
            ASSERT_EQ(modal->isShown(), s.modalShown);
            const std::string file =
                (fs::path(VOVIV_BINARY).parent_path() / ("screens-fixture-" + std::string(s.name) + "-" + language + ".png"))
                    .string();
            ASSERT_TRUE(RenderDevice::Get().SavePng(file, &error)) << error;
            // The panel colour covers the middle of the screen; text in the interface colour
            // and the gold focus show on it.
            int panel = 0, ink = 0, gold = 0;
            // Every second pixel on both axes is read, which makes 640 x 360 = 230400 samples.
            for (int y = 0; y < 720; y += 2)
                for (int x = 0; x < 1280; x += 2) {
                    Color c = RenderDevice::Get().ReadPixel(x, y);
                    // Channels are scaled from 0..1 to 0..255 and must differ by less than `tol`.
                    // Red 0x2A is 42, so a tolerance of 14 accepts 29 to 55.
                    auto near = [&](int r, int g, int b, int tol) {
                        return std::abs(int(c.r * 255) - r) < tol && std::abs(int(c.g * 255) - g) < tol &&
                               std::abs(int(c.b * 255) - b) < tol;
                    };
                    // The two panel shades overlap within their tolerances; joining them with `||`
                    // counts a pixel once.
                    panel += near(0x2A, 0x28, 0x38, 14) || near(0x1C, 0x1A, 0x26, 10);
                    ink += near(0xF3, 0xEE, 0xDF, 24);
                    gold += near(0xF2, 0xC2, 0x30, 24);
                }
            // Works out at 14400, a sixteenth of the samples. Text and focus cover far less, hence
            // their lower limit of 100.
            EXPECT_GT(panel, 1280 * 720 / 4 / 16) << s.name;
            EXPECT_GT(ink, 100) << s.name;
            EXPECT_GT(gold, 100) << s.name;
        }
        RenderDevice::Get().Close();
        SceneManager::ResetForTests();
        Engine::Get().ResetForTests();
    }
}

TEST_F(ScreensFixture, TheScreenTemplatesBuildAndRun) {
    std::string error;
    Template credits = Template::Load("templates/GUI/ScreenCredits.json", &error);
    ASSERT_TRUE(credits) << error;
    GameObject* go = ObjectPool::Spawn(credits, Vector3(0, 0, 0));
    auto* screen = go->GetComponent<ScreenCredits>();
    ASSERT_NE(screen, nullptr);
    screen->Show();
    Frames(1, kDt);
    EXPECT_NEAR(screen->boxHeight, 16.7f, 1e-4);
    Input::SetKey(KeyCode::DownArrow, true);
    // Five seconds with the key held bring the box to rest at 16.7 - 5.5 = 11.2.
    Frames(300, kDt);
    Input::SetKey(KeyCode::DownArrow, false);
    EXPECT_NEAR(screen->boxPosition.y, 16.7f - 5.5f, 1e-4);

    Template bar = Template::Load("templates/GUI/HealthBarBoss.json", &error);
    ASSERT_TRUE(bar) << error;
    auto* boss = ObjectPool::Spawn(bar, Vector3(0, 0, 0))->GetComponent<HealthBarBoss>();
    // Fatal, since the loop below reads five entries. Of these, index 1 alone must be the twin
    // bar.
    ASSERT_EQ(boss->bars.size(), 5u) << "a set per kind";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dynamic_cast<HealthBarBossBarTwin*>(boss->bars[i].get()) != nullptr, i == 1) << i;
    // Show comes before SetValue2, and the second red bar is tested before use. With false the
    // value applies at once: 0.3 is read back as the x scale without a frame in between.
    boss->Show(HealthBarBoss::Kind::VirirovovEkanskuns, false);
    ASSERT_TRUE(boss->redBar2);
    boss->SetValue2(0.3f, false);
    EXPECT_FLOAT_EQ(boss->redBar2->transform().localScale.x, 0.3f);

    // These two are loaded but not spawned. EXPECT lets the second be tried when the first fails.
    for (const char* t : {"templates/GUI/Modal.json", "templates/GUI/GUIControl.json"}) {
        Template tt = Template::Load(t, &error);
        EXPECT_TRUE(tt) << t << ": " << error;
    }
}

TEST_F(ScreensFixture, TheHudHoldsTheBossBarHidden) {
    std::string error;
    Template hud = Template::Load("templates/GUI/QAVGUIGame.json", &error);
    ASSERT_TRUE(hud) << error;
    auto* game = ObjectPool::Spawn(hud, Vector3(0, 0, 0))->GetComponent<QAVGUIGame>();
    ASSERT_TRUE(game->healthBar);
    // The height checked next is local, so it means something only once the parent is known to be
    // the HUD.
    EXPECT_EQ(game->healthBar->transform().parent(), &game->transform());
    EXPECT_FLOAT_EQ(game->healthBar->transform().localPosition.y, -2);
}

TEST_F(ScreensFixture, TheCreditsRollIsLegibleInEnglishAndChinese) {
    namespace fs = std::filesystem;
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetCurrentLanguage(language));
        ASSERT_TRUE(RenderDevice::Get().Open(1280, 720));
        RenderDevice::Get().SetDrawing(false);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow(FixtureLevelContent::kScene, &error)) << error;
        // The journal has text and a gold focus of its own, which would otherwise add to the
        // counts meant for the credits.
        GameObject::Find("Main Camera/Journal")->SetActive(false);
        Template credits = Template::Load("templates/GUI/ScreenCredits.json", &error);
        ASSERT_TRUE(credits) << error;
        auto* screen = ObjectPool::Spawn(credits, Vector3(0, 0, 0))->GetComponent<ScreenCredits>();
        screen->Show();
        // Four seconds of the roll pass undrawn, then one frame is drawn for the picture.
        Frames(240, kDt);
        RenderDevice::Get().SetDrawing(true);
        Frames(1, kDt);
        const std::string file =
            (fs::path(VOVIV_BINARY).parent_path() / ("screens-credits-" + std::string(language) + ".png")).string();
        ASSERT_TRUE(RenderDevice::Get().SavePng(file, &error)) << error;
        int ink = 0, gold = 0;
        for (int y = 0; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2) {
                Color c = RenderDevice::Get().ReadPixel(x, y);
                auto near = [&](int r, int g, int b) {
                    return std::abs(int(c.r * 255) - r) < 24 && std::abs(int(c.g * 255) - g) < 24 &&
                           std::abs(int(c.b * 255) - b) < 24;
                };
                ink += near(0xF3, 0xEE, 0xDF);
                gold += near(0xF2, 0xC2, 0x30);
            }
        EXPECT_GT(ink, 100);
        EXPECT_GT(gold, 100);
        RenderDevice::Get().Close();
        SceneManager::ResetForTests();
        Engine::Get().ResetForTests();
    }
}
