/*
 * Turns the pointer's place into an axis of length at most 1 and reports it through three events.
 * Down and drag move the knob and measure its offset from rest in GetJoyStickAxis; lifting the
 * finger or disabling the component goes through Release. Start must record the rest position
 * before a touch is measured.
 */
#include "edition/PlayVirtualJoy.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

REGISTER_COMPONENT(PlayVirtualJoy);

void PlayVirtualJoy::Fields(Archive& a) { a("JoyStickRadius", JoyStickRadius)("JoyStickResetSpeed", JoyStickResetSpeed); }

Vector2 PlayVirtualJoy::TouchedAxis() const {
    // With radius 50 an offset of (30, 0) gives (0.6, 0). A radius of 0 never gets to this
    // division.
    if (touchedAxis.magnitude() < JoyStickRadius) return touchedAxis / JoyStickRadius;
    return touchedAxis.normalized();
}

void PlayVirtualJoy::Start() {
    selfTransform = GetComponent<RectTransform>();
    if (selfTransform) originPosition = selfTransform->anchoredPosition();
    started_ = true;
}

Vector2 PlayVirtualJoy::GetJoyStickAxis(const PointerEventData& e) {
    RectTransform* rt = selfTransform.get();
    if (!rt) return {};
    Vector3 world;
    if (RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, e.position, e.pressEventCamera, world))
        rt->transform().SetPosition(world);
    Vector2 offset = rt->anchoredPosition() - originPosition;
    if (offset.magnitude() >= JoyStickRadius) {
        // With radius 50 an offset of (60, 80) becomes (30, 40).
        offset = offset.normalized() * JoyStickRadius;
        // At the rim the knob stands at its rest position plus the shortened offset.
        rt->SetAnchoredPosition(originPosition + offset);
    }
    return offset;
}

void PlayVirtualJoy::OnPointerDown(PointerEventData& e) {
    isTouched = true;
    touchedAxis = GetJoyStickAxis(e);
    OnJoyStickTouchBegin.Invoke(TouchedAxis());
}

void PlayVirtualJoy::OnDrag(PointerEventData& e) {
    touchedAxis = GetJoyStickAxis(e);
    OnJoyStickTouchMove.Invoke(TouchedAxis());
}

void PlayVirtualJoy::OnPointerUp(PointerEventData&) { Release(); }

void PlayVirtualJoy::OnDisable() {
    // Before Start the rest position is not recorded yet, and Release would move the knob to the
    // wrong place.
    if (started_) Release();
}

void PlayVirtualJoy::Release() {
    isTouched = false;
    if (selfTransform) selfTransform->SetAnchoredPosition(originPosition);
    // Cleared before the event, so a listener that reads TouchedAxis gets zero.
    touchedAxis = {};
    OnJoyStickTouchEnd.Invoke();
}

void PlayVirtualJoy::Update() {
    if (isTouched && touchedAxis.magnitude() >= JoyStickRadius) OnJoyStickTouchMove.Invoke(TouchedAxis());
    RectTransform* rt = selfTransform.get();
    if (!rt) return;
    Vector2 at = rt->anchoredPosition();
    if (at.magnitude() > originPosition.magnitude())
        rt->SetAnchoredPosition(at - TouchedAxis() * Time::deltaTime() * JoyStickResetSpeed);
}
