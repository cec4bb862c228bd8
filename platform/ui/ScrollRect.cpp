/*
 * Moves a content rectangle against its viewport in answer to drags, calls from code and a clamp
 * in each LateUpdate. Rects measures both in viewport units; the shift worked out there goes
 * through ToParent into the units of the content's parent and is added to its anchored position.
 * ScrollBy ends with Clamp, while the normalized setters limit their input instead.
 */
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(ScrollRect);

void ScrollRect::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* ScrollRect::view() {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Rects(Rect& c, Rect& v) {
    RectTransform* vp = view();
    RectTransform* ct = content.get();
    if (!vp || !ct) return false;
    v = vp->rect();
    Vector3 corners[4];
    ct->GetWorldCorners(corners);
    Vector3 lo = vp->transform().InverseTransformPoint(corners[0]);
    Vector3 hi = vp->transform().InverseTransformPoint(corners[2]);
    // Corners 0 and 2 are opposite ones, so they span the rectangle; min and abs keep the size
    // positive when a scale mirrors the content.
    c = {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    return true;
}

// Shift of the content's pivot in its parent's units for a shift of `d` viewport units.
static Vector2 ToParent(RectTransform* ct, RectTransform* vp, Vector2 d) {
    Transform* p = ct->transform().parent();
    if (!p) return d;
    // Maps the origin and d separately and subtracts, so translation cancels and only rotation and
    // scale act on the shift.
    Vector3 a = p->InverseTransformPoint(vp->transform().TransformPoint({0, 0, 0}));
    Vector3 b = p->InverseTransformPoint(vp->transform().TransformPoint({d.x, d.y, 0}));
    return {b.x - a.x, b.y - a.y};
}

void ScrollRect::ScrollBy(Vector2 d) {
    RectTransform* ct = content.get();
    RectTransform* vp = view();
    if (!ct || !vp) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    ct->SetAnchoredPosition(ct->anchoredPosition() + ToParent(ct, vp, d));
    Clamp();
}

void ScrollRect::Clamp() {
    Rect c, v;
    if (!Rects(c, v)) return;
    Vector2 shift{};
    // Larger content stays over the whole viewport; smaller content keeps to its top / left.
    if (c.width > v.width) {
        // Wider content can fail only one of these two tests. Example: content from 10 to 310 over
        // a viewport from 0 to 100 gets shift.x = -10.
        if (c.xMin() > v.xMin()) shift.x = v.xMin() - c.xMin();
        if (c.xMax() < v.xMax()) shift.x = v.xMax() - c.xMax();
    } else {
        shift.x = v.xMin() - c.xMin();
    }
    if (c.height > v.height) {
        if (c.yMax() < v.yMax()) shift.y = v.yMax() - c.yMax();
        if (c.yMin() > v.yMin()) shift.y = v.yMin() - c.yMin();
    } else {
        shift.y = v.yMax() - c.yMax();
    }
    // Ignores rounding remainders, so content at rest is not moved again by every LateUpdate.
    if (std::abs(shift.x) < 1e-4f && std::abs(shift.y) < 1e-4f) return;
    RectTransform* ct = content.get();
    ct->SetAnchoredPosition(ct->anchoredPosition() + ToParent(ct, view(), shift));
}

float ScrollRect::verticalNormalizedPosition() {
    Rect c, v;
    // Content that fits counts as showing its top end; the test also keeps the divisor below above
    // zero.
    if (!Rects(c, v) || c.height <= v.height) return 1;
    // Example: a viewport 100 high with yMin 0 and content 300 high with yMin -50 give 50 / 200 =
    // 0.25.
    return Mathf::Clamp01((v.yMin() - c.yMin()) / (c.height - v.height));
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    Rect c, v;
    if (!Rects(c, v) || c.height <= v.height) return;
    // The getter's formula solved for the content's bottom edge: t = 0.25 with 200 to spare gives
    // -50 for a viewport yMin of 0.
    float wantMin = v.yMin() - Mathf::Clamp01(t) * (c.height - v.height);
    RectTransform* ct = content.get();
    ct->SetAnchoredPosition(ct->anchoredPosition() + ToParent(ct, view(), {0, wantMin - c.yMin()}));
}

float ScrollRect::horizontalNormalizedPosition() {
    Rect c, v;
    // Content that fits reports the left end, which is where Clamp holds it.
    if (!Rects(c, v) || c.width <= v.width) return 0;
    return Mathf::Clamp01((v.xMin() - c.xMin()) / (c.width - v.width));
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    Rect c, v;
    if (!Rects(c, v) || c.width <= v.width) return;
    float wantMin = v.xMin() - Mathf::Clamp01(t) * (c.width - v.width);
    RectTransform* ct = content.get();
    ct->SetAnchoredPosition(ct->anchoredPosition() + ToParent(ct, view(), {wantMin - c.xMin(), 0}));
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* vp = view();
    if (!vp) return;
    // Screen delta into viewport units.
    Vector3 a = vp->transform().InverseTransformPoint({e.position.x - e.delta.x, e.position.y - e.delta.y, 0});
    Vector3 b = vp->transform().InverseTransformPoint({e.position.x, e.position.y, 0});
    ScrollBy({b.x - a.x, b.y - a.y});
}
