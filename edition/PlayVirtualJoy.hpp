#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/EventSystem.hpp"

class RectTransform;

// The on-screen joystick's knob: a pointer that goes down on it drags it up to
// `JoyStickRadius` canvas units from its rest position. It reports the offset as
// `TouchedAxis` (length at most 1) through three events, keeps reporting while the finger
// rests at the rim, and springs back to rest when the finger lifts or the stick is hidden.
class PlayVirtualJoy : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
    VOVIV_COMPONENT(PlayVirtualJoy, Component)
public:
    float JoyStickRadius = 50;
    float JoyStickResetSpeed = 5;
    Ref<RectTransform> selfTransform;
    bool isTouched = false;
    Vector2 originPosition;
    Vector2 touchedAxis;
    Event<Vector2> OnJoyStickTouchBegin;
    Event<Vector2> OnJoyStickTouchMove;
    Event<> OnJoyStickTouchEnd;

    Vector2 TouchedAxis() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Fields(Archive& a) override;

private:
    // Moves the knob under the pointer, held within the radius; the offset from rest.
    Vector2 GetJoyStickAxis(const PointerEventData& e);
    void Release();
    bool started_ = false;
};
