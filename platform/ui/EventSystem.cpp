/*
 * Turns the frame's pointer list into handler calls. A frame hook runs Process, which lays out the
 * root canvases and takes each pointer through down, drag and up. A down finds the topmost graphic
 * with RaycastUI, climbs to the nearest handler with HandlerObject and stores the result in a map
 * keyed by pointer id; later events reach the stored object through Send. A down that no handler
 * claims goes to Tap and the world. The map and the collider picker share one static state.
 */
#include "platform/ui/EventSystem.hpp"

#include <map>

#include "platform/core/Camera.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Guard.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {
// What a held pointer is bound to from its down until its release. The objects are kept as Refs
// and fetched with get() before a send, because handlers may destroy them while the pointer is
// still down.
struct Pressed {
    Ref<GameObject> press;  // got the down (or only takes clicks)
    Ref<GameObject> drag;
    Vector2 pressPosition, last;
};

struct State {
    std::map<int, Pressed> pressed;
    EventSystem::ColliderPicker picker;
};
// Built on first use, so it is ready even for a call made during another file's static
// initialisation.
State& S() {
    static State s;
    return s;
}

// Hit test of one graphic: inside its rectangle and inside every mask above it.
bool Hits(Graphic* g, Vector2 screen) {
    RectTransform* rt = g->rectTransform();
    if (!RectTransformUtility::RectangleContainsScreenPoint(rt, screen)) return false;
    // Starts at the parent, so a mask does not clip a graphic on its own object.
    for (Transform* t = rt->transform().parent(); t; t = t->parent())
        if (auto* mask = t->gameObject()->GetComponent<RectMask>())
            if (mask->enabled() && !RectTransformUtility::RectangleContainsScreenPoint(
                                       t->gameObject()->GetComponent<RectTransform>(), screen))
                return false;
    return true;
}

// Last hit in draw order (hierarchy order, later on top) below `go`.
void Walk(GameObject* go, Vector2 screen, Graphic*& top) {
    // Returning here skips the whole subtree, so children of an inactive object are not tested.
    if (!go->activeInHierarchy() || go->isDestroyPending()) return;
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget && Hits(g, screen)) top = g;
    Transform& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), screen, top);
}

// Climbs from `from` itself to the nearest object with an enabled component that implements H;
// null when there is none or `from` is null. The handler interfaces are not derived from
// Component, hence the dynamic_cast across.
template <class H>
GameObject* HandlerObject(GameObject* from) {
    for (GameObject* g = from; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
    return nullptr;
}

// The handler's name, for log lines.
template <class H>
constexpr const char* kHandlerName = "pointer handler";
template <>
constexpr const char* kHandlerName<IPointerDownHandler> = "OnPointerDown";
template <>
constexpr const char* kHandlerName<IPointerUpHandler> = "OnPointerUp";
template <>
constexpr const char* kHandlerName<IDragHandler> = "OnDrag";
template <>
constexpr const char* kHandlerName<IPointerClickHandler> = "OnPointerClick";

// Collects the targets before calling them, because a handler may add or remove components on the
// object being walked. Each target is checked again just before its call, since an earlier handler
// may have destroyed or disabled it.
template <class H, class F>
void Send(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get())
            if (c->isActiveAndEnabled()) GuardedCall(c, kHandlerName<H>, [&] { f(*dynamic_cast<H*>(c)); });
}

// Call this before `last` is moved on, as the delta is measured from it: last at (10, 10) and now
// at (14, 10) gives (4, 0).
PointerEventData Data(const PointerState& p, const Pressed* pr) {
    PointerEventData e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = pr ? p.position - pr->last : Vector2{};
    e.pressPosition = pr ? pr->pressPosition : p.position;
    e.pointerPress = pr ? pr->press.get() : nullptr;
    return e;
}

void Tap(Vector2 screen) {
    auto& s = S();
    if (!s.picker) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    if (GameObject* hit = s.picker({w.x, w.y}))
        if (hit->activeInHierarchy()) hit->SendMessage("OnMouseDown");
}

