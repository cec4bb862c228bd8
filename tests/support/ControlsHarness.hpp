#pragma once
// Every control on a screen answers the pointer and the keys. A screen is a `Station`: how to
// reach it from a fresh start (load its scene, open it) and whether it is up. The checks:
//   CheckEveryControlByPointer: each control the player can see is clicked at its centre,
//     each from a fresh start, and its handler must run (a hold button's press and release);
//   CheckEveryEntryByKeys: each entry of the menu that has the keys is reached with the
//     arrows and pressed with Space (or Return), and its handler must run;
//   CheckLeftByKeys: keys close the screen, back to what opened it, and at no frame on the
//     way does nothing have the focus.
// Later stages add their stations to a table and run the same checks. CONTROLS_LIST=1 in the
// environment prints what each station offers to the pointer, with its screen point.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Wiring.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerTrigger.hpp"
#include "platform/ui/RectTransform.hpp"
#include "screens/ButtonMenu.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/MenuSelectorMenu.hpp"
#include "screens/ScreenOptionsPanelSettings.hpp"
#include "screens/SettingField.hpp"
#include "screens/TapMessage.hpp"
#include "tests/support/EngineFixture.hpp"

class ControlsTest;

struct Station {
    std::string name;
    // From a fresh engine: loads and opens; a fatal failure when that does not work.
    std::function<void(ControlsTest&)> reach;
    // Whether the screen is up (for the leave check).
    std::function<bool(ControlsTest&)> shown;
    // A screen without entries that reads the keys itself (scrolls, closes) has the focus
    // while it is up.
    bool ownKeys = false;
};

// What the player can press now.
struct Control {
    // an interface button; an interface button held down (a touch arrow); a world entry taking taps
    enum class Kind { Button, Hold, Entry } kind;
    std::string path;
    Vector2 screen;
};

