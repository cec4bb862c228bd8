// The layout check itself, on a small screen of its own: each fault it exists to catch, and a
// clean screen that passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/TextMesh.hpp"
#include "story/CinematicScene.hpp"
#include "tests/screens/ScreenLayoutCheck.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Builds a small screen with one panel, on which a test places labels and drawings. The members
// are public because the case lambdas reach them through a plain ScreenLayoutCheck reference,
// which C++ does not allow for protected members from the derived test class.
class ScreenLayoutCheck : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        // Half the view height, so the view is 10.8 units high and, at 16:9, 19.2 wide. The edges
        // lie at x = 9.6 and y = 5.4 either way, and the positions in the cases are chosen around
        // them.
        cam->AddComponent<Camera>()->orthographicSize = 5.4f;
        screen = GameObject::Create("Screen");
        // The box the labels are judged against, from -3 to 3 across and -1.5 to 1.5 up.
        Panel("Panel", {0, 0}, {6, 3});
    }
    // A plate of `size` world units (the hint panel's drawing is 9 x 1.6).
    SpriteRenderer* Panel(const std::string& name, Vector2 at, Vector2 size, int order = 0) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetParent(&screen->transform(), false);
        g->transform().localPosition = Vector3(at.x, at.y, 0);
        // Scale is the wanted size over the drawing's own size: the 6 x 3 panel gets 6 / 9 = 0.667
        // across and 3 / 1.6 = 1.875 up.
        g->transform().localScale = Vector3(size.x / 9, size.y / 1.6f, 1);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->SetSprite("ui_panel_hint");
        r->sortingOrder = order;
        return r;
    }
    TextMesh* Label(const std::string& name, Vector2 at, const std::string& text) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetParent(&screen->transform(), false);
        g->transform().localPosition = Vector3(at.x, at.y, 0);
        auto* t = g->AddComponent<TextMesh>();
        t->text = text;
        t->fontSize = 16;
        t->characterSize = 0.25f;
        t->anchor = TextAnchor::MiddleCenter;
        // Above the panel's 0, so the panel lies behind its text, and below the 9 used for
        // drawings that are meant to cover one.
        t->sortingOrder = 5;
        return t;
    }
    std::vector<std::string> Faults(const std::vector<GameObject*>& rolling = {}) {
        // The context supplies the names and the size a fault is reported with. The size has to
        // agree with the one given to Collect, or a fault would name a resolution it was not
        // measured at.
        layout::Context at{"Fixture", "Screen", "English", 1280, 720};
        return layout::Check(at, layout::Collect(1280, 720), screen, {}, rolling);
    }
    GameObject* screen = nullptr;
};

TEST_F(ScreenLayoutCheck, ACleanScreenPasses) {
    Label("Title", {0, 0.5f}, "Title");
    Label("Value", {0, -0.5f}, "Value");
    // Comparing with an empty list, not asking for emptiness, makes a failure print the faults
    // that were found.
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// Each fault names the scene, the screen, the object path and the language.
TEST_F(ScreenLayoutCheck, EachFaultIsFoundAndNamed) {
    const struct {
        const char* what;
        std::function<void(ScreenLayoutCheck&)> build;
        const char* path;
        const char* says;
    } cases[] = {
        {"texts over texts", [](ScreenLayoutCheck& t) { t.Label("A", {0, 0}, "Best time"), t.Label("B", {0.2f, 0.05f}, "01:05"); },
         "Screen/A", "overlaps Screen/B"},
        {"a text past its box", [](ScreenLayoutCheck& t) { t.Label("Long", {0, 0}, "a label far too long for the panel it sits on"); },
         "Screen/Long", "is not inside its box Screen/Panel"},
        {"a text off the screen", [](ScreenLayoutCheck& t) { t.Label("Edge", {9.6f, 3}, "[Esc] Back"); }, "Screen/Edge",
         "runs off the screen"},
        {"a drawing over a text", [](ScreenLayoutCheck& t) { t.Label("Skip", {0, 0}, "Skip"), t.Panel("Arrows", {0, 0}, {0.4f, 0.3f}, 9); },
         "Screen/Arrows", "covers text Screen/Skip"},
        {"a portrait cut by the edge",
         [](ScreenLayoutCheck& t) {
             // Two units wide around x = 9.4, so it spans 8.4 to 10.4 and loses 0.8 units beyond
             // the right edge at 9.6. The CinematicScene component on it is what sets it apart
             // from the other plates here.
             SpriteRenderer* p = t.Panel("Portrait", {9.4f, -3}, {2, 2});
             p->gameObject()->AddComponent<CinematicScene>();
         },
         "Screen/Portrait", "portrait"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.build(*this);
        std::string all;
        for (auto& f : Faults()) all += f + "\n";
        // The prefix is matched in full, up to the colon, so a fault that leaves out the scene,
        // path, language or size fails even if its wording is right.
        EXPECT_NE(all.find(std::string("Fixture / Screen / ") + c.path + " / English 1280x720: "), std::string::npos) << all;
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
        TearDown();
    }
    // The framework calls TearDown once more after the body, and the loop has just torn down its
    // last case, so a standing fixture is put back.
    SetUp();
}

// Rolling credits pass under a band across the whole width (the roll's edge); a narrower drawing
// over them still hides them.
TEST_F(ScreenLayoutCheck, ARollingTextMayPassUnderAFullWidthBand) {
    // The view is 19.2 units wide: the first band spans all of it and the second leaves 3.6 units
    // free on each side.
    for (float width : {19.2f, 12.f}) {
        SCOPED_TRACE(width);
        SetUp();
        GameObject* roll = GameObject::Create("Roll");
        roll->transform().SetParent(&screen->transform(), false);
        // The label is moved under Roll, which is the object handed to Faults as rolling. The
        // exemption is tested through a child and not on the rolling object itself.
        Label("Line", {0, -4.5f}, "Thank you")->transform().SetParent(&roll->transform(), false);
        // The band covers y from -5.2 to -4.0 at order 9, so it lies over the line at -4.5 in both
        // passes. Its width is the only difference.
        Panel("Band", {0, -4.6f}, {width, 1.2f}, 9);
        std::string all;
        for (auto& f : Faults({roll})) all += f + "\n";
        // A cover fault is expected for 12 and not for 19.2, so one comparison checks both
        // directions.
        EXPECT_EQ(all.find("covers text") != std::string::npos, width < 19) << all;
        TearDown();
    }
    SetUp();
}

}  // namespace