// The initialiser registers the hooks during static initialisation. The scene switch hook drops
// held pointers without sending them an up, and leaves the picker in place.
const bool installed = [] {
    Engine::Get().AddHook(EnginePhase::AfterFrameBegin, [] { EventSystem::Process(); });
    Engine::Get().AddSceneSwitchHook([](const std::string&) { S().pressed.clear(); });
    return true;
}();
}  // namespace

Graphic* EventSystem::RaycastUI(Vector2 screen) {
    Graphic* top = nullptr;
    for (Canvas* c : Canvas::RootCanvases()) {
        // Laid out here as well as in Process, so a direct call at another time still tests
        // against current rectangles.
        c->UpdateLayout();
        Graphic* hit = nullptr;
        Walk(c->gameObject(), screen, hit);
        if (hit) top = hit;  // later canvases draw on top
    }
    return top;
}

bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(Pointer::kMouseId); }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const PointerState* p = Pointer::Find(pointerId);
    return p && RaycastUI(p->position) != nullptr;
}

void EventSystem::SetColliderPicker(ColliderPicker picker) { S().picker = std::move(picker); }

void EventSystem::Reset() { S().pressed.clear(); }

void EventSystem::Process() {
    (void)installed;
    auto& s = S();
    for (Canvas* c : Canvas::RootCanvases()) c->UpdateLayout();
    // Copies: handlers may change the pointer list only through the next frame, but they may
    // create or destroy UI objects.
    std::vector<PointerState> pointers = Pointer::all();
    for (const PointerState& p : pointers) {
        auto it = s.pressed.find(p.id);
        if (p.phase == PointerPhase::Began) {
            if (it != s.pressed.end()) s.pressed.erase(it);
            Graphic* hit = RaycastUI(p.position);
            GameObject* under = hit ? hit->gameObject() : nullptr;
            Pressed pr;
            pr.pressPosition = pr.last = p.position;
            GameObject* down = under ? HandlerObject<IPointerDownHandler>(under) : nullptr;
            // With no down handler, the nearest click handler is remembered instead; it gets no
            // down, but the release can still be matched to it.
            pr.press = down ? down : (under ? HandlerObject<IPointerClickHandler>(under) : nullptr);
            pr.drag = under ? HandlerObject<IDragHandler>(under) : nullptr;
            auto [slot, _] = s.pressed.insert_or_assign(p.id, pr);
            PointerEventData e = Data(p, &slot->second);
            Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            // The interface is in front of the world: a press it takes taps nothing beneath.
            if (!slot->second.press && !slot->second.drag) Tap(p.position);
            continue;
        }
        if (it == s.pressed.end()) continue;
        // A copy, because the release branch erases the entry before it calls the handlers.
        Pressed pr = it->second;
        if (p.phase == PointerPhase::Moved && p.pressed) {
            PointerEventData e = Data(p, &pr);
            // Moved on before the handlers run, so the map entry is not touched after their calls.
            // A pointer that reports a move without changing position sends no drag.
            it->second.last = p.position;
            if (e.delta != Vector2{}) Send<IDragHandler>(pr.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
        } else if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled || !p.pressed) {
            s.pressed.erase(it);
            PointerEventData e = Data(p, &pr);
            GameObject* press = pr.press.get();
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            if (p.phase == PointerPhase::Ended && press) {
                // Tested again after the up, whose handlers may have changed the UI. Pressing a
                // button's label and releasing on its background still clicks, since both climb to
                // the same button.
                Graphic* hit = RaycastUI(p.position);
                GameObject* clickUnder = hit ? HandlerObject<IPointerClickHandler>(hit->gameObject()) : nullptr;
                if (clickUnder == press)
                    Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
            }
        }
    }
    // Pointers that vanished without an end (a reset source) release what they held.
    for (auto it = s.pressed.begin(); it != s.pressed.end();) {
        if (!Pointer::Find(it->first)) {
            Pressed pr = it->second;
            int id = it->first;
            // Takes the next iterator from erase, as the erased one is no longer valid. The
            // vanished pointer has no current position, so the up reports the last one seen, and
            // no click follows.
            it = s.pressed.erase(it);
            PointerEventData e;
            e.pointerId = id;
            e.position = e.pressPosition = pr.last;
            Send<IPointerUpHandler>(pr.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        } else {
            ++it;
        }
    }
}