class ControlsTest : public EngineTest {
public:
    static constexpr double kDt = 1.0 / 60.0;
    void Run(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5), kDt); }
    // A press, then a frame with the key up (so the same key again is a new press).
    void Key(KeyCode k) {
        Input::TapKey(k);
        Frames(2, kDt);
    }
    void Click(Vector2 screen) {
        Pointer::SetMouse(screen, true);
        Frames(1, kDt);
        Pointer::SetMouse(screen, false);
        Frames(1, kDt);
    }
    // Runs frames until `done` or `seconds` pass; whether it came.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt) && !done(); ++i) Frames(1, kDt);
        return done();
    }
    std::vector<std::string>& Traces() { return traces; }
    void Fresh() {
        TearDown();
        SetUp();
    }

    // --- where things are ---
    static bool OnScreen(Vector2 p) {
        return p.x >= 0 && p.y >= 0 && p.x <= Camera::pixelWidth() && p.y <= Camera::pixelHeight();
    }
    static Vector2 Centre(GameObject* go) {
        Vector3 c[4];
        go->GetComponent<RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};  // overlay canvases: pixels
    }
    static Vector2 ButtonCentre(Button* b) { return Centre(b->gameObject()); }
    static std::optional<Vector2> EntryCentre(GameObject* go) {
        Camera* cam = Camera::main();
        Collider2D* col = go->GetComponent<Collider2D>();
        if (!cam || !col || !col->enabled()) return std::nullopt;
        Vector3 s = cam->WorldToScreenPoint(col->bounds().center);
        return Vector2{s.x, s.y};
    }
    static bool AnswersPress(GameObject* go) {
        for (const auto& c : go->components())
            if (c->isActiveAndEnabled() && c->Messages() && c->Messages()->Find("OnMouseDown")) return true;
        return false;
    }
    // The interface object that would take a press (a click, or a press and a release) at a
    // point, if any.
    template <class Handler = IPointerClickHandler>
    static GameObject* UiTaker(Vector2 screen) {
        Graphic* g = EventSystem::RaycastUI(screen);
        for (GameObject* o = g ? g->gameObject() : nullptr; o;
             o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
            for (const auto& c : o->components())
                if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
        return nullptr;
    }
    static RectTransform* Rect(GameObject* go) { return go->GetComponent<RectTransform>(); }
    // Whether every handler named for `e` in the scene is answered on its target.
    template <class E>
    static bool PersistentAnswered(const E& e) {
        for (const PersistentCall& call : e.persistent) {
            GameObject* to = call.target.get();
            if (!to) return false;
            bool found = false;
            for (const auto& c : to->components()) found = found || (c->Messages() && c->Messages()->Find(call.method));
            if (!found) return false;
        }
        return !e.persistent.empty();
    }

    // Every control the player sees and can press: interactable buttons on top where they
    // are, and world entries whose centre is on screen, not under the interface nor under
    // another entry, and whose menu has the input.
    std::vector<Control> Controls() {
        for (Canvas* c : Canvas::RootCanvases()) c->UpdateLayout();
        std::vector<Control> out;
        Engine::Get().ForEachObject([&](GameObject* go) {
            if (!go->activeInHierarchy()) return;
            if (Button* b = go->GetComponent<Button>(); b && b->IsInteractable()) {
                Vector2 p = ButtonCentre(b);
                if (OnScreen(p) && UiTaker(p) == go) out.push_back({Control::Kind::Button, go->Path(), p});
                return;
            }
            if (auto* h = go->GetComponent<PointerTrigger>(); h && h->isActiveAndEnabled() && Rect(go)) {
                Vector2 p = Centre(go);
                if (OnScreen(p) && UiTaker<IPointerDownHandler>(p) == go) out.push_back({Control::Kind::Hold, go->Path(), p});
                return;
            }
            if (!AnswersPress(go)) return;
            // An entry of a menu its screen switched off, or under the interface, is not live.
            if (MenuSelector* m = go->GetComponentInParent<MenuSelector>(); m && !m->isEnabled()) return;
            if (auto p = EntryCentre(go); p && OnScreen(*p) && !EventSystem::RaycastUI(*p) && PickClickable(WorldAt(*p)) == go)
                out.push_back({Control::Kind::Entry, go->Path(), *p});
        });
        return out;
    }

    // Whether a handler named `handler` is answered at or above `go`.
    static bool Answered(GameObject* go, const std::string& handler) {
        for (GameObject* o = go; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
            if (o->activeInHierarchy())
                for (const auto& c : o->components())
                    if (c->Messages() && c->Messages()->Find(handler)) return true;
        return false;
    }
    int MenuEvents(const std::string& handler, const std::string& by) const {
        int n = 0;
        for (const auto& t : traces)
            n += t.find("\"event\":\"menu\"") != std::string::npos &&
                 t.find("\"handler\":\"" + handler + "\"") != std::string::npos &&
                 t.find("\"by\":\"" + by + "\"") != std::string::npos;
        return n;
    }
    bool NoMissingReceiver() const {
        for (const auto& l : logs)
            if (l.line.find("has no receiver") != std::string::npos) return false;
        return true;
    }

    // --- the keys ---
    // The menus that read the keys now: enabled selectors with an entry, button menus that
    // have the keys.
    std::vector<MenuSelector*> LiveSelectors() {
        std::vector<MenuSelector*> out;
        for (MenuSelector* m : FindObjectsOfType<MenuSelector>())
            if (m->isActiveAndEnabled() && m->isEnabled() && !m->menus.empty()) out.push_back(m);
        return out;
    }
    std::vector<ButtonMenu*> LiveButtonMenus() {
        std::vector<ButtonMenu*> out;
        for (ButtonMenu* m : FindObjectsOfType<ButtonMenu>())
            if (m->HasKeys()) out.push_back(m);
        return out;
    }
    // What has the keyboard's focus: a selected entry of a live menu, a focused button or
    // the current row of a settings panel; "" when nothing has.
    std::string Focus() {
        for (MenuSelector* m : LiveSelectors()) {
            int i = m->selectedMenuIndex();
            if (i >= 0 && i < static_cast<int>(m->menus.size()) && m->menus[i] && m->menus[i]->isSelected())
                return m->menus[i]->gameObject()->Path();
        }
        for (ButtonMenu* m : LiveButtonMenus())
            if (Button* b = m->focusedButton(); b && b->focused()) return b->gameObject()->Path();
        for (ScreenOptionsPanelSettings* p : FindObjectsOfType<ScreenOptionsPanelSettings>()) {
            const int i = p->currentFieldIndex;
            if (i >= 0 && i < static_cast<int>(p->fields.size()) && p->fields[i] && p->fields[i]->gameObject()->activeInHierarchy())
                return p->fields[i]->gameObject()->Path();
        }
        return "";
    }

    // --- the checks ---
    void CheckEveryControlByPointer(const Station& s) {
        SCOPED_TRACE(s.name);
        Fresh();
        s.reach(*this);
        if (HasFatalFailure()) return;
        const std::vector<Control> controls = Controls();
        EXPECT_FALSE(controls.empty()) << "nothing to press";
        if (getenv("CONTROLS_LIST"))
            for (const Control& c : controls) printf("%s: %s at %.0f %.0f\n", s.name.c_str(), c.path.c_str(), c.screen.x, c.screen.y);
        for (const Control& c : controls) {
            SCOPED_TRACE(c.path);
            Fresh();
            s.reach(*this);
            if (HasFatalFailure()) return;
            GameObject* go = GameObject::Find(c.path);
            ASSERT_NE(go, nullptr);
            traces.clear();
            logs.clear();
            int clicks = 0;
            int listener = -1;
            Button* b = c.kind == Control::Kind::Button ? go->GetComponent<Button>() : nullptr;
            PointerTrigger* hold = c.kind == Control::Kind::Hold ? go->GetComponent<PointerTrigger>() : nullptr;
            int downs = 0, ups = 0;
            std::string handler;
            if (hold) {
                EXPECT_TRUE(PersistentAnswered(hold->onPointerDown)) << "a press with no handler";
                EXPECT_TRUE(PersistentAnswered(hold->onPointerUp)) << "a release with no handler";
                hold->onPointerDown.AddListener([&] { ++downs; });
                hold->onPointerUp.AddListener([&] { ++ups; });
            } else if (b) {
                EXPECT_TRUE(b->onClick.listenerCount() > 0 || !b->onClick.persistent.empty()) << "a button with no handler";
                listener = b->onClick.AddListener([&] { ++clicks; });
            } else if (auto* entry = go->GetComponent<MenuSelectorMenu>(); entry && !entry->functionHandlerName.empty()) {
                handler = entry->functionHandlerName;
                EXPECT_TRUE(Answered(go, handler)) << handler << " has no receiver";
            } else if (auto* tap = go->GetComponent<TapMessage>()) {
                handler = tap->message;
                GameObject* to = tap->target ? tap->target.get()
                                 : go->transform().parent() ? go->transform().parent()->gameObject() : go;
                EXPECT_TRUE(Answered(to, handler)) << handler << " has no receiver";
            }
            Click(c.screen);
            if (hold) {
                EXPECT_EQ(downs, 1) << "the press did not reach it";
                EXPECT_EQ(ups, 1) << "the release did not reach it";
            } else if (b) {
                EXPECT_EQ(clicks, 1) << "the click did not reach it";
                if (GameObject::Find(c.path) == go) b->onClick.RemoveListener(listener);
            } else if (!handler.empty()) {
                EXPECT_EQ(MenuEvents(handler, "tap"), 1) << "the tap did not reach it";
            } else {
                EXPECT_EQ(PickClickable(WorldAt(c.screen)), go) << "the tap goes elsewhere";
            }
            EXPECT_TRUE(NoMissingReceiver());
        }
    }

    void CheckEveryEntryByKeys(const Station& s) {
        SCOPED_TRACE(s.name);
        Fresh();
        s.reach(*this);
        if (HasFatalFailure()) return;
        std::vector<MenuSelector*> selectors = LiveSelectors();
        std::vector<ButtonMenu*> buttons = LiveButtonMenus();
        ASSERT_EQ(selectors.size() + buttons.size(), 1u) << "one menu has the keys";
        const std::string menuPath = selectors.empty() ? buttons[0]->gameObject()->Path() : selectors[0]->gameObject()->Path();
        const int count = static_cast<int>(selectors.empty() ? buttons[0]->buttons.size() : selectors[0]->menus.size());
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            Fresh();
            s.reach(*this);
            if (HasFatalFailure()) return;
            traces.clear();
            logs.clear();
            if (!selectors.empty()) {
                MenuSelector* m = LiveSelectors().front();
                ASSERT_EQ(m->gameObject()->Path(), menuPath);
                MenuSelectorMenu* entry = m->menus[i].get();
                if (!entry || !entry->gameObject()->activeInHierarchy()) continue;  // removed
                const KeyCode back = m->axis == MenuSelector::Axis::Vertical ? KeyCode::UpArrow : KeyCode::LeftArrow;
                const KeyCode next = m->axis == MenuSelector::Axis::Vertical ? KeyCode::DownArrow : KeyCode::RightArrow;
                for (int k = 0; k < count && m->selectedMenuIndex() > i; ++k) Key(back);
                for (int k = 0; k < count && m->selectedMenuIndex() < i; ++k) Key(next);
                ASSERT_EQ(m->selectedMenuIndex(), i) << "cannot be reached";
                EXPECT_TRUE(entry->isSelected()) << "reached but not shown as chosen";
                const std::string handler = entry->functionHandlerName;
                EXPECT_TRUE(Answered(entry->gameObject(), handler)) << handler << " has no receiver";
                // Return: Space may be the screen's own key (the death certificate's restart).
                Key(KeyCode::Return);
                EXPECT_EQ(MenuEvents(handler, "key"), 1) << handler << " did not run";
            } else {
                ButtonMenu* m = LiveButtonMenus().front();
                Button* b = m->buttons[i].get();
                if (!b || !b->IsInteractable()) continue;
                for (int k = 0; k < count && m->focusedButton() != b; ++k) Key(KeyCode::DownArrow);
                ASSERT_EQ(m->focusedButton(), b) << "cannot be reached";
                EXPECT_TRUE(b->focused());
                int clicks = 0;
                b->onClick.AddListener([&] { ++clicks; });
                Key(KeyCode::Return);
                EXPECT_EQ(clicks, 1);
            }
            EXPECT_TRUE(NoMissingReceiver());
        }
    }

    // Presses `keys` one a frame; after each, something has the focus; at the end the
    // screen is gone and the focus is where it was before `open` ran.
    void CheckLeftByKeys(const Station& opener, const std::function<void(ControlsTest&)>& open, const Station& s,
                         const std::vector<KeyCode>& keys) {
        SCOPED_TRACE(s.name);
        Fresh();
        opener.reach(*this);
        if (HasFatalFailure()) return;
        // An opener that reads the keys itself (a map the boy walks) has them while it is up.
        auto back = [&] {
            std::string f = Focus();
            return f.empty() && opener.ownKeys && opener.shown(*this) ? opener.name : f;
        };
        const std::string before = back();
        EXPECT_NE(before, "") << "nothing has the focus before it opens";
        open(*this);
        ASSERT_TRUE(RunUntil([&] { return s.shown(*this); }, 3)) << "does not open";
        Run(0.5);  // it settles
        auto focus = [&] { return s.ownKeys && s.shown(*this) ? s.name : back(); };
        EXPECT_NE(focus(), "") << "nothing has the focus on it";
        for (KeyCode k : keys) {
            Key(k);
            EXPECT_NE(focus(), "") << "nothing has the focus after " << KeyName(k);
        }
        EXPECT_FALSE(s.shown(*this)) << "still open";
        for (int i = 0; i < 30; ++i) {
            Frames(1, kDt);
            ASSERT_NE(back(), "") << "nothing has the focus " << i + 1 << " frames after";
        }
        EXPECT_EQ(back(), before) << "not back where it was opened";
    }

    static Vector2 WorldAt(Vector2 screen) {
        Vector3 w = Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
        return {w.x, w.y};
    }
};
