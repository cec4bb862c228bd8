#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UIEvent.hpp"

// Press and release of a UI object wired to handlers by name (touch arrows and hold
// buttons): `onPointerDown` when a pointer goes down on it, `onPointerUp` when that pointer
// is lifted, wherever it is then.
class PointerTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler {
    VOVIV_COMPONENT(PointerTrigger, Component)
public:
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
    void Fields(Archive& a) override { a("onPointerDown", onPointerDown)("onPointerUp", onPointerUp); }
};
