#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"

// Scroll content: `content` (a child of `viewport`, this object's rectangle by default)
// moves with a drag, held so that it covers the viewport where it can. Normalized positions
// run from 0 (bottom / left end shown) to 1 (top / right end shown).
class ScrollRect : public Component, public IPointerDownHandler, public IDragHandler {
    VOVIV_COMPONENT(ScrollRect, Component)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;

    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float t);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float t);
    // Moves the content by `delta` viewport units along the enabled axes, then clamps.
    void ScrollBy(Vector2 delta);

    void OnPointerDown(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void Awake() override;
    void LateUpdate() override { Clamp(); }
    void Fields(Archive& a) override {
        a("content", content)("viewport", viewport)("horizontal", horizontal)("vertical", vertical);
    }

private:
    RectTransform* view();
    // Content and viewport rectangles in viewport-local units.
    bool Rects(Rect& contentRect, Rect& viewRect);
    void Clamp();
};
