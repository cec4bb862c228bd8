/*
 * Keeps a value within its limits, sets it from pointer positions and shows it by moving anchors.
 * Presses and drags run through FromPointer into SetValue, so they notify just as calls from code
 * do. Awake cleans a loaded value without notifying.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(Slider);

void Slider::Awake() {
    EnsureRectTransform(gameObject());
    value_ = Clean(value_);
    UpdateVisuals();
}

float Slider::Clean(float v) const {
    // Ordered here because std::clamp needs lo <= hi, even when minValue exceeds maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.f : Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float next = Clean(v);
    if (next == value_) return;
    // Stored before the handlers run, so they read the new value.
    value_ = next;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, f->anchorMin.y};
        // Anchors are fractions of the parent: value 15 between 10 and 20 gives t = 0.5.
        f->anchorMax = {t, f->anchorMax.y};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, h->anchorMin.y};
        h->anchorMax = {t, h->anchorMax.y};
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    if (!interactable || !isActiveAndEnabled()) return;
    // Measured along the fill's parent when there is one (the fill area), else the slider.
    RectTransform* area = fillRect ? fillRect->parentRect() : nullptr;
    if (!area) area = GetComponent<RectTransform>();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera, local)) return;
    Rect r = area->rect();
    if (r.width <= 0) return;
    // r.x is the left edge relative to the pivot: for width 200 and pivot 0.5, local.x = 50 gives
    // (50 + 100) / 200 = 0.75.
    SetNormalizedValue(Mathf::Clamp01((local.x - r.x) / r.width));
}
