/*
 * Computes UI rectangles from anchors, pivot and sizeDelta, and keeps each anchored position in
 * step with its Transform's local position. Sync handles one object and reads its parent's
 * rectangle; SyncChain runs it from the topmost RectTransform down, so reads of positions and
 * world corners call it first. The screen point helpers also sync the chain, then take the point
 * to world space, to local space and into a test against rect().
 */
#include "platform/ui/RectTransform.hpp"

#include <algorithm>

#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Canvas.hpp"

REGISTER_COMPONENT(RectTransform);

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::AnchorReference() {
    // Without a parent rectangle the reference is 0, 0. Example: a centred parent 200 wide has
    // pr.x = -100, so anchors 0 and 1 give lo.x = -100 and hi.x = 100, and an own pivot of 0.25
    // gives x = -50.
    Rect pr{};
    if (RectTransform* parent = parentRect()) pr = parent->rect();
    Vector2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vector2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

void RectTransform::Sync() {
    Vector3 lp = transform().localPosition;
    // A local position that differs from the last one written was moved from elsewhere, so the
    // difference is added to anchoredPosition_ before the layout overwrites it: written 10, found
    // 15, anchored 3 becomes 8. The first Sync has nothing written to compare with.
    if (synced_ && (lp.x != written_.x || lp.y != written_.y)) anchoredPosition_ += Vector2{lp.x, lp.y} - written_;
    Vector2 ref = AnchorReference();
    lp.x = ref.x + anchoredPosition_.x;
    lp.y = ref.y + anchoredPosition_.y;
    transform().localPosition = lp;
    written_ = {lp.x, lp.y};
    synced_ = true;
}

void RectTransform::SyncChain() {
    RectTransform* chain[64];
    int n = 0;
    for (RectTransform* r = this; r && n < 64; r = r->parentRect()) chain[n++] = r;
    // The topmost object's canvas updates its layout before the descendants read its rectangle.
    if (auto* canvas = chain[n - 1]->GetComponent<Canvas>()) canvas->UpdateLayout();
    while (n-- > 0) chain[n]->Sync();
}

Vector2 RectTransform::anchoredPosition() {
    SyncChain();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Absorbs a pending Transform move into the old value; otherwise the Sync below would add it
    // to p.
    SyncChain();
    anchoredPosition_ = p;
    Sync();
}

Rect RectTransform::rect() {
    Vector2 ps{};
    if (RectTransform* parent = parentRect()) {
        Rect pr = parent->rect();
        ps = {pr.width, pr.height};
    }
    // Example: anchors 0 to 1 in a parent 200 wide with sizeDelta.x = -20 give a width of 180, and
    // pivot 0.5 puts the left edge at -90.
    Vector2 s{(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 ps{};
    if (RectTransform* parent = parentRect()) {
        Rect pr = parent->rect();
        ps = {pr.width, pr.height};
    }
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * ps.x;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * ps.y;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
    SyncChain();
    Rect r = rect();
    Transform::Matrix m = transform().LocalToWorld();
    out[0] = m.Apply({r.x, r.y, 0});
    out[1] = m.Apply({r.x, r.y + r.height, 0});
    out[2] = m.Apply({r.x + r.width, r.y + r.height, 0});
    out[3] = m.Apply({r.x + r.width, r.y, 0});
}

Rect RectTransform::WorldRect() {
    Vector3 c[4];
    GetWorldCorners(c);
    // All four corners are compared, since a rotated rectangle can have its extremes at any of
    // them.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
    if (!rect) return false;
    rect->SyncChain();
    float z = rect->transform().position().z;
    if (!camera) {
        world = {screen.x, screen.y, z};
        return true;
    }
    Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    world = {w.x, w.y, z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    Vector3 w;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, w)) return false;
    Vector3 l = rect->transform().InverseTransformPoint(w);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screen, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    return rect->rect().Contains(local);
}

RectTransform* EnsureRectTransform(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}
