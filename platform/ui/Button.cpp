/*
 * Turns pointer events into a press count, a state tint and a click callback. The handlers here
 * that change state end in ApplyTint, which also runs on LateUpdate, so a plain write to
 * `interactable` shows without a setter.
 */
#include "platform/ui/Button.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/RectTransform.hpp"

REGISTER_COMPONENT(Button);

void Button::Awake() {
    EnsureRectTransform(gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    ++pressedBy_;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    // Disabling the button mid-press zeroes the count, so an up that arrives afterwards must not
    // take it below zero.
    if (pressedBy_ > 0) --pressedBy_;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::OnDisable() {
    pressedBy_ = 0;
    ApplyTint();
}

void Button::SetFocused(bool on) {
    focused_ = on;
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic.get())
        g->SetStateTint(!interactable       ? disabledColor
                        : pressedBy_ > 0    ? pressedColor
                        : focused_          ? focusedColor
                                            : normalColor);
}
