/*
 * Feeds mouse and touch states into Pointer, runs Step so that the event system sees them, and
 * checks which UI or world object received what. A press picks a target that keeps the drags and
 * the release of that pointer. Handlers are reached either through the pointer interfaces, as in
 * PointerProbe and FaultyPad, or by method name, as in UiReceiver. Because input is read as a
 * state per Step, a press, a move and a release need a Step each to count as separate events.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Registry.hpp"
#include "platform/core/Template.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerTrigger.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "tests/support/UiFixture.hpp"
#include "tests/support/TestPaths.hpp"

namespace {
// Records every pointer event it gets, as "down 0 (x,y)" etc.
class PointerProbe : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
    VOVIV_COMPONENT(PointerProbe, Component)
public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnDrag(PointerEventData& e) override {
        Add("drag", e);
        // Add has just pushed the entry, so back() is this drag. The horizontal movement goes on
        // the end, giving text such as "drag 0 (360,360) d20".
        events.back() += " d" + std::to_string(static_cast<int>(e.delta.x));
    }

private:
    // Positions are cut to whole pixels so that events can be compared as exact strings.
    void Add(const char* what, const PointerEventData& e) {
        events.push_back(std::string(what) + " " + std::to_string(e.pointerId) + " (" +
                         std::to_string(static_cast<int>(e.position.x)) + "," +
                         std::to_string(static_cast<int>(e.position.y)) + ")");
    }
};

// Answers handlers by name, as game components do.
class UiReceiver : public Component {
    VOVIV_COMPONENT(UiReceiver, Component)
public:
    std::vector<std::string> calls;
    void OnClickReplay() { calls.push_back("OnClickReplay"); }
    void ExitBtnListInfo(int i) { calls.push_back("ExitBtnListInfo " + std::to_string(i)); }
    // to_string writes six decimals; the first four characters keep two of them, so 0.5 becomes
    // "0.50".
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v).substr(0, 4)); }
    void OnMouseDown() { calls.push_back("OnMouseDown"); }
    // Button and slider calls, template handlers and world taps find their methods through these
    // names. Each binding returns the binder, which lets them be chained.
    static void DeclareMessages(MessageBinder<UiReceiver>& m) {
        m("OnClickReplay", &UiReceiver::OnClickReplay)("ExitBtnListInfo", &UiReceiver::ExitBtnListInfo)(
            "Volume", &UiReceiver::Volume)("OnMouseDown", &UiReceiver::OnMouseDown);
    }
};

// The touch panel template brings its own UiReceiver, so this type is registered, unlike the other
// two components, which are added only from code.
REGISTER_COMPONENT(UiReceiver);

// Throws from the pointer handler named in `where`.
class FaultyPad : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IDragHandler,
                  public IPointerClickHandler {
    VOVIV_COMPONENT(FaultyPad, Component)
public:
    std::string where;
    void OnPointerDown(PointerEventData&) override { Throw("down"); }
    void OnPointerUp(PointerEventData&) override { Throw("up"); }
    void OnDrag(PointerEventData&) override { Throw("drag"); }
    void OnPointerClick(PointerEventData&) override { Throw("click"); }

private:
    // Compares text, not pointers, and lets the other handlers return normally, so one press, drag
    // and release tests one fault at a time.
    void Throw(const char* what) {
        if (where == what) throw std::runtime_error(std::string("bad ") + what);
    }
};

// Screen point of a canvas point (the canvas is at its reference size: centre 640, 360).
Vector2 At(float x, float y) { return {640 + x, 360 + y}; }
}  // namespace

class UiPointerTest : public UiTest {
protected:
    // The Image gives the raycast something to hit and the probe receives the events; the size is
    // 100 by 100 canvas units.
    PointerProbe* Pad(const std::string& name, Vector2 pos) {
        auto* rt = Ui(name, pos, {100, 100});
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<PointerProbe>();
    }
};

TEST_F(UiPointerTest, TwoTouchesEachKeepTheirOwnTarget) {
    auto* stick = Pad("Stick", {-300, 0});
    auto* dash = Pad("Dash", {300, 0});

    Pointer::SetTouch(0, At(-300, 0), true);
    Step();
    Pointer::SetTouch(1, At(300, 10), true);
    // A move of 20 pixels that stays on the stick, recorded as d20 in the same Step in which the
    // second finger lands.
    Pointer::SetTouch(0, At(-280, 0), true);
    Step();
    // The stick's finger leaves the stick: its drags still go to the stick.
    Pointer::SetTouch(0, At(0, 0), true);
    // The second finger has not moved, so dash gets no drag event here.
    Step();
    Pointer::SetTouch(1, At(300, 10), false);
    Step();
    // Lifted over empty space, yet the release is reported to the stick, where the press began.
    Pointer::SetTouch(0, At(0, 0), false);
    Step();

    EXPECT_EQ(stick->events, (std::vector<std::string>{"down 0 (340,360)", "drag 0 (360,360) d20",
                                                       "drag 0 (640,360) d280", "up 0 (640,360)"}));
    EXPECT_EQ(dash->events, (std::vector<std::string>{"down 1 (940,370)", "up 1 (940,370)"}));
}

TEST_F(UiPointerTest, AnExceptionInAPointerHandlerIsLoggedWithItsObjectAndTheFrameGoesOn) {
    for (const char* where : {"down", "up", "drag", "click"}) {
        SCOPED_TRACE(where);
        // Old messages must go, or a line logged in an earlier round could satisfy this round's
        // check.
        logs.clear();
        auto* rt = Ui(std::string("Faulty-") + where, {0, 0}, {100, 100});
        rt->gameObject()->AddComponent<Image>();
        rt->gameObject()->AddComponent<FaultyPad>()->where = where;
        auto* probe = Pad("Other", {300, 0});
        Pointer::SetTouch(0, At(0, 0), true);
        Step();
        // Moves far enough for a drag but stays on the pad, so that the release also counts as a
        // click and all four handlers get called.
        Pointer::SetTouch(0, At(10, 0), true);
        Step();
        Pointer::SetTouch(0, At(10, 0), false);
        Step();
        // Comes after the fault, with a different finger on a different object, to show that later
        // input is still delivered.
        Pointer::SetTouch(1, At(300, 0), true);
        Step();
        EXPECT_TRUE(Logged(std::string("Faulty-") + where + " (FaultyPad): bad " + where));
        // One event, the press: this finger has neither moved nor lifted yet.
        EXPECT_EQ(probe->events.size(), 1u) << "the frame went on";
        // Lifts the finger before its target is destroyed, so the next round begins with nothing
        // held.
        Pointer::SetTouch(1, At(300, 0), false);
        Step();
        Destroy(rt->gameObject());
        Destroy(probe->gameObject());
        Frames(1);
    }
}

TEST_F(UiPointerTest, HitsTakeTheTopmostGraphicAndPassTheRest) {
    auto* under = Pad("Under", {0, 0});
    auto* over = Pad("Over", {40, 0});  // later sibling: drawn on top
    auto* label = Ui("Label", {0, 0}, {100, 100}, over->gameObject());
    // The label lies over its parent, and without this it would be the topmost hit in place of
    // "Over".
    label->gameObject()->AddComponent<Image>()->raycastTarget = false;

    Pointer::SetTouch(3, At(50, 0), true);  // both overlap here; the label takes no hits
    Step();
    Pointer::SetTouch(4, At(-40, 0), true);  // only the lower one
    Step();
    Pointer::SetTouch(5, At(400, 0), true);  // nothing
    Step();
    EXPECT_EQ(over->events.size(), 1u);
    EXPECT_EQ(under->events, std::vector<std::string>{"down 4 (600,360)"});

    // A second canvas with a higher order is above the first.
    GameObject* top = GameObject::Create("Popup");
    // Sorting between canvases comes before the order of siblings, so the modal wins over both
    // pads.
    top->AddComponent<Canvas>()->sortingOrder = 5;
    auto* modal = Ui("Modal", {0, 0}, {400, 400}, top);
    modal->gameObject()->AddComponent<Image>();
    EXPECT_EQ(EventSystem::RaycastUI(At(50, 0))->gameObject(), modal->gameObject());
    // No frame runs before the next raycast: a canvas that is switched off stops taking hits at
    // once.
    top->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastUI(At(50, 0))->gameObject(), over->gameObject());
}

TEST_F(UiPointerTest, PointerOverUiForMouseAndTouch) {
    Pad("Panel", {0, 0});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());  // no mouse yet
    Pointer::SetMouse(At(10, 10), false);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // The mouse leaves the panel while a finger rests on it. The call without an argument answers
    // for the mouse alone, and a touch must be asked for by its id.
    Pointer::SetMouse(At(300, 10), false);
    Pointer::SetTouch(0, At(0, 0), true);
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(Pointer::GetTouch(0).id));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));  // no such pointer
    // The answer changes without another Step, so it cannot be a result kept from the last one.
    canvasGo->SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(UiPointerTest, TapsReachTheColliderUnderThePointerThroughTheMainCamera) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();  // 10 units high over 720 pixels
    GameObject* entry = GameObject::Create("Entry");
    auto* rec = entry->AddComponent<UiReceiver>();
    std::vector<Vector2> asked;
    // Stands in for the physics query: it receives the world point of a press and returns the
    // object there, or null for empty world. The list keeps the points so that their number and
    // position can be checked.
    EventSystem::SetColliderPicker([&](Vector2 w) -> GameObject* {
        asked.push_back(w);
        return w.x > 0 ? entry : nullptr;
    });

    // 720 pixels show 10 world units, so 72 pixels are one unit and the picker is asked about x =
    // 1.
    Pointer::SetMouse(At(72, 0), true);  // one unit right of the centre
    Step();
    Pointer::SetMouse(At(72, 0), true);  // held: no second tap
    Step();
    // Neither holding nor releasing asks the picker. Only the mouse press and the later touch do,
    // which makes two questions.
    Pointer::SetMouse(At(-72, 0), false);
    Step();
    Pointer::SetTouch(2, At(-72, 0), true);  // a touch on empty world
    Step();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NEAR(asked[0].x, 1, 1e-4f);
    EXPECT_NEAR(asked[1].x, -1, 1e-4f);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"OnMouseDown"});

    // A picture in front that takes no press does not block the tap (callers test "pointer
    // over UI" themselves); an interface control in front takes the press alone.
    Ui("Picture", {72, 0}, {100, 100})->gameObject()->AddComponent<Image>();
    // Ends the earlier touch first, so the next one is a new press.
    Pointer::SetTouch(2, At(72, 0), false);
    Step();
    Pointer::SetTouch(3, At(72, 0), true);
    Step();
    EXPECT_EQ(rec->calls.size(), 2u);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    // Unlike the plain picture, this pad has a press handler, so the press stops here and the
    // receiver's count stays at 2.
    Pad("Panel", {72, 0});
    Pointer::SetTouch(3, At(72, 0), false);
    Step();
    Pointer::SetTouch(4, At(72, 0), true);
    Step();
    EXPECT_EQ(rec->calls.size(), 2u);
}

TEST_F(UiPointerTest, ButtonClicksOnlyOnReleaseOverItWhileInteractable) {
    auto* rt = Ui("Replay", {0, 0}, {200, 80});
    auto* img = rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    GameObject* screen = GameObject::Create("Dead");
    auto* rec = screen->AddComponent<UiReceiver>();
    // A persistent call holds the target object, a method name and an argument, and is resolved by
    // name when the click happens. The empty argument suits a method that takes none.
    button->onClick.persistent.push_back({screen, "OnClickReplay", {}});
    button->onClick.persistent.push_back({screen, "ExitBtnListInfo", 2});
    int clicks = 0;
    // The returned id is what RemoveListener needs later.
    int id = button->onClick.AddListener([&] { ++clicks; });

    // Press, move while held, then release, with a Step after each. The release uses the same
    // point as the move, so where the finger ends up decides whether it is a click.
    auto tap = [&](Vector2 down, Vector2 up) {
        Pointer::SetTouch(0, down, true);
        Step();
        Pointer::SetTouch(0, up, true);
        Step();
        Pointer::SetTouch(0, up, false);
        Step();
    };
    tap(At(0, 0), At(20, 10));  // moved but still over it: a click
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"OnClickReplay", "ExitBtnListInfo 2"}));
    tap(At(0, 0), At(300, 0));  // released elsewhere
    tap(At(300, 0), At(0, 0));  // pressed elsewhere
    EXPECT_EQ(clicks, 1);

    // Pressed look while held, greyed when not interactable, and then no clicks.
    Pointer::SetTouch(0, At(0, 0), true);
    Step();
    EXPECT_LT(img->drawColor().r, 1.f);
    Pointer::SetTouch(0, At(0, 0), false);
    Step();
    EXPECT_EQ(img->drawColor(), Color::white());
    EXPECT_EQ(clicks, 2);
    button->interactable = false;
    tap(At(0, 0), At(0, 0));
    // Calling Click directly is held back by interactable just as a tap is.
    button->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_LT(img->drawColor().a, 1.f);

    button->interactable = true;
    // Removes the code listener only; the two persistent calls stay.
    button->onClick.RemoveListener(id);
    button->Click();
    EXPECT_EQ(clicks, 2);
    // Three clicks got through (the first tap, the held press and the last Click), each making two
    // persistent calls.
    EXPECT_EQ(rec->calls.size(), 6u);
}

TEST_F(UiPointerTest, PressReleaseAndClickHandlersFromContent) {
    // Template paths are resolved against this root, so it has to be set before the load.
    Content::SetRoot(std::string(VOVIV_TEST_FIXTURES) + "/ui");
    GameObject* panel = Instantiate(Template::Load("templates/TouchPanel.json"));
    ASSERT_NE(panel, nullptr);
    panel->transform().SetParent(&canvasGo->transform(), false);
    auto* rec = panel->GetComponent<UiReceiver>();
    Pointer::SetTouch(0, At(0, 0), true);
    Step();
    Pointer::SetTouch(0, At(150, 0), false);  // lifted off the arrow: still its release
    Step();
    Pointer::SetTouch(1, At(300, 0), true);
    Step();
    Pointer::SetTouch(1, At(300, 0), false);
    Step();
    // The first finger yields a press and a release but no click, having been lifted elsewhere.
    // The second yields a click with two handlers, one of them passed a float.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"ExitBtnListInfo 1", "ExitBtnListInfo 0", "OnClickReplay",
                                                    "Volume 0.50"}));
    // A handler name that matches nothing is reported in the log, and the handlers that do exist
    // still run.
    EXPECT_TRUE(Logged("NoSuchHandler"));
}

TEST_F(UiPointerTest, SliderFollowsThePointerAndClampsItsValue) {
    auto* rt = Ui("Volume", {0, 0}, {200, 20});
    rt->gameObject()->AddComponent<Image>();
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    auto* fill = Ui("Fill", {0, 0}, {0, 0}, rt->gameObject());
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    slider->fillRect = fill;
    GameObject* options = GameObject::Create("Options");
    auto* rec = options->AddComponent<UiReceiver>();
    slider->onValueChanged.persistent.push_back({options, "Volume", {}});
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The fill spans the slider's parent-of-fill, the slider itself here.
    slider->fillRect = Ui("Area", {0, 0}, {200, 20}, rt->gameObject());
    // The area runs from -100 to 100, so 50 lies at (50 + 100) / 200 = 0.75. The later 500 would
    // give 3 and is clamped to 1.
    Pointer::SetTouch(0, At(50, 0), true);  // three quarters along
    Step();
    Pointer::SetTouch(0, At(500, 0), true);  // dragged past the end
    Step();
    // The value is already 1, so the release adds no event to the two seen so far.
    Pointer::SetTouch(0, At(500, 0), false);
    Step();
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 1.f}));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Volume 0.75", "Volume 1.00"}));

    // NaN fails every ordinary comparison and could slip through a plain clamp; here it ends up at
    // the minimum.
    struct Case {
        float set, expect;
    } cases[] = {{-2, 0}, {0.3f, 0.3f}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expect);
    }
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Whole numbers round to the nearest, so 6.6 becomes 7. That is 0.7 of the range, and the
    // right anchor of the fill follows it.
    slider->SetValue(6.6f);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.7f);
    size_t n = seen.size();
    slider->SetValue(7);  // unchanged: no event
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(seen.size(), n);
    EXPECT_EQ(slider->value(), 2);
}

TEST_F(UiPointerTest, ScrollContentDragsWithinItsViewport) {
    auto* view = Ui("Viewport", {0, 0}, {200, 100});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = Ui("Content", {0, 0}, {200, 1000}, view->gameObject());
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    // Set after the anchors and pivot, because the anchored position is measured from them. With
    // both at the top, y = 0 shows the top of the content.
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // top shown

    Pointer::SetTouch(0, At(0, 0), true);
    Step();
    Pointer::SetTouch(0, At(30, 300), true);  // drag up: content moves up, no sideways move
    Step();
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 300));
    // The content is 1000 high in a view of 100, so it can move by 900 at most.
    Pointer::SetTouch(0, At(30, 2000), true);  // far past the end: held at the bottom
    Step();
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 900));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    Pointer::SetTouch(0, At(30, 2000), false);
    Step();

    // The normalized position runs from 1 at the top to 0 at the bottom, so 0.5 is half of 900.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 450);
    // Resizing the content (a longer text) keeps it in range.
    content->sizeDelta = {200, 300};
    // The range shrinks to 300 - 100 = 200, and the old offset of 450 is pulled back on the next
    // frame, not by the assignment itself.
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
}
