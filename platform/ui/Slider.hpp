#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIEvent.hpp"

// A left-to-right value between `minValue` and `maxValue`, set by pressing or dragging
// along its rectangle (or by code). A change calls `onValueChanged` with the new value.
// `fillRect` (stretched from the left) and `handleRect` (placed at the value) show it.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
    VOVIV_COMPONENT(Slider, Component)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    UIEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    void SetValue(float v);              // clamped (and rounded with wholeNumbers); notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void OnPointerDown(PointerEventData& e) override { FromPointer(e); }
    void OnDrag(PointerEventData& e) override { FromPointer(e); }
    void Awake() override;
    void Fields(Archive& a) override {
        a("minValue", minValue)("maxValue", maxValue)("wholeNumbers", wholeNumbers)("interactable", interactable)(
            "value", value_)("onValueChanged", onValueChanged)("fillRect", fillRect)("handleRect", handleRect);
    }

private:
    float Clean(float v) const;
    void UpdateVisuals();
    void FromPointer(const PointerEventData& e);
    float value_ = 0;
};
