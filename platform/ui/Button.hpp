#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UIEvent.hpp"

// A clickable UI object: a click (down and up on it) calls `onClick` while the button is
// interactable. Its target graphic (the Graphic on the same object unless set) is tinted by
// state: normal, focused (the keyboard's choice), pressed, not interactable.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    VOVIV_COMPONENT(Button, Component)
public:
    bool interactable = true;
    UIEvent<> onClick;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color focusedColor{1, 0.84f, 0.4f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // The keyboard's current choice among buttons: shown by the focused tint.
    void SetFocused(bool on);
    bool focused() const { return focused_; }
    // A click from a script or a test: the same as a tap on the button.
    void Click();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void LateUpdate() override { ApplyTint(); }
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void Fields(Archive& a) override {
        a("interactable", interactable)("onClick", onClick)("targetGraphic", targetGraphic)("normalColor", normalColor)(
            "focusedColor", focusedColor)("pressedColor", pressedColor)("disabledColor", disabledColor);
    }

private:
    void ApplyTint();
    int pressedBy_ = 0;  // pointers holding it down
    bool focused_ = false;
};
