/*
 * Fits root canvases to the screen and lists them in draw order. ScaleFactor works out the screen
 * pixels per canvas unit, UpdateLayout writes the resulting size, scale and position into the
 * transform, and RootCanvases sorts the live canvases. Hit testing in the event system walks that
 * list and lays out each canvas first, so rectangles match the current screen size.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/RectTransform.hpp"

REGISTER_COMPONENT(Canvas);

void Canvas::Awake() {
    EnsureRectTransform(gameObject());
    UpdateLayout();
}

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

float Canvas::ScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    float w = static_cast<float>(Camera::pixelWidth()), h = static_cast<float>(Camera::pixelHeight());
    // The negated comparison also rejects NaN, which a plain `<= 0` test would let through to the
    // division and the logarithm.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.f;
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // On a 2560x720 screen with a 1280x720 reference, lw is 1 and lh is 0: a match of 0 gives 2, 1
    // gives 1, and 0.5 gives about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    RectTransform* rt = EnsureRectTransform(gameObject());
    float s = ScaleFactor();
    float w = static_cast<float>(Camera::pixelWidth()), h = static_cast<float>(Camera::pixelHeight());
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {w / s, h / s};
    // Under a scaled world object (a screen that carries its own touch buttons) it still
    // covers the screen at its own scale.
    Vector3 outer{1, 1, 1};
    if (Transform* p = transform().parent()) outer = p->lossyScale();
    // A parent scale of nearly zero cannot be undone, so the value is then left undivided.
    auto unscale = [](float v, float by) { return std::fabs(by) > 1e-6f ? v / by : v; };
    transform().localScale = {unscale(s, outer.x), unscale(s, outer.y), unscale(1, outer.z)};
    transform().localEulerAngles = {};
    transform().SetPosition({w / 2, h / 2, 0});
    // The position was set in world space, so the local result is copied back to keep the rect's
    // own fields in step with the transform.
    rt->anchoredPosition_ = {transform().localPosition.x, transform().localPosition.y};
    rt->written_ = rt->anchoredPosition_;
    rt->synced_ = true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    // The engine keeps the live canvases; the scene order among them is worked out again only
    // when they or the order of objects change.
    static std::vector<Canvas*> ordered;
    // All ones, so that an engine version of zero is not taken for a list already sorted.
    static uint64_t liveSeen = ~uint64_t{0}, orderSeen = ~uint64_t{0};
    Engine& engine = Engine::Get();
    const std::vector<Component*>& live = engine.LiveOfType(Canvas::kType);
    if (liveSeen != engine.liveVersion() || orderSeen != engine.orderVersion()) {
        ordered.clear();
        for (Component* c : live) ordered.push_back(static_cast<Canvas*>(c));
        std::sort(ordered.begin(), ordered.end(),
                  [&](Canvas* a, Canvas* b) { return engine.SceneOrderLess(a->gameObject(), b->gameObject()); });
        liveSeen = engine.liveVersion();
        orderSeen = engine.orderVersion();
    }
    std::vector<Canvas*> out;
    for (Canvas* c : ordered)
        if (!c->isDestroyPending() && !c->gameObject()->isDestroyPending() && c->isRootCanvas()) out.push_back(c);
    // The stable sort keeps scene order between canvases of equal `sortingOrder`.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}
