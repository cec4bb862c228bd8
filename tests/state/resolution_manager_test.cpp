#include <gtest/gtest.h>

#include "platform/display/Display.hpp"
#include "state/LevelBackgroundData.hpp"
#include "state/ResolutionManager.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

class ResolutionTest : public EngineTest {
protected:
    // The display is set for the whole process, so a test's fake must not stay in place for the
    // next one.
    void TearDown() override {
        Display::Set(nullptr);
        EngineTest::TearDown();
    }
    // The test keeps a pointer to the installed display, so it can change the size behind the
    // manager's back and read the requests made.
    std::shared_ptr<FakeDisplay> Use(Resolution desktop, bool fullScreen, int w, int h) {
        auto d = std::make_shared<FakeDisplay>(desktop, fullScreen, w, h);
        Display::Set(d);
        return d;
    }
    ResolutionManager* Started() {
        auto* m = GameObject::Create("Resolution")->AddComponent<ResolutionManager>();
        // A start in full screen needs three frames: leave it, enter it again, fill the list.
        Frames(3);
        return m;
    }
};

TEST_F(ResolutionTest, ListsTheWidthsTheDisplayHolds) {
    struct Row {
        int desktopWidth, desktopHeight, windowW, windowH;
        std::vector<Vector2> list;
        int current;
        std::vector<std::string> requests;
    };
    // An entry is listed when its width is at most that of the desktop, so 1366 keeps 800, 1280
    // and 1366. A window that matches an entry only sets the index and sends no request: 1280x720
    // is entry 1 in the first row.
    const Row rows[] = {
        {1920, 1080, 1280, 720, {{800, 450}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}}, 1, {}},
        {1366, 768, 800, 450, {{800, 450}, {1280, 720}, {1366, 768}}, 0, {}},
        // not listed: the largest is applied in the current mode
        {1366, 768, 1024, 600, {{800, 450}, {1280, 720}, {1366, 768}}, 2, {"SetResolution 1366x768 window"}},
        // narrower than every width: the display's own resolution is the one entry
        {700, 400, 700, 400, {{700, 400}}, 0, {}},
        {700, 400, 640, 360, {{700, 400}}, 0, {"SetResolution 700x400 window"}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.desktopWidth);
        auto d = Use({r.desktopWidth, r.desktopHeight, 60}, false, r.windowW, r.windowH);
        ResolutionManager* m = Started();
        EXPECT_EQ(m->FullscreenResolutions, r.list);
        EXPECT_EQ(m->currFullscreenRes, r.current);
        EXPECT_EQ(m->currWindowedRes, -1);
        EXPECT_TRUE(m->WindowedResolutions.empty());
        EXPECT_EQ(d->requests, r.requests);
        // The old manager has to go before the next row installs its display, or it could add
        // requests to that row.
        Destroy(m->gameObject());
        Frames(1);
    }
}

TEST_F(ResolutionTest, StartInFullScreenLeavesAndReentersIt) {
    auto d = Use({1920, 1080, 60}, true, 0, 0);
    d->width = 1600;  // full screen at a mode below the desktop's
    d->height = 900;
    auto* m = GameObject::Create("Resolution")->AddComponent<ResolutionManager>();
    // In the first frame the manager only asks to leave full screen, since the mode in use,
    // 1600x900, hides the size of the desktop. The second frame reads 1920x1080 and asks for
    // 1600x900 again. The third fills the list, where 1600x900 is entry 3, and sends nothing more.
    Frames(1);
    EXPECT_EQ(d->requests, (std::vector<std::string>{"SetFullScreen off"}));
    EXPECT_TRUE(m->FullscreenResolutions.empty());
    Frames(1);
    EXPECT_EQ(m->DisplayResolution, (Resolution{1920, 1080, 60}));
    EXPECT_EQ(d->requests.back(), "SetResolution 1600x900 full");
    Frames(1);
    EXPECT_EQ(m->FullscreenResolutions.size(), 5u);
    EXPECT_EQ(m->currFullscreenRes, 3);
    EXPECT_EQ(d->requests.size(), 2u);
}

TEST_F(ResolutionTest, SetAndToggle) {
    auto d = Use({1920, 1080, 60}, false, 1280, 720);
    ResolutionManager* m = Started();
    m->SetResolution(4, true);
    EXPECT_EQ(d->requests.back(), "SetResolution 1920x1080 full");
    EXPECT_TRUE(Logged("Setting resolution to 1920x1080", LogLevel::Info));
    m->ToggleFullscreen();  // no windowed list: a window of the size in use
    EXPECT_EQ(d->requests.back(), "SetResolution 1920x1080 window");
    m->ToggleFullscreen();
    EXPECT_EQ(d->requests.back(), "SetResolution 1920x1080 full");
    size_t n = d->requests.size();
    // The list has entries 0 to 4. An index past either end is ignored: no request goes out and
    // the current index stays 4.
    m->SetResolution(5, false);
    m->SetResolution(-1, false);
    EXPECT_EQ(d->requests.size(), n);
    EXPECT_EQ(m->currFullscreenRes, 4);
    m->printResolution();
    EXPECT_TRUE(Logged("Current res: 1920x1080", LogLevel::Info));
}

TEST_F(ResolutionTest, OnMacOSFollowsTheWindowAfterLeavingFullScreen) {
    auto d = Use({1920, 1080, 60}, true, 0, 0);
    d->macOS = true;
    ResolutionManager* m = Started();
    ASSERT_EQ(m->currFullscreenRes, 4);
    // Leaving full screen on macOS makes the manager watch for the window's size to change. Three
    // frames at the old 1920x1080 pass first, then 1000x600 counts as the resize. The last request
    // is for the chosen entry 1, 1280x720, and not for the size the window reported.
    m->SetResolution(1, false);
    d->width = 1920;  // the system has not resized the window yet
    d->height = 1080;
    Frames(3);
    d->width = 1000;
    d->height = 600;
    Frames(1);
    EXPECT_TRUE(Logged("Resize! 1000x600", LogLevel::Info));
    EXPECT_EQ(d->requests.back(), "SetResolution 1280x720 window");

    m->SetResolution(4, true);
    m->SetResolution(0, false);  // and this time nothing changes
    // With no change of size the wait has to end by itself; 320 frames are enough for that.
    Frames(320);
    EXPECT_TRUE(Logged("End waiting", LogLevel::Info));
}

// Empty types, but distinct ones, so the background can find each kind of part by its type.
struct FakeRenderer : Component {};
struct FakeAnimator : Component {};
struct FakeAudio : Component {};
struct FakeCollider : Component {};
using Background = BasicLevelBackgroundData<FakeRenderer, FakeAnimator, FakeAudio, FakeCollider>;

TEST_F(ResolutionTest, BackgroundSwitchesItsPartsTogether) {
    GameObject* root = GameObject::Create("Background");
    root->transform().SetPosition({3, 4, 0});
    GameObject* child = GameObject::Create("Far");
    child->transform().SetParent(&root->transform(), true);
    auto* r = root->AddComponent<FakeRenderer>();
    auto* a = child->AddComponent<FakeAnimator>();
    auto* s = child->AddComponent<FakeAudio>();
    auto* c = child->AddComponent<FakeCollider>();
    struct Script : Component {};
    // Script is not one of the four part types, so switching the background off must leave it
    // enabled.
    auto* script = child->AddComponent<Script>();
    child->SetActive(false);  // inactive children count too

    Background bg(root);
    EXPECT_TRUE(bg.IsActive());
    bg.SetActive(false);
    EXPECT_FALSE(bg.IsActive());
    for (Component* k : std::initializer_list<Component*>{r, a, s, c}) EXPECT_FALSE(k->enabled());
    EXPECT_TRUE(script->enabled());
    bg.SetActive(true);
    EXPECT_TRUE(c->enabled());
    EXPECT_EQ(bg.Position(), (Vector3{3, 4, 0}));
    Destroy(root);
    Frames(1);
    // The background object outlives its game object and answers with zero instead of reading the
    // destroyed transform.
    EXPECT_EQ(bg.Position(), Vector3::zero());
    bg.SetActive(false);  // parts gone: nothing to switch
}

}  // namespace
